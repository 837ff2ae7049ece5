#pragma once
// A rarity is a tag with a default exchange value, which prices the
// currencies of that rarity that set no positive value of their own. Rarities
// are registered before tags and are found as tags too.
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"
#include "idle/TagData.h"

namespace Ticwork {

class IRarityData : public virtual ITagData {
public:
    virtual double defaultExchangeValue() const = 0;
};
ENGINE_INTERFACE(IRarityData, ITagData, IStaticData);

class RarityData : public virtual IRarityData {
public:
    // A fresh random GUID as the id, which authored data replaces.
    RarityData();
    RarityData(std::string id, double defaultExchangeValue)
        : _id(std::move(id)), _defaultExchangeValue(defaultExchangeValue) {}

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    double defaultExchangeValue() const override { return _defaultExchangeValue; }

private:
    std::string _id;
    double _defaultExchangeValue = 1;
    ENGINE_JSON_BASE(RarityData, _id, _defaultExchangeValue)
};
ENGINE_CLASS(RarityData, IRarityData);

class RarityDataAsset final : public StaticDataAsset<RarityData, IRarityData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(RarityDataAsset);

} // namespace Ticwork
