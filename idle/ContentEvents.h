#pragma once
// The bus events of a content's life, each dispatched as its own type only.
// Notifications (the content is the carried entity):
//
//   ContentInitializedEvent  Content.Initialize, last step; no instance
//   StageSelectedEvent       Content.BeginStage, before the stage initialises; the stage as instance
//   AscensionStartEvent      Content.BeginAscension; the content as instance
//   PreClearContentEvent     sent before ClearContentPlayerEvent when a content is cleared; no instance
//
// Commands: SetContentPlayerEvent and ClearContentPlayerEvent (their own
// headers), NewContentPlayerEvent (the first start grants the starting
// currencies) and AdvanceStagePlayerEvent (the saved current stage moves on).
#include <memory>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/TypeRegistry.h"
#include "idle/ContentEvent.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/EventPools.h"
#include "idle/Events.h"
#include "idle/IContent.h"

namespace Ticwork {

class IRewardManager;
class IEventManager;

class StageSelectedEvent : public ContentEvent {
public:
    StageSelectedEvent() { _typesToDispatchAs = EventTypes<StageSelectedEvent>(); }
};
ENGINE_CLASS(StageSelectedEvent, ContentEvent);

class AscensionStartEvent : public ContentEvent {
public:
    AscensionStartEvent() { _typesToDispatchAs = EventTypes<AscensionStartEvent>(); }
};
ENGINE_CLASS(AscensionStartEvent, ContentEvent);

class PreClearContentEvent : public ContentEvent {
public:
    PreClearContentEvent() { _typesToDispatchAs = EventTypes<PreClearContentEvent>(); }
};
ENGINE_CLASS(PreClearContentEvent, ContentEvent);

class NewContentPlayerEvent : public IPlayerStateEvent {
public:
    explicit NewContentPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager);

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    const std::shared_ptr<IContent>& content() const { return _content; }
    virtual void Initialize(std::shared_ptr<IContent> content) { _content = std::move(content); }
    // GrantStartingCurrencies; then the saved hasStarted = true; then the
    // saved current stage = the content's currentStageId.
    void Apply() override;
    void OnReturnToPool() override { _content.reset(); }

protected:
    // Adds each starting amount to its currency, in record order.
    virtual void GrantStartingCurrencies();

    std::shared_ptr<ICurrencyManager> currencyManager() const { return _currencyManager.lock(); }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    // Weak: the command sits in the bus's own pool.
    std::weak_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IContent> _content;
};
ENGINE_CLASS(NewContentPlayerEvent, IPlayerStateEvent);

// Sent by AdvanceStage after the current stage has ended: nextStageId is then
// computed from the saved current stage. After the last stage the saved id
// becomes empty, so the content starts over at its first stage.
class AdvanceStagePlayerEvent : public IPlayerStateEvent {
public:
    AdvanceStagePlayerEvent() : _typesToDispatchAs(EventTypes<AdvanceStagePlayerEvent>()) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    const std::shared_ptr<IContent>& content() const { return _content; }
    virtual void Initialize(std::shared_ptr<IContent> content) { _content = std::move(content); }
    void Apply() override;
    void OnReturnToPool() override { _content.reset(); }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<IContent> _content;
};
ENGINE_CLASS(AdvanceStagePlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
