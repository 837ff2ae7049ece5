/*
 * Gives an asset its GUID and makes references that copy the text, so a reference made before
 * CreateGUID runs keeps the earlier one.
 */
#include "kernel/ObjectData.h"

#include "engine/core/Guid.h"
#include "kernel/DataReference.h"

namespace Brasswick::Core {

void ObjectData::CreateGUID() {
    GUID = Engine::Guid::NewText();
}

std::shared_ptr<DataReference> ObjectData::CreateReference() const {
    auto reference = std::make_shared<DataReference>();
    reference->ReferenceGUID = GUID;
    return reference;
}

void ObjectData::OnAssetCreated(const std::string& bundleName) {
    (void)bundleName;
    CreateGUID();
    _guidMade = true;
}

} // namespace Brasswick::Core
