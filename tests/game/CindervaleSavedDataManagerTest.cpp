// Saved ids per content and live event, and deleting an event's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/backend/CindervaleBackendClientService.h"
#include "game/main/CindervaleSavedDataManager.h"
#include "idle/DependencyContainer.h"
#include "kernel/KernelServicesTestSupport.h"

namespace {

using Ticwork::Cindervale::CindervaleSavedDataManager;
using Lines = std::vector<std::string>;

// An id takes a prefix only when its record is content specific. With content C and event E, X
// becomes C_E_X, and without the flag it stays X whatever the event is.
TEST(CindervaleSavedIdTest, ContentSpecificRecordsTakeTheContentAndEventPrefix) {
    struct Case {
        const char* eventId;
        bool contentSpecific;
        const char* savedId;
    };
    // The event id of two spaces counts as no event, so X becomes C_X and no blank segment ends up
    // in the key.
    for (const Case& c : {Case{"", true, "C_X"}, Case{"E", true, "C_E_X"}, Case{"", false, "X"},
                          Case{"E", false, "X"}, Case{"  ", true, "C_X"}}) {
        const std::string prefix = CindervaleSavedDataManager::GetSaveKeyPrefix("C", c.eventId);
        EXPECT_EQ(CindervaleSavedDataManager::SavedIdFor(prefix, "X", c.contentSpecific), c.savedId)
            << "event '" << c.eventId << "'";
    }
    // No prefix yet: the plain id.
    EXPECT_EQ(CindervaleSavedDataManager::SavedIdFor("", "X", true), "X");
}

TEST(CindervaleSavedIdTest, AnEventsKeysAreItsTwoIdsAndThoseStartingWithItsPrefix) {
    // C_E2_X shares the letters C_E but not the whole prefix C_E_, and X_C_E_Y holds the prefix in
    // its middle, so neither is picked. Matches keep their stored order and the two bare ids
    // follow at the end.
    const Lines stored = {"C", "E", "C_E_X", "C_E2_X", "X_C_E_Y", "C_X", "C_E_Y"};
    EXPECT_EQ(CindervaleSavedDataManager::KeysToClear(stored, "C", "E"), (Lines{"C_E_X", "C_E_Y", "C", "E"}));
}

TEST(CindervaleClearSavedDataTest, ClearingAnEventDeletesOnlyItsRecordsFromTheBackendCache) {
    KernelServicesTest::LogRecorder log;
    KernelServicesTest::SteppedRuntime runtime;
    auto backend = std::make_shared<Brasswick::Core::Backend::CindervaleBackendClientService>();
    for (const char* key : {"C", "E", "C_E_X", "C_E2_X", "C_X", "user_saved_data"})
        backend->UpdateUserData(key, "{}", false);
    auto manager = std::make_shared<CindervaleSavedDataManager>(std::make_shared<Ticwork::DependencyContainer>(),
                                                                backend);

    // The clear is a task, so the runtime has to be run until it completes. The limit turns a
    // clear that never ends into a failed assertion instead of a hang.
    Engine::Task<void> clear = manager->ClearSavedData("C", "E");
    Engine::Runtime::Instance().RunUntil([&] { return clear.IsCompleted(); }, 1000);
    ASSERT_TRUE(clear.IsCompletedSuccessfully());

    // Sorted so that the check does not depend on the order in which the cache lists its keys.
    Lines left = backend->UserDataKeys();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Lines{"C_E2_X", "C_X", "user_saved_data"}));
}

TEST(CindervaleClearSavedDataTest, WithoutBothIdsNothingIsDeleted) {
    KernelServicesTest::LogRecorder log;
    KernelServicesTest::SteppedRuntime runtime;
    auto backend = std::make_shared<Brasswick::Core::Backend::CindervaleBackendClientService>();
    // The one record sits under the bare content id, the key that a clear going ahead without an
    // event id would remove.
    backend->UpdateUserData("C", "{}", false);
    auto manager = std::make_shared<CindervaleSavedDataManager>(std::make_shared<Ticwork::DependencyContainer>(),
                                                                backend);
    Engine::Task<void> clear = manager->ClearSavedData("C", "");
    Engine::Runtime::Instance().RunUntil([&] { return clear.IsCompleted(); }, 1000);
    EXPECT_EQ(backend->UserDataKeys(), Lines{"C"});
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "Both a content id and an event id"));
}

} // namespace
