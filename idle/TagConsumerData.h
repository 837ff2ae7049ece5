#pragma once
// The tag filter of records that target currencies by tag (goals, rewards):
// the target tag ids, and whether a currency must carry all of them (true)
// or any one (false). Its users pass targetAll as ContainsTargetTags's
// requireAll.
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticDataReferences.h"

namespace Ticwork {

class ITagConsumerData {
public:
    virtual ~ITagConsumerData() = default;
    virtual const std::vector<std::string>& targetTagIds() const = 0;
    virtual bool targetAll() const = 0;
};
ENGINE_INTERFACE(ITagConsumerData);

class TagConsumerData : public ITagConsumerData {
public:
    TagConsumerData() = default;
    TagConsumerData(bool targetAll, std::vector<std::string> targetTagIds)
        : _targetTagIds(std::move(targetTagIds)), _targetAll(targetAll) {}

    const std::vector<std::string>& targetTagIds() const override { return _targetTagIds; }
    bool targetAll() const override { return _targetAll; }

    // `field` is where the owning record keeps it ("_tagConsumerData").
    void DeclareGuidReferences(const std::string& field, GuidReferences& references) const;

private:
    std::vector<std::string> _targetTagIds;
    bool _targetAll = false;
    ENGINE_JSON_BASE(TagConsumerData, _targetTagIds, _targetAll)
};
ENGINE_CLASS(TagConsumerData, ITagConsumerData);

} // namespace Ticwork
