#pragma once
// How a content presents its currencies: the image of each store product
// kind, the images and names of the game (stage) and soft currencies and the
// material of the flying coins.
#include <map>
#include <string>

#include "economy/CurrencyGameLayer.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/CategoryEnums.h"
#include "kernel/ObjectData.h"

namespace Ticwork::Cindervale {

class CurrencyAssetData : public Brasswick::Core::ObjectData, public Ticwork::ICurrencyAssetData {
public:
    // Store-product image name per product tag.
    class StoreImageTypeNameMap {
    public:
        void Set(::Cindervale::CategoryEnums::eTagCategory tag, std::string imageName) {
            _names[tag] = std::move(imageName);
        }
        // The image name of the tag; empty when there is none.
        std::string Get(::Cindervale::CategoryEnums::eTagCategory tag) const {
            auto found = _names.find(tag);
            return found == _names.end() ? std::string() : found->second;
        }
        bool Contains(::Cindervale::CategoryEnums::eTagCategory tag) const { return _names.count(tag) != 0; }
        std::size_t Count() const { return _names.size(); }

    private:
        std::map<::Cindervale::CategoryEnums::eTagCategory, std::string> _names;
    };

    // Tag-keyed maps have no JSON form: archives built in code fill it.
    StoreImageTypeNameMap StoreImageNameMap;
    std::string GameCurrencyImageName;
    std::string SoftCurrencyImageName;
    // The name of the material the flying coins are drawn with.
    std::string CoinCollectFlyToTargetMaterial;
    std::string GameCurrencyLocId;
    std::string SoftCurrencyLocId;

    // The translated names (right-to-left fixed), upper-cased.
    std::string GameCurrencyName() const override;
    std::string SoftCurrencyName() const override;

    ENGINE_JSON_FIELDS(CurrencyAssetData, Brasswick::Core::ObjectData, GameCurrencyImageName, SoftCurrencyImageName,
                       CoinCollectFlyToTargetMaterial, GameCurrencyLocId, SoftCurrencyLocId)
};
ENGINE_CLASS(CurrencyAssetData, Brasswick::Core::ObjectData, Ticwork::ICurrencyAssetData);

} // namespace Ticwork::Cindervale
