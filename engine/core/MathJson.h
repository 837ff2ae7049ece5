#pragma once
// JSON forms of the math values that component and asset fields use:
//   Vector2: [x, y]
//   Vector3: [x, y, z]
//   Color:   [r, g, b] or [r, g, b, a] (0..1), or a hex string "#RRGGBB" / "#RRGGBBAA"; written as [r, g, b, a]
//   Rect:    [x, y, width, height]
// Bad input throws with a message saying what was expected; the template
// loader reports it with the field's path.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine::MathJsonDetail {

template <class BasicJson>
float Number(const BasicJson& json, const char* what) {
    if (!json.is_number()) throw std::runtime_error(std::string("expected ") + what + ", got " + json.type_name());
    // "1e999" reads as infinity and 1e39 overflows a float: refused, not loaded as infinity.
    const double d = json.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::runtime_error(std::string("expected ") + what + ", got a number past the float range");
    return static_cast<float>(d);
}

} // namespace Engine::MathJsonDetail

namespace nlohmann {

template <>
struct adl_serializer<Engine::Vector2> {
    template <class BasicJson>
    static void to_json(BasicJson& json, const Engine::Vector2& v) {
        json = BasicJson::array({v.x, v.y});
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, Engine::Vector2& v) {
        if (!json.is_array() || json.size() != 2)
            throw std::runtime_error(std::string("expected [x, y], got ") + json.type_name());
        v = {Engine::MathJsonDetail::Number(json[0], "[x, y]"), Engine::MathJsonDetail::Number(json[1], "[x, y]")};
    }
};

template <>
struct adl_serializer<Engine::Vector3> {
    template <class BasicJson>
    static void to_json(BasicJson& json, const Engine::Vector3& v) {
        json = BasicJson::array({v.x, v.y, v.z});
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, Engine::Vector3& v) {
        if (!json.is_array() || json.size() != 3)
            throw std::runtime_error(std::string("expected [x, y, z], got ") + json.type_name());
        v = {Engine::MathJsonDetail::Number(json[0], "[x, y, z]"), Engine::MathJsonDetail::Number(json[1], "[x, y, z]"),
             Engine::MathJsonDetail::Number(json[2], "[x, y, z]")};
    }
};

template <>
struct adl_serializer<Engine::Color> {
    template <class BasicJson>
    static void to_json(BasicJson& json, const Engine::Color& c) {
        json = BasicJson::array({c.r, c.g, c.b, c.a});
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, Engine::Color& c) {
        if (json.is_string()) {
            if (!Engine::Color::TryParseHex(json.template get<std::string>(), c))
                throw std::runtime_error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" +
                                         json.template get<std::string>() + "\"");
            return;
        }
        if (!json.is_array() || json.size() < 3 || json.size() > 4)
            throw std::runtime_error(std::string("expected [r, g, b, a] or \"#RRGGBB\", got ") + json.type_name());
        const char* what = "[r, g, b, a]";
        c = {Engine::MathJsonDetail::Number(json[0], what), Engine::MathJsonDetail::Number(json[1], what),
             Engine::MathJsonDetail::Number(json[2], what),
             json.size() == 4 ? Engine::MathJsonDetail::Number(json[3], what) : 1.0f};
    }
};

template <>
struct adl_serializer<Engine::Rect> {
    template <class BasicJson>
    static void to_json(BasicJson& json, const Engine::Rect& r) {
        json = BasicJson::array({r.x, r.y, r.width, r.height});
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, Engine::Rect& r) {
        if (!json.is_array() || json.size() != 4)
            throw std::runtime_error(std::string("expected [x, y, width, height], got ") + json.type_name());
        const char* what = "[x, y, width, height]";
        r = {Engine::MathJsonDetail::Number(json[0], what), Engine::MathJsonDetail::Number(json[1], what),
             Engine::MathJsonDetail::Number(json[2], what), Engine::MathJsonDetail::Number(json[3], what)};
    }
};

} // namespace nlohmann
