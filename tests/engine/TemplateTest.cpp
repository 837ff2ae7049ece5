// Templates and scenes as JSON trees: loading, references inside a tree, copies, reading
// fields back, and errors that name the file and the place inside it.
#include "engine/core/ComponentRegistry.h"
#include "tests/support/engine/TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/assets/AssetRelease.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;

namespace {

// Declared ahead because the types form a ring: Beacon holds a Ref<Aimer>, and Aimer holds a Route
// by value, whose first field is a Ref<Beacon>.
class Aimer;

class Mover : public SerializedComponent<Mover> {
public:
    // The tests expect 2.5, 9 and 4 from the data, so a _speed that was not read would show up as
    // this 1.
    float _speed = 1;
    std::vector<int> _lanes;
    std::string _label;
    // The listed names are the JSON keys as they stand, underscore included. A key outside the
    // list is an error: "_sped" gives "no field '_sped' in Mover".
    ENGINE_JSON_BASE(Mover, _speed, _lanes, _label)
};

class Beacon : public SerializedComponent<Beacon> {
public:
    float _glow = 0;
    // Points back at the Aimer whose route points here, so the pair cannot be wired by simply
    // building one component before the other.
    Ref<Aimer> _owner;
    ENGINE_JSON_BASE(Beacon, _glow, _owner)
};

// A plain record, not a component: it has no "type" entry and is read as part of the field that
// holds it, so an error inside it is placed at "_route/_first".
struct Route {
    Ref<Beacon> _first;
    int _hops = 0;
    ENGINE_JSON_BASE(Route, _first, _hops)
};

class Aimer : public SerializedComponent<Aimer> {
public:
    Ref<GameObject> _target;
    Ref<Mover> _mover;
    Ref<Transform> _pivot;
    std::vector<Ref<GameObject>> _waypoints;
    Route _route;
    AssetRef<Template> _egg;
    // A bare pointer uses the same {"ref": path} form as Ref<GameObject>, and a copy must repoint
    // it too.
    GameObject* _raw = nullptr;
    // awakes and targetSetInAwake are not listed, so they stay test state and do not appear in the
    // JSON that the read-back test compares as a whole.
    ENGINE_JSON_BASE(Aimer, _target, _mover, _pivot, _waypoints, _route, _egg, _raw)

