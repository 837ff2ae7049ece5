/*
 * Tests four helpers: merging one dictionary into another, a list type, an awaiter for engine
 * operations, and the names and terms shown to the user. The merge and list tests use only local
 * values. The awaiter tests share the runtime singleton: the fixture sets a stepped clock and
 * registers a scene, each test starts loading it, and Step lets the load finish. The language
 * tests share the LocalizationManager singleton, which their fixture clears and fills before each
 * test and clears again afterwards.
 */
#include "localization/DictionaryExtensions.h"
#include "localization/GenericAsycOpAwaiter.h"
#include "localization/ObservableCollection.h"
#include "localization/ScriptLocalization.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/text/Bidi.h"
#include "engine/text/Localization.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;

namespace {

// ---- Merging dictionaries ----------------------------------------------------------

TEST(DictionaryExtensionsTest, AnActionWorksOnTheTargetsOwnValueObject) {
    // One key is in both maps and one in each map alone, which covers the three cases of a merge.
    std::map<std::string, std::shared_ptr<std::vector<int>>> target = {
        {"both", std::make_shared<std::vector<int>>(std::vector<int>{1})},
        {"target only", std::make_shared<std::vector<int>>(std::vector<int>{7})},
    };
    const std::map<std::string, std::shared_ptr<std::vector<int>>> source = {
        {"both", std::make_shared<std::vector<int>>(std::vector<int>{2, 3})},
        {"source only", std::make_shared<std::vector<int>>(std::vector<int>{4})},
    };
    // The addresses are taken before the merge, so the checks below can tell the same object from
    // an equal copy.
    const std::vector<int>* before = target["both"].get();
    const std::vector<int>* untouched = target["target only"].get();
    int calls = 0;
    // The callable returns nothing and edits the target's value through its reference: {1} with
    // {2, 3} appended becomes {1, 2, 3}.
    DictionaryExtensions::Merge(target, source, [&](std::shared_ptr<std::vector<int>>& mine,
                                                    const std::shared_ptr<std::vector<int>>& theirs) {
        ++calls;
        mine->insert(mine->end(), theirs->begin(), theirs->end());
    });
    // Only the shared key reaches the callable; the other two are kept or added without it.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(target.size(), 3u);
    EXPECT_EQ(target["both"].get(), before);
    EXPECT_EQ(*target["both"], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(target["target only"].get(), untouched);
    // Comparing shared pointers compares addresses, so the target now shares the source's vector
    // instead of owning a deep copy.
    EXPECT_EQ(target["source only"], source.at("source only"));
}

TEST(DictionaryExtensionsTest, AFunctionReplacesTheValueWithItsResult) {
    std::unordered_map<std::string, int> target = {{"a", 1}, {"b", 2}};
    // The source may be another kind of map than the target. For "b" the result is 2 * 100 + 10 =
    // 210; with the arguments swapped it would be 10 * 100 + 2 = 1002, so the value also proves
    // their order.
    DictionaryExtensions::Merge(target, std::map<std::string, int>{{"b", 10}, {"c", 5}},
                                [](const int& mine, const int& theirs) { return mine * 100 + theirs; });
    EXPECT_EQ(target, (std::unordered_map<std::string, int>{{"a", 1}, {"b", 210}, {"c", 5}}));

    // Empty source: nothing changes; empty target: a copy of the source.
    DictionaryExtensions::Merge(target, std::map<std::string, int>{}, [](int, int) { return 0; });
    EXPECT_EQ(target.size(), 3u);
    std::map<std::string, int> empty;
    // The function returns 0, so the values 1 and 2 surviving shows that it is not called for new
    // keys.
    DictionaryExtensions::Merge(empty, std::map<std::string, int>{{"x", 1}, {"y", 2}}, [](int, int) { return 0; });
    EXPECT_EQ(empty, (std::map<std::string, int>{{"x", 1}, {"y", 2}}));
}

TEST(DictionaryExtensionsTest, AFailingMergeKeepsWhatWasMergedAndPassesTheErrorOn) {
    std::map<int, int> target = {{2, 20}};
    // An ordered source makes the outcome exact: 1 is added, 2 is shared and throws, and 3 is
    // never reached. The target keeps the added 1 and its old 20, with no rollback.
    const std::map<int, int> source = {{1, 1}, {2, 2}, {3, 3}};
    EXPECT_THROW(DictionaryExtensions::Merge(target, source, [](int&, const int&) { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(target, (std::map<int, int>{{1, 1}, {2, 20}}));
}

TEST(ObservableCollectionTest, IsAnEmptyListToStartWith) {
    ObservableCollection<std::string> names;
    EXPECT_TRUE(names.empty());
    names.push_back("a");
    // The collection compares directly with a std::vector, so it can stand where a plain list is
    // expected.
    EXPECT_EQ(names, (std::vector<std::string>{"a"}));
}

// ---- Waiting for an engine operation -----------------------------------------------

class AsyncOpAwaiterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the stepped clock the tests decide when the engine advances, so they can look at an
        // operation both before and after it completes.
        Engine::Runtime::Instance().UseSteppedClock();
        // The scene is built in code under the name that the tests load.
        Engine::SceneManager::Register("AwaitedLevel", [](Engine::Scene scene) { scene.CreateGameObject("Root"); });
    }
    // The runtime outlives a single test, so it is shut down here to keep pending work from
    // reaching the next one.
    void TearDown() override { Engine::Runtime::Instance().Shutdown(); }
};

TEST_F(AsyncOpAwaiterTest, RunsTheContinuationOnceWhenTheOperationCompletes) {
    GenericAsycOpAwaiter awaiter(Engine::SceneManager::LoadSceneAsync("AwaitedLevel"));
    EXPECT_FALSE(awaiter.IsCompleted());
    int first = 0;
    int second = 0;
    awaiter.OnCompleted([&] { ++first; });
    awaiter.OnCompleted([&] { ++second; }); // replaces the first
    Engine::Runtime::Instance().Step(5);
    EXPECT_TRUE(awaiter.IsCompleted());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // More steps after completion must not run the continuation again.
    Engine::Runtime::Instance().Step(5);
    EXPECT_EQ(second, 1);
}

TEST_F(AsyncOpAwaiterTest, AnOperationDoneBeforeTheContinuationRunsItAtOnce) {
    // The operation is held in a variable so that two awaiters can share it, one made before it
    // completes and one after.
    const auto operation = Engine::SceneManager::LoadSceneAsync("AwaitedLevel");
    GenericAsycOpAwaiter before(operation);
    Engine::Runtime::Instance().Step(5);
    ASSERT_TRUE(operation->isDone());
    int ran = 0;
    // No Step follows, so the count can only rise if OnCompleted itself runs the continuation.
    before.OnCompleted([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    GenericAsycOpAwaiter after(operation);
    EXPECT_TRUE(after.IsCompleted());
    after.OnCompleted([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

TEST_F(AsyncOpAwaiterTest, ACoroutineWaitsForTheOperation) {
    bool resumed = false;
    GenericAsycOpAwaiter awaiter(Engine::SceneManager::LoadSceneAsync("AwaitedLevel"));
    // The coroutine uses the captures through the lambda object, so `body`, `awaiter` and
    // `resumed` must all outlive the task. Calling a temporary lambda here would leave the resumed
    // coroutine with dangling captures.
    auto body = [&]() -> Engine::Task<void> {
        co_await awaiter.Task();
        resumed = true;
    };
    Engine::Task<void> task = body();
    // The call returned without passing the co_await, since the load has not been stepped yet.
    EXPECT_FALSE(resumed);
    Engine::Runtime::Instance().Step(5);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(AsyncOpAwaiterTest, AnAwaiterGoneBeforeCompletionRunsNothing) {
    int ran = 0;
    {
        // The inner block destroys the awaiter while the load is still pending. The steps
        // afterwards give the operation time to complete, and its continuation must stay silent.
        GenericAsycOpAwaiter awaiter(Engine::SceneManager::LoadSceneAsync("AwaitedLevel"));
        awaiter.OnCompleted([&] { ++ran; });
    }
    Engine::Runtime::Instance().Step(5);
    EXPECT_EQ(ran, 0);
}

// ---- Showing accessor answers and language names -----------------------------------

class LanguageNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager is a singleton, so languages and terms left by other tests are dropped
        // first. If the load fails, the fatal assertion keeps the test body from running. TXT_YES
        // is left out of the terms, which the fallback test relies on.
        localization().Clear();
        // Two right-to-left languages, one of them not at index 1.
        ASSERT_TRUE(localization().LoadFromJsonText(R"({
          "languages": [{"code": "en", "name": "English"}, {"code": "fr", "name": "French"},
                        {"code": "ar", "name": "Arabic", "rightToLeft": true},
                        {"code": "he", "name": "Hebrew", "rightToLeft": true}],
          "terms": {"TXT_LANGUAGE_NAME": {"en": "English", "fr": "Français", "ar": "العربية", "he": ""},
                    "TXT_CANCEL": {"en": "Cancel"}}})",
                                                    "languages.json"));
    }
    void TearDown() override { localization().Clear(); }
    static Engine::LocalizationManager& localization() { return Engine::LocalizationManager::Instance(); }
};

TEST_F(LanguageNamesTest, EachRightToLeftNameIsFixedWhateverTheCurrentLanguage) {
    const std::string arabic = "العربية";
    // Makes sure that the fix changes this text; if it did not, the checks below would also pass
    // for a name returned unfixed.
    ASSERT_NE(Engine::Bidi::FixRightToLeft(arabic, true), arabic);
    // One current language of each direction, to show that the order depends on the language named
    // and not on the one in use. The trace tells which of them failed.
    for (const char* current : {"en", "ar"}) {
        SCOPED_TRACE(current);
        ASSERT_TRUE(localization().SetCurrentLanguage(current));
        EXPECT_EQ(ScriptLocalization::LanguageName("en"), "English");
        EXPECT_EQ(ScriptLocalization::LanguageName("fr"), "Français");
        EXPECT_EQ(ScriptLocalization::LanguageName("ar"), Engine::Bidi::FixRightToLeft(arabic, true));
        // No own name: the declared one, still in right-to-left order.
        EXPECT_EQ(ScriptLocalization::LanguageName("he"), Engine::Bidi::FixRightToLeft("Hebrew", true));
    }
    // A code that no language declares comes back as it is.
    EXPECT_EQ(ScriptLocalization::LanguageName("xx"), "xx");
}

TEST_F(LanguageNamesTest, ShownAccessorAnswersFallBackToTheKey) {
    EXPECT_EQ(ScriptLocalization::OrKey(ScriptLocalization::TXT_CANCEL(), ScriptTerms::TXT_CANCEL), "Cancel");
    // An accessor without a term answers nullopt, and that is what makes OrKey turn to the key.
    ASSERT_EQ(ScriptLocalization::TXT_YES(), std::nullopt);
    EXPECT_EQ(ScriptLocalization::OrKey(ScriptLocalization::TXT_YES(), ScriptTerms::TXT_YES), "TXT_YES");
    // An empty string still counts as an answer, so it is kept and not replaced by the key.
    EXPECT_EQ(ScriptLocalization::OrKey(std::string(), ScriptTerms::TXT_YES), "");
}

} // namespace
