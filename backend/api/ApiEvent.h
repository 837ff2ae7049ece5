#pragma once
// An event of an endpoint set. Unlike Engine::MulticastDelegate, a handler's
// exception is not caught: it stops the remaining handlers and reaches the
// raiser, so a subscriber can turn a refused call into a failed task.
#include "engine/Delegate.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Brasswick::Core::Halvix::Common {

template <class... Args>
class ApiEvent {
public:
    using Handler = Engine::Delegate<void(Args...)>;

    // Each change replaces the list, so a raise in progress keeps its snapshot.
    void Add(const Handler& handler) {
        if (!handler) return;
        auto list = _handlers ? std::make_shared<std::vector<Handler>>(*_handlers)
                              : std::make_shared<std::vector<Handler>>();
        list->push_back(handler);
        _handlers = std::move(list);
    }

    // Removes the last equal handler.
    bool Remove(const Handler& handler) {
        if (!_handlers) return false;
        for (std::size_t i = _handlers->size(); i-- > 0;) {
            if ((*_handlers)[i] == handler) {
                auto list = std::make_shared<std::vector<Handler>>(*_handlers);
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                _handlers = std::move(list);
                return true;
            }
        }
        return false;
    }

    std::size_t Count() const { return _handlers ? _handlers->size() : 0; }

    void Raise(Args... args) const {
        std::shared_ptr<const std::vector<Handler>> snapshot = _handlers;
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) handler.Invoke(args...);
    }

private:
    std::shared_ptr<const std::vector<Handler>> _handlers;
};

} // namespace Brasswick::Core::Halvix::Common
