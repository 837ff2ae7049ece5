/*
 * Gives a modifier record its amount per level and its place in the order of application, which
 * follows the category's priority. The helpers below handle whole lists: they turn the authored
 * array into a list without nulls, hand each record its category from the static-data store, and
 * declare the ids that records refer to. Comparing by priority needs the categories handed out
 * first.
 */
#include "economy/ModifierData.h"

#include "idle/Exceptions.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataReferences.h"

namespace Ticwork {

double ModifierData::GetAmount(int32_t index) const {
    // Comes before the clamp below, where size() - 1 would wrap around on an empty list.
    if (_amounts.empty())
        throw ArgumentOutOfRangeException("The ModifierData of category <b>" + _modifierCategoryId +
                                          "</b> has no amounts.");
    // Cast to size_t, a negative index would become huge and quietly pick the last amount. With
    // amounts 2, 4, 8, index 1 gives 4 and index 7 gives 8.
    if (index < 0)
        throw ArgumentOutOfRangeException("Index <b>" + std::to_string(index) +
                                          "</b> is out of range of the amounts of the ModifierData of category <b>" +
                                          _modifierCategoryId + "</b>.");
    // Levels past the end keep the last amount.
    const size_t at = static_cast<size_t>(index) < _amounts.size() ? static_cast<size_t>(index) : _amounts.size() - 1;
    return _amounts[at];
}

int32_t ModifierData::CompareTo(const IModifierData* other) const {
    if (other == nullptr)
        return 1;
    const std::shared_ptr<IModifierCategoryData> theirs = other->modifierCategoryData();
    if (!theirs)
        return 1;
    const std::shared_ptr<IModifierCategoryData>& mine = _modifierCategoryData;
    if (!mine)
        return -1;
    // Lower priority sorts first. Comparing avoids the overflow that subtracting two int32_t
    // values can cause.
    if (mine->priority() != theirs->priority())
        return mine->priority() < theirs->priority() ? -1 : 1;
    // Equal priorities: the ids byte by byte (ordinal, case-sensitive), so the
    // order is the same on every device and in every language.
    const int compared = mine->id().compare(theirs->id());
    return compared < 0 ? -1 : (compared > 0 ? 1 : 0);
}

std::string ModifierData::Describe() const {
    return "ModifierData (category " + _modifierCategoryId +
           (_affectAll ? ", affectAll" : ", modifiable " + _modifiableId) + ")";
}

void ModifierData::DeclareGuidReferences(const std::string& field, GuidReferences& references) const {
    references.Add(field + "._modifierCategoryId", _modifierCategoryId,
                   GuidReferenceAttribute({Engine::Types::Of<IModifierCategoryData>()}));
    // A modifiable is named by the data record of a producer or a stage.
    if (!_affectAll)
        references.Add(field + "._modifiableId", _modifiableId, GuidReferenceAttribute());
}

// Brings the caller's list up to date and returns that same list. Records are compared by pointer,
// so a change inside a record causes no rebuild.
const ModifierDataList& ModifierDataArray::View(const Authored& authored, ModifierDataList& view) {
    size_t present = 0;
    bool same = true;
    for (const std::shared_ptr<ModifierData>& record : authored) {
        if (!record)
            continue;
        if (present >= view.size() || view[present].get() != record.get())
            same = false;
        ++present;
    }
    // The count catches records dropped from the end: authored A against a view of A, B matches
    // throughout, but 1 is not 2.
    if (same && present == view.size())
        return view;
    view.clear();
    view.reserve(present);
    for (const std::shared_ptr<ModifierData>& record : authored)
        if (record)
            view.push_back(record);
    return view;
}

// Expects a list without nulls, such as View builds.
void InitializeModifierDatas(const ModifierDataList& modifierDatas, IStaticDataManager& staticDataManager) {
    for (const std::shared_ptr<IModifierData>& record : modifierDatas)
        record->Initialize(staticDataManager.GetData<IModifierCategoryData>(record->modifierCategoryId()));
}

void DeclareModifierDataReferences(const std::string& field, const ModifierDataArray::Authored& modifierDatas,
                                   GuidReferences& references) {
    // Null entries still count towards the index, so the path gives the record's position in the
    // authored array.
    for (size_t i = 0; i < modifierDatas.size(); ++i)
        if (modifierDatas[i])
            modifierDatas[i]->DeclareGuidReferences(field + "[" + std::to_string(i) + "]", references);
}

} // namespace Ticwork
