#pragma once
// Shared pieces of the static-data, entity and tag tests: a recording
// framework logger, an engine-log capture, a user record that needs no
// storage, and a bus with the pooled events these services send.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/PriorityLogger.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/TicworkLog.h"
#include "idle/UserSavedData.h"

namespace StaticDataTestSupport {

class RecordingLogger : public Ticwork::NullLogger {
public:
    void LogWarning(std::string_view message) override { entries.push_back("Warning: " + std::string(message)); }
    void LogException(const std::exception& exception) override {
        entries.push_back("Exception: " + std::string(exception.what()));
    }
    size_t Count(std::string_view prefix) const {
        return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const std::string& entry) {
            return entry.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    std::vector<std::string> entries;
};

// Engine log lines at warning level and above, while it lives.
class EngineLogCapture {
public:
    EngineLogCapture() {
        Engine::Log::SetStderrEnabled(false);
        _id = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level != Engine::LogLevel::Log)
                lines.push_back(text);
        });
    }
    ~EngineLogCapture() {
        Engine::Log::RemoveListener(_id);
        Engine::Log::SetStderrEnabled(true);
    }
    EngineLogCapture(const EngineLogCapture&) = delete;
    EngineLogCapture& operator=(const EngineLogCapture&) = delete;

    bool Contains(std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    std::vector<std::string> lines;

private:
    int _id = 0;
};

// The user record's content id, kept in memory.
class MemoryUserSavedData : public Ticwork::IUserSavedData {
public:
    int64_t timeCreated() const override { return 0; }
    int64_t timeModified() const override { return 0; }
    void Load() override {}
    void Save() override {}
    void Delete() override {}
    void Reset() override { _contentId.clear(); }
    Engine::Json::Value WriteJson() const override { return Engine::Json::Value::object(); }
    Engine::Json::JsonResult ReadJson(const Engine::Json::Value&) override { return Engine::Json::JsonResult::Ok(); }
    bool isNew() const override { return false; }
    void SetIsNew(bool) override {}
    const std::string& contentId() const override { return _contentId; }
    void SetContentId(const std::string& contentId) override { _contentId = contentId; }

private:
    std::string _contentId;
};

// A bus whose pools know the events of the static-data store, the entity
// cache and the content clear.
struct Bus {
    Bus() {
        pools->AddEventToPool<Ticwork::StaticDataAddedEvent>();
        pools->AddEventToPool<Ticwork::EntityAddedEvent>();
        pools->AddEventToPool<Ticwork::EntityRemovedEvent>();
        pools->AddEventToPool<Ticwork::ClearContentPlayerEvent>(
            [user = userSavedData] { return std::make_shared<Ticwork::ClearContentPlayerEvent>(user); });
    }

    void ClearContent() {
        auto clear = events->Get<Ticwork::ClearContentPlayerEvent>();
        events->Dispatch(clear);
    }

    std::shared_ptr<MemoryUserSavedData> userSavedData = std::make_shared<MemoryUserSavedData>();
    std::shared_ptr<Ticwork::EventPools> pools = std::make_shared<Ticwork::EventPools>();
    std::shared_ptr<Ticwork::EventManager> events = std::make_shared<Ticwork::EventManager>(pools);
};

} // namespace StaticDataTestSupport
