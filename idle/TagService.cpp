/*
 * Answers tag questions by comparing ids, never record addresses. The all and any tests are loops
 * over ContainsTag, and their id forms first turn the ids into records through GetTags. The entity
 * queries wrap one of these tests in a predicate and pass it to GetEntitiesMatched, the one place
 * that reads the entity cache.
 */
#include "idle/TagService.h"

#include "idle/Exceptions.h"
#include "idle/TagExceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

// A missing dependency is logged, not thrown, and the service is still built; the methods that use
// the pointer test it and answer neutrally.
TagService::TagService(std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<IStaticDataManager> staticDataManager)
    : _entityCache(std::move(entityCache)), _staticDataManager(std::move(staticDataManager)) {
    if (!_entityCache)
        TicworkLog::LogException(ArgumentNullException("TagService was given no entity cache."));
    if (!_staticDataManager)
        TicworkLog::LogException(ArgumentNullException("TagService was given no static-data manager."));
}

void TagService::Load(LoadCallback callback) {
    if (callback)
        callback(*this);
}

std::shared_ptr<ITagData> TagService::GetTag(const std::string& id) {
    // Without a manager the lookup counts as a missing tag and is logged the same way.
    std::shared_ptr<ITagData> tag = _staticDataManager ? _staticDataManager->GetData<ITagData>(id) : nullptr;
    if (!tag)
        TicworkLog::LogException(TagNotFoundException("Tag id: " + id + " not found"));
    return tag;
}

// Logs nothing itself, unlike GetTag.
TagDataList TagService::GetTags(const TagIdList& ids) {
    if (!_staticDataManager)
        return {};
    return _staticDataManager->GetDataForIds<ITagData>(ids);
}

bool TagService::ContainsTag(const TagDataList& tags, const std::shared_ptr<ITagData>& tag) {
    // The null test has to come before the id is read.
    if (!tag)
        return false;
    return ContainsTag(tags, tag->id());
}

bool TagService::ContainsTag(const TagDataList& tags, const std::string& id) {
    // An empty id matches nothing, even an entry whose own id is empty.
    if (id.empty())
        return false;
    for (const std::shared_ptr<ITagData>& entry : tags)
        if (entry && entry->id() == id)
            return true;
    return false;
}

bool TagService::ContainsAllTags(const TagDataList& tags, const TagDataList& wanted) {
    // Without this test the loop below would not run and an empty wanted list would match
    // everything.
    if (wanted.empty())
        return false;
    // A null entry in the wanted list fails the whole test. Duplicates and extra tags in the
    // tested list make no difference.
    for (const std::shared_ptr<ITagData>& tag : wanted)
        if (!ContainsTag(tags, tag))
            return false;
    return true;
}

// Ids that name no tag are left out rather than failing the test.
bool TagService::ContainsAllTags(const TagDataList& tags, const TagIdList& wanted) {
    TagDataList resolved = GetTags(wanted);
    if (resolved.empty())
        return false;
    return ContainsAllTags(tags, resolved);
}

// An empty wanted list gives false, and a null entry is passed over instead of deciding the
// result.
bool TagService::ContainsAnyTags(const TagDataList& tags, const TagDataList& wanted) {
    for (const std::shared_ptr<ITagData>& tag : wanted)
        if (ContainsTag(tags, tag))
            return true;
    return false;
}

bool TagService::ContainsAnyTags(const TagDataList& tags, const TagIdList& wanted) {
    TagDataList resolved = GetTags(wanted);
    if (resolved.empty())
        return false;
    return ContainsAnyTags(tags, resolved);
}

// With tags {a} and wanted {a, b}, requireAll gives false and the any test gives true.
bool TagService::ContainsTargetTags(const TagDataList& tags, const TagDataList& wanted, bool requireAll) {
    return requireAll ? ContainsAllTags(tags, wanted) : ContainsAnyTags(tags, wanted);
}

bool TagService::ContainsTargetTags(const TagDataList& tags, const TagIdList& wanted, bool requireAll) {
    return requireAll ? ContainsAllTags(tags, wanted) : ContainsAnyTags(tags, wanted);
}

