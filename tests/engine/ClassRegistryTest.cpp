/*
 * Checks how a registry that looks classes up by name and by type answers repeats, clashes and
 * lookups. A log listener collects the error lines, so the test compares the wording of each
 * refusal as well as the returned flag.
 */
#include "engine/core/Log.h"
#include "engine/core/NamedClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

struct Entry {
    std::string name;
    const std::type_info* type = nullptr;
};
struct Alpha {};
struct Beta {};

// A clash is refused with a logged error naming both classes; the first registration keeps
// its name, and registering the same class under the same name again is fine.
TEST(NamedClassRegistry, ClashesAreRefusedAndTheFirstClassKeepsItsName) {
    NamedClassRegistry<Entry> registry("Things", "THING_NAMED");
    std::vector<std::string> errors;
    // The callback holds `errors` by reference, so it has to be removed before that vector goes
    // out of scope.
    const int id = Log::AddListener([&](const std::string& text, const std::string&, LogLevel level) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    Log::SetStderrEnabled(false);

    EXPECT_TRUE(registry.Add({"Alpha", &typeid(Alpha)}));
    EXPECT_TRUE(registry.Add({"Alpha", &typeid(Alpha)}));
    // Same name, other class: this refusal becomes errors[0]. The next one, same class under
    // another name, becomes errors[1].
    EXPECT_FALSE(registry.Add({"Alpha", &typeid(Beta)}));
    EXPECT_FALSE(registry.Add({"AlphaAgain", &typeid(Alpha)}));

    Log::SetStderrEnabled(true);
    Log::RemoveListener(id);

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("Things: the name 'Alpha' is taken by ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("(use THING_NAMED)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("is already registered as 'Alpha', not also as 'AlphaAgain'"), std::string::npos)
        << errors[1];
    ASSERT_NE(registry.Find("Alpha"), nullptr);
    EXPECT_EQ(*registry.Find("Alpha")->type, typeid(Alpha));
    // A refused entry must leave nothing behind in the lookup by type.
    EXPECT_EQ(registry.FindByType(typeid(Beta)), nullptr);
    EXPECT_EQ(registry.Names(), std::vector<std::string>{"Alpha"});
}

} // namespace
