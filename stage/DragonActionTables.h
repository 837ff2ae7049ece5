#pragma once
// Tables keyed by action, as templates write them: a JSON object whose keys are action names
// ("Idle", "Eat", ...) and whose values are the entries, {"Idle": {"AnimationName": "Idle",
// "Loop": true}}. Reading refuses a key that names no action. The dragon's animation table and
// voice table use this form.
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRecord.h"
#include "gameplay/ActionEnum.h"

namespace nlohmann {

template <class T>
struct adl_serializer<std::map<Cindervale::ActionEnum::eAction, T>, void> {
    using Table = std::map<Cindervale::ActionEnum::eAction, T>;

    static void to_json(::Engine::Json::Value& json, const Table& table) {
        json = ::Engine::Json::Value::object();
        for (const auto& [action, entry] : table) json[Cindervale::ActionEnum::Name(action)] = ::Engine::Json::ToJson(entry);
    }
    static void from_json(const ::Engine::Json::Value& json, Table& table) {
        if (!json.is_object()) throw std::invalid_argument("expected an object of actions");
        Table read;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const auto action = Cindervale::ActionEnum::ParseAction(it.key());
            if (!action) throw std::invalid_argument("'" + it.key() + "' is no action");
            T entry{};
            const ::Engine::Json::JsonResult result = ::Engine::Json::FromJson(entry, it.value());
            if (!result) throw std::invalid_argument("'" + it.key() + "': " + result.error);
            read.insert_or_assign(*action, std::move(entry));
        }
        table = std::move(read);
    }
};

} // namespace nlohmann
