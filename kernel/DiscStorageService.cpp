#include "kernel/DiscStorageService.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/Secrets.h"

namespace Brasswick::Core {

namespace {

// The shortest text that reads back as the same number ("0.5", "1e+07").
std::string NumberText(double value, bool single) {
    char buffer[64];
    std::to_chars_result result = single
        ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
        : std::to_chars(buffer, buffer + sizeof buffer, value);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// Without surrounding blanks and a leading '+', which from_chars refuses.
std::string_view NumberPart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

// A whole text as a number; false for anything else (empty, trailing junk).
bool ParseNumber(std::string_view text, double& out) {
    text = NumberPart(text);
    if (text.empty())
        return false;
    std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseInteger(std::string_view text, int64_t& out) {
    text = NumberPart(text);
    if (text.empty())
        return false;
    std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

DiscStorageService::DiscStorageService() : _store(&Engine::Preferences::Default()) {}

DiscStorageService::DiscStorageService(Engine::Preferences& store) : _store(&store) {}

Engine::Task<void> DiscStorageService::Initialize() {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> DiscStorageService::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    (void)dependencyContainer;
    const std::string gamerId = _vantoraService ? _vantoraService->VantoraGamerID() : std::string();
    // The id is the player's login credential: the log masks it from here on.
    Engine::Secrets::Set("custom id", gamerId);
    Engine::Log::Info("[DiscStorageService] Platform user id: " + gamerId);
    return Engine::Task<void>::CompletedTask();
}

void DiscStorageService::ClearContent() {}

std::string DiscStorageService::PlayerPrefVantoraKey(ePlayerPref pref) const {
    std::string key(PlayerPrefName(pref));
    if (key.empty())
        key = std::to_string(static_cast<int32_t>(pref));
    if (_vantoraService) {
        const std::string gamerId = _vantoraService->VantoraGamerID();
        // Refused values are logged with their key, which holds the id.
        Engine::Secrets::Set("custom id", gamerId);
        key += gamerId;
    }
    return key;
}

void DiscStorageService::Refuse(ePlayerPref pref, std::string_view value) const {
    Engine::Log::Error("[DiscStorageService] Cannot store \"" + std::string(value) + "\" under " +
                       PlayerPrefVantoraKey(pref));
}

void DiscStorageService::StoreConvertedFloat(const std::string& key, double value) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Engine::Log::Error("[DiscStorageService] Cannot store " + NumberText(value, false) + " as a float under " + key);
        return;
    }
    _store->SetFloat(key, static_cast<float>(value));
}

void DiscStorageService::StoreConvertedInteger(const std::string& key, double value) {
    // Half to even, as a conversion to a 32-bit integer rounds.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < -2147483648.0 || rounded > 2147483647.0) {
        Engine::Log::Error("[DiscStorageService] Cannot store " + NumberText(value, false) + " as an integer under " + key);
        return;
    }
    _store->SetInt(key, static_cast<int32_t>(rounded));
}

void DiscStorageService::StoreInteger(ePlayerPref pref, int64_t value) {
    const std::string key = PlayerPrefVantoraKey(pref);
    switch (PlayerPrefKind(pref)) {
    case ePlayerPrefKind::Text:
        _store->SetString(key, std::to_string(value));
        return;
    case ePlayerPrefKind::Float:
        _store->SetFloat(key, static_cast<float>(value));
        return;
    case ePlayerPrefKind::Integer:
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            Refuse(pref, std::to_string(value));
            return;
        }
        _store->SetInt(key, static_cast<int32_t>(value));
        return;
    case ePlayerPrefKind::Unknown:
        break;
    }
    Refuse(pref, std::to_string(value));
}

void DiscStorageService::StoreFloat(ePlayerPref pref, double value, int significantDigits) {
    const std::string key = PlayerPrefVantoraKey(pref);
    const bool single = significantDigits <= 7;
    switch (PlayerPrefKind(pref)) {
    case ePlayerPrefKind::Text:
        _store->SetString(key, NumberText(value, single));
        return;
    case ePlayerPrefKind::Float: {
        if (!std::isfinite(value)) {
            Refuse(pref, NumberText(value, single));
            return;
        }
        // Through a decimal number: the value rounded to its significant digits first.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", significantDigits, value);
        StoreConvertedFloat(key, std::strtod(buffer, nullptr));
        return;
    }
    case ePlayerPrefKind::Integer:
        StoreConvertedInteger(key, value);
        return;
    case ePlayerPrefKind::Unknown:
        break;
    }
    Refuse(pref, NumberText(value, single));
}

void DiscStorageService::StoreText(ePlayerPref pref, std::string_view value) {
    const std::string key = PlayerPrefVantoraKey(pref);
    double number = 0;
    switch (PlayerPrefKind(pref)) {
    case ePlayerPrefKind::Text:
        _store->SetString(key, value);
        return;
    case ePlayerPrefKind::Float:
        if (ParseNumber(value, number)) {
            StoreConvertedFloat(key, number);
            return;
        }
        break;
    case ePlayerPrefKind::Integer: {
        // Integer text only: "2.5" is not an integer.
        int64_t whole = 0;
        if (ParseInteger(value, whole)) {
            StoreInteger(pref, whole);
            return;
        }
        break;
    }
    case ePlayerPrefKind::Unknown:
        break;
    }
    Refuse(pref, value);
}

void DiscStorageService::SetInt(ePlayerPref pref, int32_t value) {
    _store->SetInt(PlayerPrefVantoraKey(pref), value);
}

std::string DiscStorageService::GetStringValue(ePlayerPref pref) const {
    if (PlayerPrefKind(pref) != ePlayerPrefKind::Text)
        return {};
    return _store->GetString(PlayerPrefVantoraKey(pref), "");
}

float DiscStorageService::GetFloatValue(ePlayerPref pref) const {
    if (PlayerPrefKind(pref) != ePlayerPrefKind::Float)
        return 0.0f;
    return _store->GetFloat(PlayerPrefVantoraKey(pref), 0.0f);
}

int32_t DiscStorageService::GetIntValue(ePlayerPref pref) const {
    if (PlayerPrefKind(pref) != ePlayerPrefKind::Integer)
        return 0;
    return _store->GetInt(PlayerPrefVantoraKey(pref), 0);
}

void DiscStorageService::ResetData() {
    SetValue(ePlayerPref::TotalScore, 0);
    SetValue(ePlayerPref::UserData, std::string());
    SetValue(ePlayerPref::TutorialState, std::string());
    SetValue(ePlayerPref::TotalCollectables, 0);
    SetValue(ePlayerPref::MaxLevel, 0);
    SetValue(ePlayerPref::MusicVolume, 0.0f);
    SetValue(ePlayerPref::SFXVolume, 0.0f);
    SetValue(ePlayerPref::MuteMusic, 0);
    SetValue(ePlayerPref::MuteSFX, 0);
    SetValue(ePlayerPref::DisableNotifications, 0);
}

} // namespace Brasswick::Core
