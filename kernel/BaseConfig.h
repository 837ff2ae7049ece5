#pragma once
// The base of the configuration data assets under "Config/" (network, asset
// archives, backend behaviour).
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/DataAsset.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/Exceptions.h"

namespace Brasswick::Core {

class BaseConfig : public Engine::DataAsset {
public:
    // A new configuration read from a JSON object of its fields (missing
    // keys keep their defaults). Text that is not such an object throws
    // ArgumentException naming what is wrong.
    template <class T>
    static std::shared_ptr<T> FromJSON(std::string_view jsonString) {
        auto config = std::make_shared<T>();
        if (Engine::Json::JsonResult result = Engine::Json::FromText(*config, jsonString); !result)
            throw ArgumentException("[BaseConfig] Cannot read " + std::string(Engine::Types::Of<T>().Name()) +
                                    " from JSON: " + result.error);
        return config;
    }

    ENGINE_JSON_BASE(BaseConfig)
};
ENGINE_CLASS(BaseConfig);

} // namespace Brasswick::Core
