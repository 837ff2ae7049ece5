#pragma once
// Static-data records: the immutable, designer-authored objects of the idle
// framework, each named by a string id. Records are held by std::shared_ptr
// and looked up by their record interface, never by their class.
//
// Record interfaces extend IStaticData (and each other) virtually, so a
// record that is reachable through several interfaces is still one
// IStaticData:
//
//     class ITagData : public virtual IStaticData {};
//     ENGINE_INTERFACE(ITagData, IStaticData);
//
// A record class keeps its authored fields private with a leading underscore
// and declares them once with the engine's field list (ENGINE_JSON_BASE); the
// field names are the keys of the authored data. Each record reaches the game
// inside a data asset that holds exactly that one record in `_data`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IStaticData : public std::enable_shared_from_this<IStaticData> {
public:
    virtual ~IStaticData() = default;

    virtual const std::string& id() const = 0;
    // Whether the saved record of this record's entity lives per content.
    virtual bool isContentSpecific() const = 0;

    // This record as one of its own types; null when it is not one or is not
    // held by a std::shared_ptr. Records hand themselves to their entities so.
    template <class T>
    std::shared_ptr<T> SharedAs() {
        std::weak_ptr<IStaticData> self = weak_from_this();
        return std::dynamic_pointer_cast<T>(self.lock());
    }
    template <class T>
    std::shared_ptr<const T> SharedAs() const {
        std::weak_ptr<const IStaticData> self = weak_from_this();
        return std::dynamic_pointer_cast<const T>(self.lock());
    }
};
ENGINE_INTERFACE(IStaticData);

// A data asset: `IGuidReferenceableAsset<>` is any asset with an id,
// `IGuidReferenceableAsset<T>` one holding a record of type T. An asset's id
// is its record's id.
template <class T = void>
class IGuidReferenceableAsset;

template <>
class IGuidReferenceableAsset<void> {
public:
    virtual ~IGuidReferenceableAsset() = default;
    virtual std::string id() const = 0;
};

template <class T>
class IGuidReferenceableAsset : public virtual IGuidReferenceableAsset<void> {
public:
    virtual std::shared_ptr<T> data() const = 0;
};

// The asset of one record class: holds a TRecord in `_data` and offers it as
// TInterface, the type under which the entities database registers it.
//     class TagDataAsset final : public StaticDataAsset<TagData, ITagData> {};
template <class TRecord, class TInterface>
class StaticDataAsset : public IGuidReferenceableAsset<TInterface> {
public:
    using RecordClass = TRecord;
    using RecordInterface = TInterface;

    StaticDataAsset() = default;
    explicit StaticDataAsset(std::shared_ptr<TRecord> record) : _data(std::move(record)) {}

    std::string id() const override { return _data ? _data->id() : std::string(); }
    std::shared_ptr<TInterface> data() const override { return _data; }
    const std::shared_ptr<TRecord>& record() const { return _data; }
    void SetData(std::shared_ptr<TRecord> record) { _data = std::move(record); }

private:
    std::shared_ptr<TRecord> _data;
};

// One array of data assets as authored; null entries are empty slots.
using StaticDataAssetArray = std::vector<std::shared_ptr<IGuidReferenceableAsset<>>>;

} // namespace Ticwork
