#pragma once
// An event of an endpoint set. Unlike Engine::MulticastDelegate, a handler's
// exception is not caught: it stops the remaining handlers and reaches the
// raiser, so a subscriber can turn a refused call into a failed task.
#include "engine/core/Delegate.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace Brasswick::Core::Halvix::Common {

template <class... Args>
class ApiEvent {
public:
    using Handler = Engine::Delegate<void(Args...)>;

    // Each change replaces the whole list in one atomic step, so a raise in
    // progress keeps its snapshot and concurrent changes are not lost.
    void Add(const Handler& handler) {
        if (!handler) return;
        Change([&handler](std::vector<Handler>& list) {
            list.push_back(handler);
            return true;
        });
    }

    // Removes the last equal handler.
    bool Remove(const Handler& handler) {
        return Change([&handler](std::vector<Handler>& list) {
            for (std::size_t i = list.size(); i-- > 0;) {
                if (list[i] == handler) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
            }
            return false;
        });
    }

    std::size_t Count() const {
        auto list = _handlers.load();
        return list ? list->size() : 0;
    }

    void Raise(Args... args) const {
        std::shared_ptr<const std::vector<Handler>> snapshot = _handlers.load();
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) handler.Invoke(args...);
    }

private:
    using List = std::shared_ptr<const std::vector<Handler>>;

    // Edits a copy and publishes it; retried when another change came first.
    template <class Edit>
    bool Change(Edit edit) {
        List current = _handlers.load();
        while (true) {
            auto next = current ? std::make_shared<std::vector<Handler>>(*current) : std::make_shared<std::vector<Handler>>();
            if (!edit(*next)) return false;
            if (_handlers.compare_exchange_weak(current, List(std::move(next)))) return true;
        }
    }

    std::atomic<List> _handlers;
};

} // namespace Brasswick::Core::Halvix::Common
