/*
 * Lets callers ask for tagged entities by C++ type while implementations work with run-time types.
 * The templates in ITagService turn T into a TypeId, call the matching virtual query, whose name
 * ends in OfType, and cast the answer back through Typed. Virtual methods cannot be templates, so
 * an implementation supplies the OfType forms and gets the typed ones with them. TagService is
 * that implementation, built on an entity cache and a static-data manager that it shares with its
 * creator.
 */
#pragma once
// The tag questions: tag ids to tag records (through the static-data store,
// so rarities are found as tags too), tag lists against wanted tags, and the
// live tagged entities (through the entity cache) that carry them. It keeps
// no state. Nothing is raised to the caller: a missing tag is logged and the
// answer is false, empty or absent.
//
// The id forms of the all/any entity queries answer absent (std::nullopt)
// when no id names a tag; the record forms answer an empty array when
// nothing matches.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/EntityCache.h"
#include "idle/IService.h"
#include "idle/StaticDataManager.h"
#include "idle/TagData.h"
#include "idle/TaggedEntity.h"

namespace Ticwork {

using TagDataList = std::vector<std::shared_ptr<ITagData>>;
using TagIdList = std::vector<std::string>;
using TaggedEntityList = std::vector<std::shared_ptr<ITaggedEntity>>;

// Most questions come in a record form and an id form, told apart by the argument's type. A bare
// {} for the wanted list fits both and does not compile, so name the list type.
class ITagService : public IService {
public:
    // `tags` is the list being tested; an absent list is an empty one.
    virtual std::shared_ptr<ITagData> GetTag(const std::string& id) = 0;
    // Ids that name no tag leave no entry, so the answer can be shorter than the ids and must not
    // be matched to them by position.
    virtual TagDataList GetTags(const TagIdList& ids) = 0;
    // requireAll chooses between the all test (true) and the any test (false).
    virtual bool ContainsTargetTags(const TagDataList& tags, const TagDataList& wanted, bool requireAll) = 0;
    virtual bool ContainsTargetTags(const TagDataList& tags, const TagIdList& wanted, bool requireAll) = 0;
    // A null tag is never contained.
    virtual bool ContainsTag(const TagDataList& tags, const std::shared_ptr<ITagData>& tag) = 0;
    // Compares against the ids in the list, without looking the id up.
    virtual bool ContainsTag(const TagDataList& tags, const std::string& id) = 0;
    // False for an empty wanted list, so a filter without tags matches nothing.
    virtual bool ContainsAllTags(const TagDataList& tags, const TagDataList& wanted) = 0;
    // Judged on the ids that do name a tag: if one of two wanted ids is unknown, carrying the
    // other is enough.
    virtual bool ContainsAllTags(const TagDataList& tags, const TagIdList& wanted) = 0;
    // One shared id is enough; an empty wanted list gives false.
    virtual bool ContainsAnyTags(const TagDataList& tags, const TagDataList& wanted) = 0;
    virtual bool ContainsAnyTags(const TagDataList& tags, const TagIdList& wanted) = 0;

