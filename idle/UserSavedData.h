#pragma once
// The one saved record not tied to an entity: whether the user is new and
// which content was set last (its id prefixes every content-specific saved id).
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork {

class IUserSavedData : public virtual ISavedData {
public:
    virtual bool isNew() const = 0;
    // Stores the value and saves the record.
    virtual void SetIsNew(bool isNew) = 0;
    virtual const std::string& contentId() const = 0;
    virtual void SetContentId(const std::string& contentId) = 0;
};
ENGINE_INTERFACE(IUserSavedData, ISavedData);

class UserSavedData : public IUserSavedData {
public:
    // For the serializer, which reads into empty instances.
    UserSavedData() = default;
    UserSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer,
                  std::shared_ptr<ITimerService> timerService);

    int64_t timeCreated() const override { return _timeCreated; }
    int64_t timeModified() const override { return _timeModified; }
    void Load() override;
    void Save() override;
    void Delete() override;
    // A new user without a content.
    void Reset() override;

    bool isNew() const override { return _isNew; }
    void SetIsNew(bool isNew) override;
    const std::string& contentId() const override { return _contentId; }
    void SetContentId(const std::string& contentId) override;

    const std::string& savedId() const { return _savedId; }

    Engine::Json::Value WriteJson() const override { return Engine::Json::ToJson(*this); }
    Engine::Json::JsonResult ReadJson(const Engine::Json::Value& json) override {
        return Engine::Json::FromJson(*this, json);
    }

private:
    int64_t CurrentTimestamp() const;

    int64_t _timeCreated = 0;
    int64_t _timeModified = 0;
    bool _isNew = true;
    std::string _contentId;
    ENGINE_JSON_BASE(UserSavedData, _timeCreated, _timeModified, _isNew, _contentId)

    std::string _savedId;
    // Weak: the serializer's dirty set holds the record, and timed entities
    // that the timer service holds own records.
    std::weak_ptr<ISerializer> _serializer;
    std::weak_ptr<ITimerService> _timerService;
};
ENGINE_CLASS(UserSavedData, IUserSavedData);

} // namespace Ticwork
