/*
 * Turns a filter's tag ids into tag records and leaves the comparison of tags to the tag service.
 */
#include "progression/goals/GoalTargetTags.h"

#include "idle/StaticDataManager.h"
#include "idle/TagData.h"

namespace Ticwork {

TagDataList GoalTargetTags::Resolve(const IDependencyContainer& container, const TagConsumerData& filter) {
    return container.Resolve<IStaticDataManager>()->GetDataForIds<ITagData>(filter.targetTagIds());
}

bool GoalTargetTags::Matches(const TagDataList& tags) const {
    // Locked for the length of the call; an expired service makes the test false.
    std::shared_ptr<ITagService> tagService = _tagService.lock();
    return tagService && tagService->ContainsTargetTags(tags, _targetTagDatas, _targetAllTags);
}

} // namespace Ticwork