    // The tagged entities of the cache that are T (an ITaggedEntity type).
    template <EntityLookupType T>
    std::vector<std::shared_ptr<T>> GetTaggedEntitiesWithTag(const std::shared_ptr<ITagData>& tag) {
        // Types::Of carries T into the virtual call as a run-time value, and Typed<T> restores it
        // on the way back.
        return Typed<T>(GetTaggedEntitiesWithTagOfType(Engine::Types::Of<T>(), tag));
    }
    // A single id has no absent answer: an unknown one gives an empty vector, just like a tag that
    // nothing carries.
    template <EntityLookupType T>
    std::vector<std::shared_ptr<T>> GetTaggedEntitiesWithTag(const std::string& id) {
        return Typed<T>(GetTaggedEntitiesWithTagOfType(Engine::Types::Of<T>(), id));
    }
    // For callers that hold the all-or-any choice as data, such as a record's targetAll.
    template <EntityLookupType T>
    std::vector<std::shared_ptr<T>> GetTaggedEntitiesWithTags(const TagDataList& tags, bool requireAll) {
        return Typed<T>(GetTaggedEntitiesWithTagsOfType(Engine::Types::Of<T>(), tags, requireAll));
    }
    // Test the optional before reading it: absent says that the ids led to no tag, empty that no
    // entity matched.
    template <EntityLookupType T>
    std::optional<std::vector<std::shared_ptr<T>>> GetTaggedEntitiesWithTags(const TagIdList& ids, bool requireAll) {
        // The optional argument selects the second Typed overload, which lets an absent answer
        // through.
        return Typed<T>(GetTaggedEntitiesWithTagsOfType(Engine::Types::Of<T>(), ids, requireAll));
    }
    // An entity may carry further tags and still match; an empty tag list matches no entity.
    template <EntityLookupType T>
    std::vector<std::shared_ptr<T>> GetTaggedEntitiesWithAllTags(const TagDataList& tags) {
        return Typed<T>(GetTaggedEntitiesWithAllTagsOfType(Engine::Types::Of<T>(), tags));
    }
    // Unknown ids are ignored as long as one id names a tag.
    template <EntityLookupType T>
    std::optional<std::vector<std::shared_ptr<T>>> GetTaggedEntitiesWithAllTags(const TagIdList& ids) {
        return Typed<T>(GetTaggedEntitiesWithAllTagsOfType(Engine::Types::Of<T>(), ids));
    }
    // An entity that carries several of the tags is still listed once, because the scan goes by
    // entity, not by tag.
    template <EntityLookupType T>
    std::vector<std::shared_ptr<T>> GetTaggedEntitiesWithAnyTags(const TagDataList& tags) {
        return Typed<T>(GetTaggedEntitiesWithAnyTagsOfType(Engine::Types::Of<T>(), tags));
    }
    template <EntityLookupType T>
    std::optional<std::vector<std::shared_ptr<T>>> GetTaggedEntitiesWithAnyTags(const TagIdList& ids) {
        return Typed<T>(GetTaggedEntitiesWithAnyTagsOfType(Engine::Types::Of<T>(), ids));
    }

    // The forms the typed ones go through: every entity answered is a `type`.
    virtual TaggedEntityList GetTaggedEntitiesWithTagOfType(Engine::TypeId type, const std::shared_ptr<ITagData>& tag) = 0;
    virtual TaggedEntityList GetTaggedEntitiesWithTagOfType(Engine::TypeId type, const std::string& id) = 0;
    // An implementation must answer with entities that really are of the given type, since Typed
    // silently drops the others.
    virtual TaggedEntityList GetTaggedEntitiesWithAllTagsOfType(Engine::TypeId type, const TagDataList& tags) = 0;
    // Implementations have to keep absent and empty apart, because the typed forms pass the
    // difference on to the caller.
    virtual std::optional<TaggedEntityList> GetTaggedEntitiesWithAllTagsOfType(Engine::TypeId type,
                                                                               const TagIdList& ids) = 0;
    virtual TaggedEntityList GetTaggedEntitiesWithAnyTagsOfType(Engine::TypeId type, const TagDataList& tags) = 0;
    virtual std::optional<TaggedEntityList> GetTaggedEntitiesWithAnyTagsOfType(Engine::TypeId type,
                                                                               const TagIdList& ids) = 0;
    // Same choice as in ContainsTargetTags, applied to the entities of the cache.
    virtual TaggedEntityList GetTaggedEntitiesWithTagsOfType(Engine::TypeId type, const TagDataList& tags,
                                                             bool requireAll) = 0;
    virtual std::optional<TaggedEntityList> GetTaggedEntitiesWithTagsOfType(Engine::TypeId type, const TagIdList& ids,
                                                                            bool requireAll) = 0;

private:
    // Casts entity by entity and keeps the order. The results share ownership with the originals,
    // so they keep the entities alive. A null entity or one that is not a T is left out.
    template <class T>
    static std::vector<std::shared_ptr<T>> Typed(const TaggedEntityList& entities) {
        std::vector<std::shared_ptr<T>> typed;
        // An upper bound, since the cast can only shorten the list.
        typed.reserve(entities.size());
        for (const auto& entity : entities)
            if (auto cast = std::dynamic_pointer_cast<T>(entity))
                typed.push_back(std::move(cast));
        return typed;
    }
    // Adds the absent case to the overload above.
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> Typed(const std::optional<TaggedEntityList>& entities) {
        if (!entities)
            return std::nullopt;
        // The dereferenced list is a plain vector, so this calls the other overload and does not
        // recurse.
        return Typed<T>(*entities);
    }
};
ENGINE_INTERFACE(ITagService, IService);

// Overrides both forms of each overloaded question. Overriding just one would hide the other from
// callers that hold a TagService directly.
class TagService : public ITagService {
public:
    // Either pointer may be null; that is logged and the questions depending on it get neutral
    // answers.
    TagService(std::shared_ptr<IEntityCache> entityCache, std::shared_ptr<IStaticDataManager> staticDataManager);

