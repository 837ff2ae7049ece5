#pragma once
// The analytics SDK as the game uses it: record an event by name, with or without parameters,
// inside a session started with a configuration and a user id; stop; ask whether the player
// must consent under China's personal-information law (PIPL) and record the consents.
//
// On the desktop it is local and nothing leaves the machine. Each event recorded while a
// session runs becomes one JSON line {"time", "session", "user", "event", "params"} (in that
// order; "time" is the UTC instant, "params" an object, empty for an event without any)
// appended to "<persistent data folder>/analytics/events.jsonl". Lines wait in memory until
// Flush: at the end of the frame they were recorded in, and when the application pauses or
// quits (the service that owns the session calls Flush). Before a flush would take the file
// past MaxFileBytes the file is rotated: events.jsonl becomes events.1.jsonl, that one
// events.2.jsonl, and the oldest goes, so three files are kept; a line is never split between
// files, and a line cut off by a crash is dropped when the next flush finds it. Consent is
// never required; recorded consents are kept in "analytics/consents.json". Events recorded
// outside a session are dropped. Thread-safe.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/JsonLimits.h"

namespace Engine {

struct AnalyticsConfig {
    // Which project the events belong to; only written to the log by the local SDK.
    std::string projectName = "local";
};

class AnalyticsSdk {
public:
    static constexpr const char* FolderName = "analytics";
    static constexpr const char* FileName = "events.jsonl";
    static constexpr const char* ConsentsFileName = "consents.json";
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;
    // The current file and the rotated ones.
    static constexpr int KeptFiles = 3;

    struct RecordedEvent {
        std::string time;
        std::string session;
        std::string user;
        std::string event;
        // An object; empty when recorded without parameters.
        Json::Value params;
    };

    static AnalyticsSdk& Active();

    // Starts a session (a new session id) for the user; a running one is stopped first.
    void StartSession(const AnalyticsConfig& config, const std::string& userId);
    // Flushes and ends the running session, if any.
    void StopSession();
    bool SessionActive() const;
    std::string SessionId() const;
    std::string UserId() const;

    void RecordEvent(const std::string& name);
    // `params` must be an object (anything else is recorded as an empty one).
    void RecordEvent(const std::string& name, const Json::Value& params);

    bool IsPiplConsentRequired(const std::string& userId) const;
    // Consents by name ("data_use", "data_export"); kept in the consents file.
    void RecordConsent(const std::string& kind, bool granted);
    std::optional<bool> Consent(const std::string& kind) const;

    // Appends the waiting lines; false (logged) when the file could not be written.
    bool Flush();

    // Events recorded in a session since the last Reset, oldest first (for tests and tools).
    std::vector<RecordedEvent> Recorded() const;
    // Where the files go (the persistent data folder's "analytics" unless set).
    void SetFolder(std::optional<std::filesystem::path> folder);
    std::filesystem::path Folder() const;
    std::filesystem::path FilePath(int index = 0) const;

    // No session, nothing waiting or recorded, no consents, the default folder.
    void Reset();

private:
    void StopLocked();
    bool FlushLocked();
    void LoadConsentsLocked();
    std::filesystem::path FolderLocked() const;

    mutable std::mutex _mutex;
    bool _active = false;
    std::string _session;
    std::string _user;
    std::string _waiting;
    bool _flushQueued = false;
    std::vector<RecordedEvent> _recorded;
    std::map<std::string, bool> _consents;
    bool _consentsLoaded = false;
    std::optional<std::filesystem::path> _folder;
};

} // namespace Engine