    int awakes = 0;
    bool targetSetInAwake = false;
    // Notes the state of _target at the moment of the call. A check made after loading could not
    // tell a reference set before Awake from one set just after it.
    void Awake() override {
        ++awakes;
        targetSetInAwake = static_cast<bool>(_target);
    }
};

class Hoard : public SerializedComponent<Hoard> {
public:
    AssetRef<Template> _self;
    Ref<Beacon> _firstGlow;
    ENGINE_JSON_BASE(Hoard, _self, _firstGlow)
};

// No serialized fields at all.
class Marker : public ComponentImpl<Marker> {};

// The names that "type" can use in the data. One without such a line, like 'Flier' in the table
// below, is reported as an unknown component class.
ENGINE_COMPONENT(Mover);
ENGINE_COMPONENT(Beacon);
ENGINE_COMPONENT(Aimer);
ENGINE_COMPONENT(Hoard);
ENGINE_COMPONENT(Marker);

// The path is relative to root and leaves out root's own name, as in "Body/Head". The result is
// null when nothing matches, so a caller that follows it unchecked counts on the object being in
// the data file.
GameObject* At(const GameObject& root, std::string_view path) {
    Transform* t = root.transform()->Find(path);
    return t != nullptr ? t->gameObject() : nullptr;
}

// Every reference of a Dragon tree points at the right object of that same tree.
void ExpectWired(const GameObject& dragon) {
    GameObject* body = At(dragon, "Body");
    GameObject* head = At(dragon, "Body/Head");
    GameObject* tail = At(dragon, "Body/Tail");
    // A failed ASSERT returns from this helper only: the calling test is marked as failed but goes
    // on. The check has to come first because the lines below follow these pointers.
    ASSERT_TRUE(body && head && tail);
    const std::vector<Mover*> movers = dragon.GetComponents<Mover>();
    // The root carries two Movers and the aimer must hold the second. With a single Mover, a
    // loader that ignored the index in "#Mover[1]" would go unnoticed.
    ASSERT_EQ(movers.size(), 2u);
    Aimer* aimer = dragon.GetComponent<Aimer>();
    Beacon* beacon = head->GetComponent<Beacon>();
    ASSERT_TRUE(aimer && beacon);
    // The expected objects are looked up under the dragon passed in, so a reference that still
    // leads into the prototype or a sibling copy fails, although the object it finds there has the
    // same name.
    EXPECT_EQ(aimer->_target.Get(), head);
    EXPECT_EQ(aimer->_mover.Get(), movers[1]);
    EXPECT_EQ(aimer->_pivot.Get(), body->transform());
    ASSERT_EQ(aimer->_waypoints.size(), 2u);
    EXPECT_EQ(aimer->_waypoints[0].Get(), tail);
    // The empty path {"ref": ""} stands for the root of the tree, so this waypoint is the dragon
    // itself.
    EXPECT_EQ(aimer->_waypoints[1].Get(), &dragon);
    EXPECT_EQ(aimer->_route._first.Get(), beacon);
    EXPECT_EQ(aimer->_route._hops, 2);
    EXPECT_EQ(aimer->_raw, body);
    EXPECT_EQ(beacon->_owner.Get(), aimer);
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        // Several tests provoke errors on purpose. With stderr off they do not clutter the test
        // output, while the listener below still receives them.
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            // Lower levels are not recorded, so errors.empty() says nothing about warnings. The
            // LoadAll test adds its own listener for that reason.
            if (level >= LogLevel::Error) errors.push_back(text);
        });
        // Names such as "Prefabs/Dragon" are looked up below this folder and are written without
        // the .json ending.
        Resources::SetRoot(TestSupport::SourceDir() / "tests/engine/data");
    }
    void TearDown() override {
        // The caches outlive a single test, and the tests compare CachedCount() with exact
        // numbers, so what one test loaded has to be gone before the next one starts.
        Template::ClearCache();
        DataAsset::ClearCache();
        Runtime::Instance().Shutdown();
        Resources::SetRoot({});
        Resources::ClearCache();
        // The listener captured this fixture, which gtest destroys after TearDown, so it must not
        // stay registered any longer.
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }
    // Matches a whole message, not a part of one: file name, place and wording must all be right.
    bool Logged(std::string_view text) const {
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    }

    std::vector<std::string> errors;

private:
    int _logId = 0;
};