// The predicate must not be empty, as calling an empty std::function throws.
TaggedEntityList TagService::GetEntitiesMatched(Engine::TypeId type,
                                                const std::function<bool(const ITaggedEntity&)>& predicate) {
    TaggedEntityList matched;
    if (!_entityCache)
        return matched;
    for (const std::shared_ptr<ITaggedEntity>& entity : _entityCache->GetEntities<ITaggedEntity>()) {
        // The type is tested on the object itself, and before the predicate, so tags are not
        // compared for entities of other types.
        if (!entity || !Engine::Types::IsA(Engine::Types::OfObject(*entity), type))
            continue;
        if (predicate(*entity))
            matched.push_back(entity);
    }
    return matched;
}

TaggedEntityList TagService::GetTaggedEntitiesWithTagOfType(Engine::TypeId type, const std::shared_ptr<ITagData>& tag) {
    // Capturing by reference works because the predicate is used up before GetEntitiesMatched
    // returns; an override must not store it.
    return GetEntitiesMatched(type, [&](const ITaggedEntity& entity) { return ContainsTag(entity.tagDatas(), tag); });
}

// The id is compared as it stands, without a lookup, so an unknown id gives an empty list and no
// log entry.
TaggedEntityList TagService::GetTaggedEntitiesWithTagOfType(Engine::TypeId type, const std::string& id) {
    return GetEntitiesMatched(type, [&](const ITaggedEntity& entity) { return ContainsTag(entity.tagDatas(), id); });
}

TaggedEntityList TagService::GetTaggedEntitiesWithAllTagsOfType(Engine::TypeId type, const TagDataList& tags) {
    return GetEntitiesMatched(type,
                              [&](const ITaggedEntity& entity) { return ContainsAllTags(entity.tagDatas(), tags); });
}

// The ids are resolved once, before the scan, not again for each entity.
std::optional<TaggedEntityList> TagService::GetTaggedEntitiesWithAllTagsOfType(Engine::TypeId type,
                                                                               const TagIdList& ids) {
    TagDataList resolved = GetTags(ids);
    // Absent means that no id named a tag; a present but empty list means that the tags exist and
    // no entity matched.
    if (resolved.empty())
        return std::nullopt;
    // Picks the record overload, whose list is wrapped as present even when it is empty.
    return GetTaggedEntitiesWithAllTagsOfType(type, resolved);
}

TaggedEntityList TagService::GetTaggedEntitiesWithAnyTagsOfType(Engine::TypeId type, const TagDataList& tags) {
    return GetEntitiesMatched(type,
                              [&](const ITaggedEntity& entity) { return ContainsAnyTags(entity.tagDatas(), tags); });
}

std::optional<TaggedEntityList> TagService::GetTaggedEntitiesWithAnyTagsOfType(Engine::TypeId type,
                                                                               const TagIdList& ids) {
    // As in the all form, ids without a tag are dropped, and the result is absent only when none
    // are left.
    TagDataList resolved = GetTags(ids);
    if (resolved.empty())
        return std::nullopt;
    return GetTaggedEntitiesWithAnyTagsOfType(type, resolved);
}

TaggedEntityList TagService::GetTaggedEntitiesWithTagsOfType(Engine::TypeId type, const TagDataList& tags,
                                                             bool requireAll) {
    return requireAll ? GetTaggedEntitiesWithAllTagsOfType(type, tags) : GetTaggedEntitiesWithAnyTagsOfType(type, tags);
}

// Both branches already return an optional, so an absent answer passes through unchanged.
std::optional<TaggedEntityList> TagService::GetTaggedEntitiesWithTagsOfType(Engine::TypeId type, const TagIdList& ids,
                                                                            bool requireAll) {
    return requireAll ? GetTaggedEntitiesWithAllTagsOfType(type, ids) : GetTaggedEntitiesWithAnyTagsOfType(type, ids);
}

} // namespace Ticwork
