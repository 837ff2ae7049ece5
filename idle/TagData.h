#pragma once
// Tags: records whose only content is their id. Currencies carry lists of
// them; two tag records are the same tag when their ids are equal.
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"

namespace Ticwork {

class ITagData : public virtual IStaticData {};
ENGINE_INTERFACE(ITagData, IStaticData);

class TagData : public virtual ITagData {
public:
    // A fresh random GUID as the id, which authored data replaces.
    TagData();
    explicit TagData(std::string id) : _id(std::move(id)) {}

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }

private:
    std::string _id;
    ENGINE_JSON_BASE(TagData, _id)
};
ENGINE_CLASS(TagData, ITagData);

class TagDataAsset final : public StaticDataAsset<TagData, ITagData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(TagDataAsset);

} // namespace Ticwork
