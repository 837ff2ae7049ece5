#pragma once
// The tag filter of the goal kinds that target currencies by tag: the goal
// record's tag consumer data resolved to tag records when the goal is built
// (ids without a tag record are left out), and the test of an entity's tags
// against them through the tag service (every tag when targetAll, else any).
// An empty list of target tags matches nothing, whatever targetAll says.
#include <memory>
#include <vector>

#include "idle/DependencyContainer.h"
#include "idle/TagConsumerData.h"
#include "idle/TagService.h"
#include "idle/TaggedEntity.h"

namespace Ticwork {

class GoalTargetTags {
public:
    GoalTargetTags(std::shared_ptr<ITagService> tagService, TagDataList targetTagDatas, bool targetAllTags)
        : _tagService(tagService), _targetTagDatas(std::move(targetTagDatas)), _targetAllTags(targetAllTags) {}

    // The tag records of the filter's ids, in order (through the static-data store).
    static TagDataList Resolve(const IDependencyContainer& container, const TagConsumerData& filter);

    const TagDataList& targetTagDatas() const { return _targetTagDatas; }
    bool targetAllTags() const { return _targetAllTags; }
    // Whether the tags pass the filter; false without a tag service.
    bool Matches(const TagDataList& tags) const;

private:
    // Weak: the tag service holds the entity cache, which holds the goal.
    std::weak_ptr<ITagService> _tagService;
    TagDataList _targetTagDatas;
    bool _targetAllTags = false;
};

} // namespace Ticwork