TEST_F(TemplateTest, LoadsNestedObjectsComponentsAndReferences) {
    auto dragon = Template::Load("Prefabs/Dragon");
    ASSERT_TRUE(dragon && dragon->root());
    const GameObject& root = *dragon->root();
    EXPECT_EQ(root.name(), "Dragon");
    // A prototype belongs to no scene. The copies made by Instantiate are the ones that do, and
    // the next test checks the opposite for them.
    EXPECT_TRUE(root.IsDetached());
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.layer(), 3);
    EXPECT_EQ(root.transform()->localPosition(), Vector3(1, 2, 3));
    // The angle gets a tolerance of 0.001 degrees. The float fields below hold values such as 2.5
    // and 9, which a float stores exactly, so they are compared with plain equality.
    EXPECT_NEAR(root.transform()->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(root.transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(At(root, "Shadow")->transform()->localPosition(), Vector3(0, -1, 0));
    EXPECT_FALSE(At(root, "Body/Tail")->activeSelf());

    // GetComponents keeps the order of the file, which the indexes here and in "#Mover[1]" rely
    // on.
    const std::vector<Mover*> movers = root.GetComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    EXPECT_EQ(movers[0]->_speed, 2.5f);
    EXPECT_EQ(movers[0]->_lanes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(movers[0]->_label, "walker");
    EXPECT_TRUE(movers[0]->enabled());
    EXPECT_EQ(movers[1]->_speed, 9.0f);
    EXPECT_FALSE(movers[1]->enabled());
    ExpectWired(root);

    // The asset reference is the cached template itself; the prototype never wakes up.
    Aimer* aimer = root.GetComponent<Aimer>();
    EXPECT_EQ(aimer->_egg.Get(), Template::Load("Prefabs/Egg").get());
    EXPECT_EQ(aimer->_egg->root()->name(), "Egg");
    EXPECT_EQ(aimer->awakes, 0);
    // Both are shared pointers, so equality means the same object and not merely an equal tree:
    // the second Load came from the cache.
    EXPECT_EQ(Template::Load("Prefabs/Dragon"), dragon);
    // Dragon was asked for and Egg came along through _egg. The repeated Load calls above added
    // nothing.
    EXPECT_EQ(Template::CachedCount(), 2u);
    // gtest evaluates the streamed part only when the check fails, that is when errors has an
    // entry, so front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TemplateTest, InstantiateKeepsFieldsAndRepointsReferencesIntoEachCopy) {
    GameObject* world = GameObject::Create("World");
    GameObject* a = Template::Instantiate("Prefabs/Dragon", world->transform());
    // A second copy is needed to show that references are separated between copies, not just
    // between a copy and the prototype.
    GameObject* b = Template::Instantiate("Prefabs/Dragon", world->transform());
    ASSERT_TRUE(a && b);
    const GameObject& prototype = *Template::Load("Prefabs/Dragon")->root();
    EXPECT_EQ(a->name(), "Dragon(Clone)");
    EXPECT_EQ(a->transform()->parent(), world->transform());
    EXPECT_FALSE(a->IsDetached());

    ExpectWired(*a);
    ExpectWired(*b);
    // Checked again after two copies were made, since repointing must change the copy's fields and
    // leave the prototype's own references alone.
    ExpectWired(prototype);
    Aimer* aimerA = a->GetComponent<Aimer>();
    Aimer* aimerB = b->GetComponent<Aimer>();
    EXPECT_NE(aimerA->_target.Get(), aimerB->_target.Get());
    EXPECT_NE(aimerA->_target.Get(), At(prototype, "Body/Head"));

    // Plain values and states are copied; assets stay shared.
    const std::vector<Mover*> movers = a->GetComponents<Mover>();
    EXPECT_EQ(movers[0]->_lanes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(movers[1]->_speed, 9.0f);
    EXPECT_FALSE(movers[1]->enabled());
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_FALSE(At(*a, "Body/Tail")->activeSelf());
    EXPECT_EQ(aimerA->_egg.Get(), prototype.GetComponent<Aimer>()->_egg.Get());

    // Copies wake up with their references already in place; the prototype does not.
    EXPECT_EQ(aimerA->awakes, 1);
    EXPECT_TRUE(aimerA->targetSetInAwake);
    EXPECT_EQ(prototype.GetComponent<Aimer>()->awakes, 0);

    // From here on a, aimerA and the pointers in movers are dangling. The other copy and the
    // prototype must still be fully wired, which would fail if they shared an object with the
    // destroyed tree.
    Object::DestroyImmediate(a);
    ExpectWired(*b);
    ExpectWired(prototype);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TemplateTest, FieldsReadBackAsJsonAndReadInAgain) {
    auto dragon = Template::Load("Prefabs/Dragon");
    ASSERT_TRUE(dragon && dragon->root());
    const GameObject& root = *dragon->root();
    const Aimer& aimer = *root.GetComponent<Aimer>();
    // References are written as paths from the prototype's root. An object is a path alone
    // ("Body"), a component adds its class after '#' ("Body/Head#Beacon"), and a component on the
    // root has an empty path part. The index appears where the class occurs more than once: the
    // second Mover is "#Mover[1]".
    const Json::Value written = Json::ToJson(aimer);
    EXPECT_EQ(written, Json::Value::parse(R"({
        "_target": {"ref": "Body/Head"}, "_mover": {"ref": "#Mover[1]"}, "_pivot": {"ref": "Body#Transform"},
        "_waypoints": [{"ref": "Body/Tail"}, {"ref": ""}],
        "_route": {"_first": {"ref": "Body/Head#Beacon"}, "_hops": 2},
        "_egg": {"asset": "Prefabs/Egg"}, "_raw": {"ref": "Body"}})"))
        << written.dump();
    // Only the listed fields are written. The component's class name and its enabled state belong
    // to the entry around "fields" and are not part of this result.
    EXPECT_EQ(ComponentRegistry::FieldsToJson(*root.GetComponent<Mover>()),
              Json::Value::parse(R"({"_speed": 2.5, "_lanes": [1, 2, 3], "_label": "walker"})"));
    EXPECT_EQ(ComponentRegistry::FieldsToJson(*At(root, "Body/Head")->GetComponent<Beacon>()),
              Json::Value::parse(R"({"_glow": 0.5, "_owner": {"ref": "#Aimer"}})"));

    // What was written reads back to the same targets.
    Json::Value file = *Resources::LoadJson("Prefabs/Dragon");
    // file is a copy of the parsed JSON, so this change does not reach the resource cache. Index 2
    // is the Aimer's entry, after the two Movers.
    file["components"][2]["fields"] = written;
    // FromJson returns the root object itself and not a Template. The second argument is the file
    // name that error messages begin with.
    auto rebuilt = Template::FromJson(file, "Prefabs/Rewritten.json");
    ASSERT_TRUE(rebuilt);
    ExpectWired(*rebuilt);

    // In a scene, a path starts with the scene root.
    GameObject* world = GameObject::Create("World");
    // The copy is named "Dragon(Clone)" and sits under World, so the target that reads "Body/Head"
    // in the prototype gets both names in front of it here.
    GameObject* copy = dragon->Instantiate(world->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(Json::ToJson(*copy->GetComponent<Aimer>())["_target"],
              Json::Value::parse(R"({"ref": "World/Dragon(Clone)/Body/Head"})"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TemplateTest, IncludedTemplatesAndSelfReferences) {
    auto nest = Template::Load("Prefabs/Nest");
    ASSERT_TRUE(nest && nest->root());
    const GameObject& root = *nest->root();
    Hoard* hoard = root.GetComponent<Hoard>();
    ASSERT_TRUE(hoard);
    // The handle points at the template whose loading is still under way when the field is read.
    // That works because a handle does not need the finished tree; an include does, which is why
    // Loop fails below.
    EXPECT_EQ(hoard->_self.Get(), nest.get());

    GameObject* first = At(root, "FirstEgg");
    GameObject* second = At(root, "Egg"); // an include without a name keeps the template's
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform()->localPosition(), Vector3(1, 0, 0));
    ASSERT_TRUE(first->GetComponent<Beacon>());
    EXPECT_EQ(first->GetComponent<Beacon>()->_glow, 1.0f);
    // The reference belongs to Nest but its target comes out of the included Egg, so it can be
    // resolved only once the include has been expanded.
    EXPECT_EQ(hoard->_firstGlow.Get(), first->GetComponent<Beacon>());
    ASSERT_TRUE(second->GetComponent<Mover>()); // added by the including entry
    EXPECT_EQ(second->GetComponent<Mover>()->_speed, 4.0f);

    // A template can copy itself through its own handle.
    GameObject* copy = hoard->_self->Instantiate(nullptr);
    ASSERT_TRUE(copy);
    // The reference into the included part is repointed as well: it leads to the egg of the new
    // copy, not to the one in the prototype.
    EXPECT_EQ(copy->GetComponent<Hoard>()->_firstGlow.Get(), At(*copy, "FirstEgg")->GetComponent<Beacon>());

    // Including itself can never finish.
    EXPECT_EQ(Template::Load("Prefabs/Loop"), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Prefabs/Loop.json: /children/0/children/0/template: template 'Prefabs/Loop' includes itself");
    EXPECT_EQ(Template::CachedCount(), 2u); // Nest and Egg; Loop is not kept
}

TEST_F(TemplateTest, ABrokenFileLeavesNothingBehind) {
    GameObject* world = GameObject::Create("World");
    // The bad field sits in the second child, so parts of the tree come before it. The checks
    // below make sure that none of them stay behind.
    EXPECT_EQ(Template::Instantiate("Prefabs/Broken", world->transform()), nullptr);
    EXPECT_TRUE(Logged("Prefabs/Broken.json: /children/1/components/0/fields/_speed: expected number, got string"));
    EXPECT_EQ(world->transform()->childCount(), 0);
    // The one root is World, so no half-built object was left at the top of the scene either.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
    // A failed load is not cached, not even as an empty entry.
    EXPECT_EQ(Template::CachedCount(), 0u);
    EXPECT_EQ(Template::LoadDetached("Prefabs/Broken"), nullptr);
    // A file that does not exist ends the same way as a broken one, with null.
    EXPECT_EQ(Template::Instantiate("Prefabs/NoSuchThing"), nullptr);
}

// One row of the table: a label for the failure output, the template text, and the expected
// message without the file name, which the test puts in front.
struct BadTemplate {
    const char* what;
    const char* json;
    const char* error;
};

// The places are slash-separated paths with list positions counted from 0: in
// "/children/2/components/0/fields/_speed" the third child's first component is meant. A wrong key
// or value is placed at itself, while a missing key is placed at the object that lacks it, as in
// "/components/0". The comparison is exact, so changing the wording of a message means changing
// its row.
const BadTemplate kBadTemplates[] = {
    {"missing class name", R"({"components": [{"fields": {"_speed": 1}}]})",
     "/components/0: missing \"type\" (the component's class name)"},
    {"unknown class", R"({"children": [{"name": "A"}, {"name": "B", "components": [{"type": "Flier"}]}]})",
     "/children/1/components/0/type: unknown component class 'Flier'"},
    {"class name not a string", R"({"components": [{"type": 7}]})", "/components/0/type: expected string, got number"},
    {"wrong field type", R"({"children": [{}, {}, {"components": [{"type": "Mover", "fields": {"_speed": "fast"}}]}]})",
     "/children/2/components/0/fields/_speed: expected number, got string"},
    {"bad list item", R"({"components": [{"type": "Mover", "fields": {"_lanes": [1, "two"]}}]})",
     "/components/0/fields/_lanes/1: expected integer, got string"},
    {"unknown field", R"({"components": [{"type": "Mover", "fields": {"_sped": 1}}]})",
     "/components/0/fields/_sped: no field '_sped' in Mover"},
    {"field on a class without fields", R"({"components": [{"type": "Marker", "fields": {"_x": 1}}]})",
     "/components/0/fields/_x: no field '_x' in Marker"},
    {"fields not an object", R"({"components": [{"type": "Mover", "fields": [1]}]})",
     "/components/0/fields: expected object, got array"},
    {"dangling reference", R"({"components": [{"type": "Aimer", "fields": {"_target": {"ref": "Body/Hed"}}}],
                               "children": [{"name": "Body", "children": [{"name": "Head"}]}]})",
     "/components/0/fields/_target: no object 'Body/Hed' in the template"},
    {"reference to the wrong class", R"({"components": [{"type": "Aimer", "fields": {"_mover": {"ref": "Body#Beacon"}}}],
                                         "children": [{"name": "Body", "components": [{"type": "Beacon"}]}]})",
     "/components/0/fields/_mover: 'Body#Beacon' is a Beacon, not a Mover"},
    {"reference to an object without one", R"({"components": [{"type": "Aimer", "fields": {"_mover": {"ref": "Body"}}}],
                                               "children": [{"name": "Body"}]})",
     "/components/0/fields/_mover: 'Body' has no Mover"},
    {"no such component", R"({"components": [{"type": "Aimer", "fields": {"_mover": {"ref": "#Mover[1]"}}},
                                             {"type": "Mover"}]})",
     "/components/0/fields/_mover: '#Mover[1]': no component 'Mover[1]' on that object"},
    {"component on an object field", R"({"components": [{"type": "Aimer", "fields": {"_target": {"ref": "#Aimer"}}}]})",
     "/components/0/fields/_target: '#Aimer' names a component; a GameObject reference takes the path alone"},
    {"reference written as text", R"({"components": [{"type": "Aimer", "fields": {"_target": "Body"}}]})",
     "/components/0/fields/_target: expected {\"ref\": \"path\"}, got string"},
    {"dangling reference in a nested record",
     R"({"components": [{"type": "Aimer", "fields": {"_route": {"_first": {"ref": "Nope"}}}}]})",
     "/components/0/fields/_route/_first: no object 'Nope' in the template"},
    {"dangling reference in a list",
     R"({"components": [{"type": "Aimer", "fields": {"_waypoints": [{"ref": ""}, {"ref": "Gone"}]}}]})",
     "/components/0/fields/_waypoints/1: no object 'Gone' in the template"},
    {"missing asset", R"({"components": [{"type": "Aimer", "fields": {"_egg": {"asset": "Prefabs/Missing"}}}]})",
     "/components/0/fields/_egg: asset 'Prefabs/Missing' could not be loaded"},
    {"unknown object key", R"({"chidren": []})",
     "/chidren: unknown key (an object has name, active, layer, tag, transform, components, children or template)"},
    {"unknown component key", R"({"components": [{"type": "Mover", "field": {}}]})",
     "/components/0/field: unknown key (a component has type, id, enabled or fields)"},
    {"bad position", R"({"transform": {"position": [1, "a"]}})", "/transform/position/1: expected number, got string"},
    {"short scale", R"({"transform": {"scale": [1]}})", "/transform/scale: expected [x, y] or [x, y, z], got [1]"},
    // Past the float range a number would load as infinity.
    {"position past the float range", R"({"transform": {"position": [1e39, 0]}})",
     "/transform/position/0: number 1e+39 is out of range for float"},
    {"rotation past the float range", R"({"transform": {"rotation": -1e39}})",
     "/transform/rotation: number -1e+39 is out of range for float"},
    {"scale past the float range", R"({"transform": {"scale": [1, 1, 3.5e38]}})",
     "/transform/scale/2: number 3.5e+38 is out of range for float"},
    {"field past the float range", R"({"components": [{"type": "Mover", "fields": {"_speed": 1e300}}]})",
     "/components/0/fields/_speed: number 1e+300 is out of range for float"},
    {"duplicate id", R"({"components": [{"type": "Mover", "id": "a"}, {"type": "Mover", "id": "a"}]})",
     "/components/1/id: duplicate id 'a' on this object"},
    {"layer out of range", R"({"layer": 40})", "/layer: expected an integer from 0 to 31, got 40"},
    {"active not a boolean", R"({"children": [{"active": "yes"}]})", "/children/0/active: expected boolean, got string"},
    {"children not a list", R"({"children": {"name": "A"}})", "/children: expected array, got object"},
    {"transform as a component", R"({"components": [{"type": "Transform"}]})",
     "/components/0/type: every object has a Transform; set it with \"transform\""},
    {"root including a template", R"({"template": "Prefabs/Egg"})",
     "/template: a template's root cannot include another template"},
};

