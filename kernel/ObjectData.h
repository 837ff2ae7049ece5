#pragma once
// The base of every designer-authored data asset of the kernel and the game
// (content records, the user record, many game records). An asset is known
// by its GUID text, which is what saved data keeps (see DataReference).
#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class DataReference;

class ObjectData : public Engine::DataAsset {
public:
    // 36 lower-case hexadecimal digits and hyphens (8-4-4-4-12); unique per asset.
    std::string GUID;
    // For editors and displays; the tables never look at it.
    std::string Name;

    // GUID := a new random GUID text.
    void CreateGUID();
    // A new reference holding this asset's GUID.
    std::shared_ptr<DataReference> CreateReference() const;
    // Called by the content tools for an asset newly created for an archive;
    // gives the asset its identity. The archive loader calls it too, for an
    // asset read without a GUID.
    virtual void OnAssetCreated(const std::string& bundleName = {});
    // Whether the GUID was made by OnAssetCreated rather than authored.
    bool GUIDWasMade() const { return _guidMade; }

    ENGINE_JSON_BASE(ObjectData, GUID, Name)

private:
    bool _guidMade = false;
};
ENGINE_CLASS(ObjectData);

} // namespace Brasswick::Core
