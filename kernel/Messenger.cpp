#include "kernel/Messenger.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Brasswick::Core {

std::map<std::string, Messenger::Entry, std::less<>>& Messenger::EventTable() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

std::vector<std::string>& Messenger::PermanentMessages() {
    static std::vector<std::string> permanent;
    return permanent;
}

Messenger::Entry& Messenger::OnListenerAdding(std::string_view eventType, const std::type_info& signature,
                                              SignatureNameFn name) {
    auto& table = EventTable();
    auto it = table.find(eventType);
    if (it == table.end())
        it = table.emplace(std::string(eventType), nullptr).first;
    const Entry& entry = it->second;
    if (entry && entry->Count() > 0 && entry->Signature() != signature) {
        throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                                std::string(eventType) + ". Current listeners have type " + entry->SignatureName() +
                                " and listener being added has type " + name());
    }
    // An entry emptied of handlers takes the new signature.
    if (entry && entry->Signature() != signature)
        it->second.reset();
    return it->second;
}

Messenger::ListenerListBase* Messenger::OnListenerRemoving(std::string_view eventType, const std::type_info& signature,
                                                           SignatureNameFn name) {
    auto& table = EventTable();
    auto it = table.find(eventType);
    if (it == table.end() || !it->second || it->second->Count() == 0)
        return nullptr;
    if (it->second->Signature() != signature) {
        throw ListenerException("Attempting to remove listener with inconsistent signature for event type " +
                                std::string(eventType) + ". Current listeners have type " +
                                it->second->SignatureName() + " and listener being removed has type " + name());
    }
    return it->second.get();
}

void Messenger::OnListenerRemoved(std::string_view eventType) {
    auto& table = EventTable();
    auto it = table.find(eventType);
    if (it != table.end() && (!it->second || it->second->Count() == 0))
        table.erase(it);
}

void Messenger::OnBroadcasting(std::string_view) {}

Messenger::BroadcastException Messenger::CreateBroadcastSignatureException(std::string_view eventType) {
    return BroadcastException("Broadcasting message \"" + std::string(eventType) +
                              "\" but listeners have a different signature than the broadcaster.");
}

bool Messenger::TryGetEntry(std::string_view eventType, ListenerListBase*& entry) {
    auto& table = EventTable();
    auto it = table.find(eventType);
    if (it == table.end())
        return false;
    entry = it->second.get();
    return true;
}

void Messenger::Broadcast(MessageConstants::eMessageConstant messageConstant) {
    Broadcast(MessageConstants::Name(messageConstant));
}

void Messenger::Cleanup() {
    auto& table = EventTable();
    const auto& permanent = PermanentMessages();
    std::vector<std::string> toRemove;
    for (const auto& [key, entry] : table) {
        if (std::find(permanent.begin(), permanent.end(), key) == permanent.end())
            toRemove.push_back(key);
    }
    for (const std::string& key : toRemove)
        table.erase(key);
}

void Messenger::MarkAsPermanent(std::string_view eventType) {
    PermanentMessages().emplace_back(eventType);
}

int Messenger::ListenerCount(std::string_view eventType) {
    ListenerListBase* entry = nullptr;
    if (!TryGetEntry(eventType, entry) || entry == nullptr)
        return 0;
    return static_cast<int>(entry->Count());
}

void Messenger::PrintEventTable() {
    Engine::Log::Info("\t\t\t=== MESSENGER PrintEventTable ===");
    for (const auto& [key, entry] : EventTable())
        Engine::Log::Info("\t\t\t" + key + "\t\t" + (entry ? entry->SignatureName() : std::string()));
    Engine::Log::Info("\n");
}

void Messenger::LogBroadcast(std::string_view eventType) {
    // The engine clock, so stepped runs log stepped times.
    const int64_t utcMs = Engine::Clock::UtcNowMs();
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    int hour = local.tm_hour % 12;
    if (hour == 0)
        hour = 12;
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%02d:%02d:%02d.%03d", hour, local.tm_min, local.tm_sec,
                  static_cast<int>(utcMs % 1000));
    Engine::Log::Info("MESSENGER " + std::string(stamp) + "\t\t\tBroadcasting \"" + std::string(eventType) + "\"");
}

} // namespace Brasswick::Core