TEST_F(TemplateTest, BadTemplatesNameTheFileAndThePlace) {
    for (const BadTemplate& bad : kBadTemplates) {
        SCOPED_TRACE(bad.what);
        // Without this, a row that logs nothing would be judged by the message of the row before
        // it.
        errors.clear();
        EXPECT_EQ(Template::FromJson(Json::Value::parse(bad.json), "Prefabs/Inline.json"), nullptr);
        // Calling back() on an empty vector is undefined, so this has to stop the test. The
        // mismatch check below only records a failure, and the remaining rows still run.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), std::string("Prefabs/Inline.json: ") + bad.error);
    }
    errors.clear();
    // When the document itself has the wrong type there is no place to give, so the message
    // follows the file name directly.
    EXPECT_EQ(Template::FromJson(Json::Value::array(), "Prefabs/Inline.json"), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Prefabs/Inline.json: expected object, got array");
}

TEST_F(TemplateTest, LoadAllTakesTheTemplatesOfAFolderAndQuietlySkipsOtherFiles) {
    // Prefabs/Mixed holds Perch.json and Roost.json beside Icon.png and Notes.txt.
    std::vector<std::string> logged;
    // Takes messages of every level, because skipping quietly also rules out warnings, which the
    // fixture's listener would drop.
    const int listener = Log::AddListener(
        [&logged](const std::string& text, const std::string&, LogLevel) { logged.push_back(text); });
    auto paths = [](const std::vector<std::shared_ptr<const Template>>& loaded) {
        std::vector<std::string> out;
        for (const auto& t : loaded) out.push_back(t->path());
        return out;
    };
    // The lists are compared in order, so Perch has to come before Roost. The paths carry no .json
    // ending.
    EXPECT_EQ(paths(Template::LoadAll("Prefabs/Mixed")),
              (std::vector<std::string>{"Prefabs/Mixed/Perch", "Prefabs/Mixed/Roost"}));
    // The filter gets the path and keeps a template when it returns true.
    const auto perches =
        Template::LoadAll("Prefabs/Mixed", [](std::string_view path) { return path.find("Perch") != std::string_view::npos; });
    ASSERT_EQ(perches.size(), 1u);
    ASSERT_NE(perches[0]->root(), nullptr);
    EXPECT_EQ(perches[0]->root()->name(), "Perch");
    EXPECT_NE(At(*perches[0]->root(), "Branch"), nullptr);
    // A folder that does not exist gives an empty list and, by the last check of this test, no
    // message.
    EXPECT_TRUE(Template::LoadAll("Prefabs/Nowhere").empty());
    Log::RemoveListener(listener);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

using SceneLoaderTest = TemplateTest;

// SceneLoaderTest is another name for the same fixture, so the data folder, the error list and the
// clean-up are the same as above.
TEST_F(SceneLoaderTest, ScenesBuildFromFilesWithReferencesAcrossRoots) {
    EXPECT_EQ(SceneLoader::RegisterAll(), 4);
    ASSERT_TRUE(SceneManager::IsRegistered("Meadow"));
    Scene scene = SceneManager::LoadScene("Meadow");
    ASSERT_TRUE(scene.isLoaded());
    // Roots come in the order of the scene file, and the indexes below depend on it.
    const std::vector<GameObject*> roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name(), "Camera");
    EXPECT_EQ(roots[0]->transform()->localPosition(), Vector3(0, 0, -10));
    GameObject* player = roots[2];
    EXPECT_EQ(player->name(), "Player");
    ExpectWired(*player);

    Aimer* field = roots[1]->GetComponent<Aimer>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->_target.Get(), roots[0]);
    // This Aimer sits on the second root and points into the third, which comes later in the file.
    // Its references can be resolved only after all the roots have been built.
    EXPECT_EQ(field->_raw, At(*player, "Body"));
    EXPECT_EQ(field->_mover.Get(), player->GetComponents<Mover>()[1]);
    // In a scene the path has to name the root, giving "Player#Mover[1]", where the prototype's
    // own root is written as plain "#Mover[1]".
    EXPECT_EQ(Json::ToJson(*field)["_mover"], Json::Value::parse(R"({"ref": "Player#Mover[1]"})"));
    // Hooks wait for the whole scene, references included.
    EXPECT_EQ(field->awakes, 1);
    EXPECT_TRUE(field->targetSetInAwake);
    EXPECT_EQ(player->GetComponent<Aimer>()->awakes, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoaderTest, ScenesAreNamedByTheirWholePath) {
    // Scenes/levels/A/Stage.json and Scenes/levels/B/Stage.json share their last segment.
    EXPECT_EQ(SceneLoader::RegisterAll(), 4);
    // Five names work although RegisterAll counted 4, because a scene answers to its path both
    // with and without the leading "Scenes/".
    for (const char* name : {"Meadow", "Scenes/Meadow", "levels/A/Stage", "Scenes/levels/A/Stage", "levels/B/Stage"})
        EXPECT_TRUE(SceneManager::IsRegistered(name)) << name;
    // The last segment alone would fit both Stage files, so it is not a name.
    EXPECT_FALSE(SceneManager::IsRegistered("Stage"));
    auto rootNames = [](Scene scene) {
        std::vector<std::string> names;
        for (GameObject* go : scene.GetRootGameObjects()) names.push_back(go->name());
        return names;
    };

    Scene a = SceneManager::LoadScene("levels/A/Stage");
    // Additive keeps the first scene loaded. The default mode used above and below replaces what
    // is there.
    Scene b = SceneManager::LoadScene("levels/B/Stage", LoadSceneMode::Additive);
    ASSERT_TRUE(a.isLoaded() && b.isLoaded());
    EXPECT_EQ(a.name(), "levels/A/Stage");
    EXPECT_EQ(rootNames(a), (std::vector<std::string>{"StageA", "Torch"}));
    EXPECT_EQ(rootNames(b), (std::vector<std::string>{"StageB"}));
    EXPECT_EQ(SceneManager::GetSceneByName("levels/B/Stage"), b);
    EXPECT_TRUE(SceneManager::UnloadScene("levels/A/Stage"));
    EXPECT_TRUE(b.isLoaded());

    // Loads the same file as before under its longer name, and the scene then carries the name it
    // was asked for by.
    Scene full = SceneManager::LoadScene("Scenes/levels/A/Stage");
    ASSERT_TRUE(full.isLoaded());
    EXPECT_EQ(full.name(), "Scenes/levels/A/Stage");
    EXPECT_EQ(rootNames(full), (std::vector<std::string>{"StageA", "Torch"}));
    EXPECT_FALSE(b.IsValid()) << "a single load replaces the other scene";

    // With one argument the name also serves as the path of the file. The name is already taken by
    // RegisterAll, and registering it again must leave it loadable.
    SceneLoader::Register("Scenes/levels/B/Stage");
    EXPECT_EQ(rootNames(SceneManager::LoadScene("Scenes/levels/B/Stage")), (std::vector<std::string>{"StageB"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoaderTest, ABrokenSceneLoadsEmpty) {
    SceneLoader::Register("BrokenMeadow", "Scenes/BrokenMeadow");
    Scene scene = SceneManager::LoadScene("BrokenMeadow");
    // Unlike a broken template, which gives null, a broken scene still gives a valid scene, but
    // one without a single root.
    ASSERT_TRUE(scene.IsValid());
    EXPECT_EQ(scene.rootCount(), 0);
    // Scene files list their roots under "objects", and the message ends with "in the scene" where
    // a template's says "in the template".
    EXPECT_TRUE(Logged("Scenes/BrokenMeadow.json: /objects/1/components/0/fields/_target: no object 'Nobody' in the scene"));
}

// A release drops what only the caches hold, at the end of the frame, and keeps what a caller or
// a kept prototype still holds; a second sweep frees what the first one let go.
TEST_F(TemplateTest, ReleasingUnusedAssetsFreesOnlyWhatNothingHoldsAtTheEndOfTheFrame) {
    auto dragon = Template::Load("Prefabs/Dragon");
    ASSERT_TRUE(dragon);
    // Holds the parsed file of the egg, separately from the Template built from it, so the two
    // caches can be followed apart from each other.
    const std::shared_ptr<const Json::Value> kept = Resources::LoadJsonShared("Prefabs/Egg");
    ASSERT_TRUE(kept);
    ASSERT_EQ(Template::CachedCount(), 2u) << "the dragon and the egg it refers to";

    // This only asks for the release. The work happens when Step runs the frame to its end, and
    // until then isDone() stays false.
    auto release = ReleaseUnusedAssets();
    EXPECT_FALSE(release->isDone());
    EXPECT_EQ(Template::CachedCount(), 2u) << "nothing goes before the end of the frame";
    Runtime::Instance().Step(16);
    ASSERT_TRUE(release->isDone());
    EXPECT_EQ(Template::CachedCount(), 2u) << "the held dragon's prototype still holds the egg";
    // The pointers are compared. Since kept is still alive, a file parsed anew would have to sit
    // at another address, so equality proves that the cache entry survived.
    EXPECT_EQ(Resources::LoadJsonShared("Prefabs/Egg"), kept);

    // This was the last holder outside the cache. The egg is held only by the _egg field of the
    // dragon's prototype, so it becomes free after the dragon has gone, within the same release.
    dragon.reset();
    release = ReleaseUnusedAssets();
    Runtime::Instance().Step(16);
    ASSERT_TRUE(release->isDone());
    EXPECT_EQ(Template::CachedCount(), 0u) << "the egg went with the dragon that held it";
    // The dragon and the egg make two; the check leaves room for other things freed along with
    // them.
    EXPECT_GE(release->released(), 2u);
    EXPECT_EQ(Resources::CachedCount(), 1u) << "of the parsed files only the one held is left";
    EXPECT_EQ(Resources::LoadJsonShared("Prefabs/Egg"), kept);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
