#pragma once
// Bus events of the saved-data flush: the records dirty before it, the
// records still dirty after it, and the command that stamps the current
// content's record with the last active time.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/ILastActiveContent.h"
#include "idle/SavedData.h"

namespace Ticwork {

class SerializationEvent : public IEvent {
public:
    const std::vector<std::shared_ptr<ISavedData>>& savedDatas() const { return _savedDatas; }
    void SetSavedDatas(std::vector<std::shared_ptr<ISavedData>> savedDatas) { _savedDatas = std::move(savedDatas); }
    void OnReturnToPool() override { _savedDatas.clear(); }

private:
    std::vector<std::shared_ptr<ISavedData>> _savedDatas;
};
ENGINE_CLASS(SerializationEvent, IEvent);

// The records that are dirty before the flush.
class PreSerializationEvent : public SerializationEvent {
public:
    PreSerializationEvent() : _typesToDispatchAs(EventTypes<PreSerializationEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(PreSerializationEvent, SerializationEvent);

// The records still dirty after the flush: normally none, otherwise those that
// could not be written (they are tried again by the next flush).
class PostSerializationEvent : public SerializationEvent {
public:
    PostSerializationEvent() : _typesToDispatchAs(EventTypes<PostSerializationEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(PostSerializationEvent, SerializationEvent);

// Saves the content's record, stamping its modification time (the last
// active time) on the framework clock.
class LogLastActiveTimePlayerEvent : public IPlayerStateEvent {
public:
    LogLastActiveTimePlayerEvent() : _typesToDispatchAs(EventTypes<LogLastActiveTimePlayerEvent>()) {}

    void Initialize(std::shared_ptr<ILastActiveContent> content) { _content = std::move(content); }
    const std::shared_ptr<ILastActiveContent>& content() const { return _content; }

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void Apply() override;
    void OnReturnToPool() override { _content.reset(); }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<ILastActiveContent> _content;
};
ENGINE_CLASS(LogLastActiveTimePlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
