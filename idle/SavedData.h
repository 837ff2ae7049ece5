#pragma once
// Saved records: one small object per entity instance, stored as one JSON
// text per saved id through the serializer. A record changes only through its
// own mutators, and each mutator ends with Save(), which stamps the record's
// modification time on the framework clock and marks it dirty; the saved-data
// manager's flush writes it.
//
// A record class declares its stored fields once with the engine's field
// list and adds TICWORK_SAVED_DATA, which gives it its JSON form and its own
// Deserialize:
//
//     class CurrencySavedData : public BaseSavedData, public ICurrencySavedData {
//     public:
//         CurrencySavedData() = default;  // the serializer reads into empty instances
//         CurrencySavedData(std::string savedId, const IDependencyContainer& container)
//             : BaseSavedData(std::move(savedId), container) {}
//         void SetAmount(double amount) { _amount = amount; Save(); }
//         void Reset() override { _amount = 0; Save(); }
//     private:
//         double _amount = 0;
//         ENGINE_JSON_FIELDS(CurrencySavedData, BaseSavedData, _amount)
//         TICWORK_SAVED_DATA(CurrencySavedData)
//     };
//
// Record interfaces extend ISavedData virtually (`public virtual ISavedData`)
// so a record that is a BaseSavedData and an ICurrencySavedData is one
// ISavedData. Records are held by std::shared_ptr (Save marks the shared
// object dirty).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IDependencyContainer;
class ISerializer;
class ITimerService;

class ISavedData : public std::enable_shared_from_this<ISavedData> {
public:
    virtual ~ISavedData() = default;

    virtual int64_t timeCreated() const = 0;
    // 0 while the record has never been saved.
    virtual int64_t timeModified() const = 0;
    // Reads the stored text of the record's id, if any; marks nothing dirty.
    virtual void Load() = 0;
    // Stamps the modification time and marks the record dirty.
    virtual void Save() = 0;
    // Removes the stored text; the object is unchanged.
    virtual void Delete() = 0;
    // Every stored field back to its reset value, then Save().
    virtual void Reset() = 0;

    // The stored fields as one object, in declaration order, base fields first.
    virtual Engine::Json::Value WriteJson() const = 0;
    // Stored fields by key: a missing key keeps the field, unknown keys are ignored.
    virtual Engine::Json::JsonResult ReadJson(const Engine::Json::Value& json) = 0;
};
ENGINE_INTERFACE(ISavedData);

namespace SavedDataDetail {

// Copies every stored field (the declared field list) from one record to another.
template <class T>
void CopyStoredFields(T& to, const T& from) {
    auto visitor = [&](const char*, auto member) { to.*member = from.*member; };
    Engine::Json::Access::EachField<T>(visitor);
}

// Marks a record dirty with its serializer (the shared body of every record's Save);
// `mayWait`: only changed (ISerializer::MarkChanged).
void MarkDirty(const std::weak_ptr<ISerializer>& serializer, const std::string& savedId, ISavedData& record,
               bool mayWait = false);
// Deletes a record's stored text (the shared body of every record's Delete).
void DeleteStored(const std::weak_ptr<ISerializer>& serializer, const std::string& savedId);

} // namespace SavedDataDetail

// The base of every entity's saved record.
class BaseSavedData : public virtual ISavedData {
public:
    int64_t timeCreated() const override { return _timeCreated; }
    int64_t timeModified() const override { return _timeModified; }
    void Load() override;
    void Save() override;
    void Delete() override;

    const std::string& savedId() const { return _savedId; }

protected:
    // For the serializer, which reads into empty instances.
    BaseSavedData() = default;
    // Resolves the serializer and the timer service from the container.
    BaseSavedData(std::string savedId, const IDependencyContainer& container);
    BaseSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer,
                  std::shared_ptr<ITimerService> timerService);
    BaseSavedData(const BaseSavedData&) = default;
    BaseSavedData& operator=(const BaseSavedData&) = default;

    // Reads the stored text into a new instance of the record's own class and,
    // when that works, copies its stored fields here. TICWORK_SAVED_DATA
    // provides it.
    virtual bool Deserialize(std::shared_ptr<ISavedData>& loaded) = 0;

    template <class Self>
    static bool DeserializeInto(Self& self, std::shared_ptr<ISavedData>& loaded) {
        loaded.reset();
        auto fresh = std::make_shared<Self>();
        if (!static_cast<const BaseSavedData&>(self).ReadStored(*fresh))
            return false;
        SavedDataDetail::CopyStoredFields(self, *fresh);
        loaded = std::move(fresh);
        return true;
    }

    // The framework clock's timestamp.
    int64_t CurrentTimestamp() const;
    // For a change the stored fields already lead to: the modification time
    // stays, and the record is written by the next flush that waits for the
    // disk or with its next Save (ISerializer::MarkChanged).
    void SaveLater();

    int64_t _timeCreated = 0;
    int64_t _timeModified = 0;

    ENGINE_JSON_BASE(BaseSavedData, _timeCreated, _timeModified)

private:
    bool ReadStored(ISavedData& into) const;

    std::string _savedId;
    // Weak: the serializer's dirty set holds the record, and timed entities
    // that the timer service holds own records.
    std::weak_ptr<ISerializer> _serializer;
    std::weak_ptr<ITimerService> _timerService;
};
ENGINE_CLASS(BaseSavedData, ISavedData);

} // namespace Ticwork

// Inside a record class, after its ENGINE_JSON_FIELDS: its JSON form and its
// Deserialize. The class needs a public constructor without arguments.
#define TICWORK_SAVED_DATA(Type)                                                                     \
    ::Engine::Json::Value WriteJson() const override { return ::Engine::Json::ToJson(*this); }      \
    ::Engine::Json::JsonResult ReadJson(const ::Engine::Json::Value& ticworkJson) override {        \
        return ::Engine::Json::FromJson(*this, ticworkJson);                                        \
    }                                                                                               \
    bool Deserialize(std::shared_ptr<::Ticwork::ISavedData>& ticworkLoaded) override {              \
        return DeserializeInto<Type>(*this, ticworkLoaded);                                         \
    }
