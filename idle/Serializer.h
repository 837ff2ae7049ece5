#pragma once
// Where saved records are stored, and the set of records changed since the
// last flush (the dirty set). Serialize, Deserialize and Delete are the
// storage; the game's serializer replaces them to keep the same JSON texts in
// the backend store, and keeps the dirty set and SerializeDirty.
//
// A subclass overriding Deserialize adds `using ISerializer::Deserialize;` to
// keep the typed form visible.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork {

class ISerializer {
public:
    virtual ~ISerializer();

    // A new array of the dirty records, in the order they were marked.
    virtual std::vector<std::shared_ptr<ISavedData>> dirtyData() const = 0;
    // Adds the record unless its id is dirty already.
    virtual void MarkDirty(const std::string& savedId, const std::shared_ptr<ISavedData>& record) = 0;
    // A change that may wait: the record is written by the next SerializeDirty
    // (pause, quit, content clear) or with its next write for another reason,
    // and is not dirty meanwhile, so periodic flushes leave it. Without a
    // version of its own a serializer marks it dirty.
    virtual void MarkChanged(const std::string& savedId, const std::shared_ptr<ISavedData>& record) {
        MarkDirty(savedId, record);
    }
    // Writes every dirty record; those written leave the dirty set, those that
    // could not be written stay for the next flush. Returns once they are on
    // disk (pause, quit and content clear rely on that).
    virtual void SerializeDirty() = 0;
    // The periodic flush: hands the dirty records over to be written without
    // waiting for them. A serializer without a writer of its own writes them
    // at once.
    virtual void SerializeDirtyInBackground() { SerializeDirty(); }
    // Returns once every record handed over is written; a record that could
    // not be written is logged and dirty again.
    virtual void WaitForWrites() {}
    // Writes one record now; false when it could not be stored.
    virtual bool Serialize(const std::string& savedId, const ISavedData& record) = 0;
    // Reads the stored text of the id into `record`; false when there is none
    // or it cannot be read (then `record` may be partly filled: read into a
    // fresh instance).
    virtual bool Deserialize(const std::string& savedId, ISavedData& record) = 0;
    // Removes the stored text of the id; the dirty set is not touched.
    virtual void Delete(const std::string& savedId) = 0;
    // While on, a serializer with a writer of its own may keep the deletes
    // asked for until the next flush, which removes the texts together with
    // its writes; until then the ids read as absent. Others delete at once.
    virtual void SetDeletesWaitForFlush(bool wait) { (void)wait; }

    // Reads into a new T; null and false when nothing could be read.
    template <class T>
    bool Deserialize(const std::string& savedId, std::shared_ptr<T>& record) {
        auto fresh = std::make_shared<T>();
        if (!Deserialize(savedId, static_cast<ISavedData&>(*fresh))) {
            record.reset();
            return false;
        }
        record = std::move(fresh);
        return true;
    }
};
ENGINE_INTERFACE(ISerializer);

} // namespace Ticwork