    // Calls the callback; there is nothing to prepare.
    void Load(LoadCallback callback) override;
    // The shared pointers are not released here but when the service is destroyed, so it still
    // answers after a cleanup.
    void Cleanup() override {}

    std::shared_ptr<ITagData> GetTag(const std::string& id) override;
    TagDataList GetTags(const TagIdList& ids) override;
    bool ContainsTag(const TagDataList& tags, const std::shared_ptr<ITagData>& tag) override;
    bool ContainsTag(const TagDataList& tags, const std::string& id) override;
    bool ContainsAllTags(const TagDataList& tags, const TagDataList& wanted) override;
    bool ContainsAllTags(const TagDataList& tags, const TagIdList& wanted) override;
    bool ContainsAnyTags(const TagDataList& tags, const TagDataList& wanted) override;
    bool ContainsAnyTags(const TagDataList& tags, const TagIdList& wanted) override;
    bool ContainsTargetTags(const TagDataList& tags, const TagDataList& wanted, bool requireAll) override;
    bool ContainsTargetTags(const TagDataList& tags, const TagIdList& wanted, bool requireAll) override;

    TaggedEntityList GetTaggedEntitiesWithTagOfType(Engine::TypeId type, const std::shared_ptr<ITagData>& tag) override;
    TaggedEntityList GetTaggedEntitiesWithTagOfType(Engine::TypeId type, const std::string& id) override;
    TaggedEntityList GetTaggedEntitiesWithAllTagsOfType(Engine::TypeId type, const TagDataList& tags) override;
    std::optional<TaggedEntityList> GetTaggedEntitiesWithAllTagsOfType(Engine::TypeId type,
                                                                       const TagIdList& ids) override;
    TaggedEntityList GetTaggedEntitiesWithAnyTagsOfType(Engine::TypeId type, const TagDataList& tags) override;
    std::optional<TaggedEntityList> GetTaggedEntitiesWithAnyTagsOfType(Engine::TypeId type,
                                                                       const TagIdList& ids) override;
    TaggedEntityList GetTaggedEntitiesWithTagsOfType(Engine::TypeId type, const TagDataList& tags,
                                                     bool requireAll) override;
    std::optional<TaggedEntityList> GetTaggedEntitiesWithTagsOfType(Engine::TypeId type, const TagIdList& ids,
                                                                    bool requireAll) override;

    // The cache's tagged entities that are a `type` and pass the predicate, in the cache's order.
    virtual TaggedEntityList GetEntitiesMatched(Engine::TypeId type,
                                                const std::function<bool(const ITaggedEntity&)>& predicate);

private:
    // Null if none was given; GetEntitiesMatched then answers with an empty list.
    std::shared_ptr<IEntityCache> _entityCache;
    // Null if none was given; GetTag then answers null and GetTags an empty list, which makes the
    // id forms false or absent.
    std::shared_ptr<IStaticDataManager> _staticDataManager;
};
ENGINE_CLASS(TagService, ITagService);

} // namespace Ticwork
