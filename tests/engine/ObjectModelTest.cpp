// Game objects, components, handles, transforms and cloning.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Checks the engine's object model and maths types through gtest. Small component classes at the
// top give the tests something to attach, clone, look up and destroy, each bringing out one
// behaviour such as a derived type, an uncopyable member or a handle to another object. The object
// tests share a fixture that starts a stepped clock, collects warnings in a list and shuts the
// runtime down afterwards, so objects do not leak from one test to the next. Work put off to the
// end of a frame shows only after the test steps the runtime. The maths tests need no fixture, and
// the one that creates objects sets up and shuts down the runtime itself.
class Health : public ComponentImpl<Health> {
public:
    int hitPoints = 10;
    std::vector<int> history;
    // Counts hook calls, so a test can tell a template (0) from a live clone (1) and would notice
    // a hook that ran twice.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

// Points at another object of its own template; a clone must point into the clone.
class Targeting : public ComponentImpl<Targeting> {
public:
    Ref<Health> target;
    Ref<GameObject> outside;
    // Both handles go through the map in the same way. The one whose object was cloned is
    // redirected, and the one whose object lies outside the cloned tree keeps its value, so the
    // component need not know which is which.
    void RemapReferences(const CloneMap& map) override { map.Remap(target); map.Remap(outside); }
};

// A game component that declares its fields and writes no copy code of its own.
class Rider : public ComponentImpl<Rider> {
public:
    Ref<Health> _mount;                 // a sibling
    Ref<GameObject> _saddle;            // a child
    std::vector<Ref<Transform>> _route; // the root, then something outside the tree
    // A raw pointer among the handles: it is in the declared field list too, and a clone is
    // expected to carry the same address.
    GameObject* _home = nullptr;        // outside the tree
    // This list is what lets cloning find the fields. A handle left out of it would not be covered
    // by the remapping that the clone test checks.
    ENGINE_JSON_BASE(Rider, _mount, _saddle, _route, _home)
};

// Inherits the field list without adding to it.
class Squire : public ComponentImpl<Squire, Rider> {};

// Being a Health as well, it turns up in lookups for either type, which the lookup test uses to
// tell exact matches from base-class matches.
class Shield : public ComponentImpl<Shield, Health> {
public:
    int strength = 1;
};

// Holds a unique_ptr, so it cannot be copied.
class Unique : public ComponentImpl<Unique> {
public:
    std::unique_ptr<int> value = std::make_unique<int>(1);
};

// A transform type of its own, as a UI rect transform would be.
class WideTransform : public ComponentImpl<WideTransform, Transform> {
public:
    // The cloning test changes this to 250 first, because a clone that was merely
    // default-constructed would also read 100.
    float width = 100;
};

// Removes its object from inside the hook, while the engine call that triggered the hook is still
// running. Whoever adds or clones this component must therefore expect null back.
class SelfDestructing : public ComponentImpl<SelfDestructing> {
public:
    void Awake() override { Object::DestroyImmediate(gameObject()); }
};

// Fixture for tests that touch live objects. Tests read the collected messages to prove that a
// refused operation was reported as well as ignored.
class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Log::SetStderrEnabled(false);
        // The callback captures this fixture, so it has to be removed before the fixture goes
        // away; the returned id is kept for that.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Warning) messages.push_back(text);
        });
    }
    void TearDown() override {
        // Shutdown runs while the listener is still attached and stderr is still off, so anything
        // logged during it lands in the list and not on the console.
        Runtime::Instance().Shutdown();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }
    std::vector<std::string> messages;

private:
    int _logId = 0;
};

// Destroys a parent and follows handles to the parent, its child, a component and a transform, to
// show that destruction reaches the whole subtree and that every one of these handles notices.
TEST_F(ObjectModelTest, HandlesReadNullOnceDestroyed) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<Health> childHealth = child->AddComponent<Health>();
    Ref<Transform> childTransform = child->transform();
    Ref<Health> neverSet;

    // Only marks the objects. The child counts as pending too, although just its parent was named.
    Object::Destroy(parent);
    EXPECT_TRUE(parentRef) << "deferred: still there until the end of the frame";
    EXPECT_TRUE(childRef->IsDestroyPending());
    // Finishes a frame, which is when the pending destruction is carried out; before this call the
    // handles still resolve.
    Runtime::Instance().Step(10);

    for (bool alive : {static_cast<bool>(parentRef), static_cast<bool>(childRef), static_cast<bool>(childHealth),
                       static_cast<bool>(childTransform)})
        EXPECT_FALSE(alive);
    EXPECT_EQ(childHealth.Get(), nullptr);
    // Both a destroyed handle and one that was never set read as null. IsDestroyed tells them
    // apart: true here, false for the handle on the next line.
    EXPECT_TRUE(childHealth.IsDestroyed());
    EXPECT_FALSE(neverSet.IsDestroyed());
    EXPECT_TRUE(childHealth == nullptr);
    // Member access through a dead handle throws instead of dereferencing null, so code that may
    // outlive its target should test the handle first.
    EXPECT_THROW((void)childHealth->hitPoints, MissingReferenceError);
}

// Immediate destruction takes effect without a frame step. The count of 1 that remains is the
// transform, which an object cannot lose this way.
TEST_F(ObjectModelTest, DestroyImmediateOfAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("Go");
    Ref<Health> health = go->AddComponent<Health>();
    Object::DestroyImmediate(health);
    EXPECT_FALSE(health);
    EXPECT_EQ(go->GetComponent<Health>(), nullptr);
    EXPECT_EQ(go->componentCount(), 1);

    Object::DestroyImmediate(go->transform());
    EXPECT_EQ(go->componentCount(), 1) << "a transform is refused";
    EXPECT_FALSE(messages.empty());
}

// The tree is Root with children A and B, and A1 under A. A1 carries a Shield, B carries a plain
// Health, and A is switched off so that A1 is inactive through its parent.
TEST_F(ObjectModelTest, ComponentLookupsWalkTheTree) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    Health* onB = b->AddComponent<Health>();
    Shield* onA1 = a1->AddComponent<Shield>();
    a->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Health>(), onB) << "inactive A1 is skipped";
    // Passing true includes inactive objects, so the search goes Root, A, A1 and stops at the
    // Shield there before it ever reaches B.
    EXPECT_EQ(root->GetComponentInChildren<Health>(true), onA1) << "depth first: A's subtree before B";
    EXPECT_EQ(root->GetComponentsInChildren<Health>(true), (std::vector<Health*>{onA1, onB}));
    EXPECT_EQ(root->GetComponentsInChildren<Health>().size(), 1u);
    // The upward search starts at the object itself, so A1 finds its own transform and not that of
    // A. It needs true because A1 is inactive.
    EXPECT_EQ(a1->GetComponentInParent<Transform>(true), a1->transform());
    EXPECT_EQ(onA1->GetComponentInParent<Shield>(true), onA1);
    // The match works in one direction only: B holds a Health, and a Health is not a Shield.
    EXPECT_EQ(b->GetComponent<Shield>(), nullptr);
    // Returns the existing component. The next line finds no Shield and adds one, which leaves B
    // with two components that match Health.
    EXPECT_EQ(b->GetOrAddComponent<Health>(), onB);
    EXPECT_NE(b->GetOrAddComponent<Shield>(), nullptr);
    EXPECT_EQ(b->GetComponents<Health>().size(), 2u) << "a Shield is a Health";

    // Two Shields exist by now, on A1 and on B. The one on A1 sits below an inactive parent, so
    // the default search sees only the one on B.
    EXPECT_EQ(GameObject::FindObjectOfType<Shield>(), b->GetComponent<Shield>());
    EXPECT_EQ(GameObject::FindObjectsOfType<Shield>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Shield>().size(), 1u);
}

// Looks up the chain Root, Panel, Button by bare name, partial path, rooted path and tag, then
// switches off the middle object to see which searches still work.
TEST_F(ObjectModelTest, FindByNameAndPathSeesOnlyActiveObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root->transform());
    GameObject* button = GameObject::Create("Button", panel->transform());
    button->SetTag("Player");

    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(GameObject::Find("Panel/Button"), button);
    // A leading slash ties the first name to a root object. Without it the path may start anywhere
    // in the tree, as the line above shows.
    EXPECT_EQ(GameObject::Find("/Root/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("/Panel/Button"), nullptr) << "Panel is not a root";
    EXPECT_EQ(GameObject::FindWithTag("Player"), button);
    EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform());
    EXPECT_EQ(root->transform()->Find("Panel/Missing"), nullptr);

    // Button itself stays switched on; it disappears from the global search because an ancestor is
    // off.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform()) << "Transform.Find sees inactive children";
}

// Builds a template with nested, inactive and disabled parts, clones it under a parent, and
// compares the two trees field by field.
TEST_F(ObjectModelTest, InstantiateCopiesTheTreeWithIndependentState) {
    // A detached object belongs to no scene and is held by the returned owner, so it lives as long
    // as this variable does.
    auto prefab = GameObject::CreateDetached("Enemy");
    Health* health = prefab->AddComponent<Health>();
    health->hitPoints = 42;
    health->history = {1, 2};
    GameObject* weapon = GameObject::Create("Weapon", prefab->transform());
    weapon->SetActive(false);
    weapon->transform()->SetLocalPosition({1, 2, 0});
    Health* weaponHealth = weapon->AddComponent<Health>();
    weaponHealth->SetEnabled(false);
    auto* targeting = prefab->AddComponent<Targeting>();
    // This handle points inside the template and the one set below points at a scene object, so a
    // clone has to treat the two differently.
    targeting->target = weaponHealth;
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    targeting->outside = elsewhere;
    EXPECT_EQ(health->awakes, 0) << "templates get no hooks";

    GameObject* parent = GameObject::Create("Parent");
    GameObject* copy = GameObject::Instantiate(*prefab, parent->transform());

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    Health* copyHealth = copy->GetComponent<Health>();
    ASSERT_NE(copyHealth, health);
    EXPECT_EQ(copyHealth->hitPoints, 42);
    EXPECT_EQ(copyHealth->history, (std::vector<int>{1, 2}));
    // Exactly one hook call: the count was copied as 0 from the template and then raised once when
    // the clone came alive.
    EXPECT_EQ(copyHealth->awakes, 1);
    // Changing the clone and then reading the template shows that the vector was copied and not
    // shared: the clone grows to three entries while the template stays at two.
    copyHealth->hitPoints = 1;
    copyHealth->history.push_back(3);
    EXPECT_EQ(health->hitPoints, 42);
    EXPECT_EQ(health->history.size(), 2u);

    // The weapon is inactive, so it is reached through its parent's transform; a search by
    // GameObject::Find would miss it.
    Transform* copyWeapon = copy->transform()->Find("Weapon");
    ASSERT_NE(copyWeapon, nullptr);
    EXPECT_EQ(copyWeapon->gameObject()->name(), "Weapon");
    EXPECT_FALSE(copyWeapon->gameObject()->activeSelf());
    EXPECT_EQ(copyWeapon->localPosition(), Vector3(1, 2, 0));
    EXPECT_FALSE(copyWeapon->GetComponent<Health>()->enabled());
    auto* copyTargeting = copy->GetComponent<Targeting>();
    EXPECT_EQ(copyTargeting->target.Get(), copyWeapon->GetComponent<Health>()) << "inner handles point into the copy";
    EXPECT_EQ(copyTargeting->outside.Get(), elsewhere) << "outer handles stay";

    // Cloning a component clones the whole object that holds it and hands back the matching
    // component of the copy, hence the object name checked below.
    Shield* shield = GameObject::Instantiate(*prefab->AddComponent<Shield>());
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->gameObject()->name(), "Enemy(Clone)");
    EXPECT_NE(shield->gameObject(), prefab.get());
}

// Puts a Rider on the root and a Squire on the child, so that declared fields are remapped for a
// component at either level and for a class that only inherits its field list.
TEST_F(ObjectModelTest, DeclaredHandlesOfEveryComponentPointIntoTheCopy) {
    auto prefab = GameObject::CreateDetached("Knight");
    Health* mount = prefab->AddComponent<Health>();
    GameObject* saddle = GameObject::Create("Saddle", prefab->transform());
    GameObject* stable = GameObject::Create("Stable");
    for (Rider* rider : std::vector<Rider*>{prefab->AddComponent<Rider>(), saddle->AddComponent<Squire>()}) {
        rider->_mount = mount;
        rider->_saddle = saddle;
        // One entry from inside the tree and one from outside, so a list of handles must be
        // remapped entry by entry and not as a whole.
        rider->_route = {prefab->transform(), stable->transform()};
        rider->_home = stable;
    }

    GameObject* copy = GameObject::Instantiate(*prefab);
    ASSERT_NE(copy, nullptr);
    GameObject* copySaddle = copy->transform()->Find("Saddle")->gameObject();
    // Asking for Squire here also proves that the child's component was cloned as its own type and
    // not cut down to Rider.
    for (Rider* rider : std::vector<Rider*>{copy->GetComponent<Rider>(), copySaddle->GetComponent<Squire>()}) {
        ASSERT_NE(rider, nullptr);
        SCOPED_TRACE(ObjectTypeName(*rider));
        EXPECT_EQ(rider->_mount.Get(), copy->GetComponent<Health>());
        EXPECT_EQ(rider->_saddle.Get(), copySaddle);
        ASSERT_EQ(rider->_route.size(), 2u);
        EXPECT_EQ(rider->_route[0].Get(), copy->transform());
        EXPECT_EQ(rider->_route[1].Get(), stable->transform()) << "outer handles stay";
        // The raw pointer names an object outside the tree, so it must come through unchanged.
        EXPECT_EQ(rider->_home, stable);
    }
    EXPECT_EQ(prefab->GetComponent<Rider>()->_mount.Get(), mount) << "the template keeps its own handles";
}

// One component that cannot be copied does not stop the clone: the object is still created,
// without that component, and a single warning is logged.
TEST_F(ObjectModelTest, ComponentsThatCannotBeCopiedAreLeftOutWithAWarning) {
    auto prefab = GameObject::CreateDetached("P");
    prefab->AddComponent<Unique>();
    GameObject* copy = GameObject::Instantiate(*prefab);
    EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot be copied"), std::string::npos);
}

// Both calls on the detached object are refused with one warning each, which makes the two
// messages counted at the end. The frame step in between shows that no deferred destruction was
// left waiting.
TEST_F(ObjectModelTest, DetachedObjectsCannotBeDestroyedOrReparentedIntoScenes) {
    auto prefab = GameObject::CreateDetached("P");
    GameObject* root = GameObject::Create("Root");
    Object::Destroy(prefab.get());
    prefab->transform()->SetParent(root->transform());
    Runtime::Instance().Step(10);
    EXPECT_FALSE(prefab->IsDestroyPending());
    EXPECT_EQ(root->transform()->childCount(), 0);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(ObjectModelTest, ADerivedTransformTakesThePlaceOfThePlainOne) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = GameObject::Create("Go", parent->transform());
    GameObject* child = GameObject::Create("Child", go->transform());
    go->transform()->SetLocalPosition({3, 4, 0});
    Ref<Transform> plain = go->transform();

    // Adding a transform type swaps out the existing transform. Parent, children and local
    // position move to the new one, while handles to the old one die, so a transform pointer
    // fetched before this call must not be used after it.
    WideTransform* wide = go->AddComponent<WideTransform>();

    ASSERT_NE(wide, nullptr);
    EXPECT_FALSE(plain);
    EXPECT_EQ(go->transform(), wide);
    EXPECT_EQ(go->GetComponent<Transform>(), wide);
    EXPECT_EQ(wide->parent(), parent->transform());
    EXPECT_EQ(child->transform()->parent(), wide);
    EXPECT_EQ(wide->localPosition(), Vector3(3, 4, 0));
    EXPECT_EQ(go->AddComponent<WideTransform>(), wide) << "a second one is the same one";

    wide->width = 250;
    GameObject* copy = GameObject::Instantiate(*go);
    // The cast checks the runtime type: the clone must get the wide transform itself and not a
    // plain one holding the same position.
    auto* copied = dynamic_cast<WideTransform*>(copy->transform());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->width, 250);
    EXPECT_EQ(copied->childCount(), 1);
}

TEST_F(ObjectModelTest, AHookMayDestroyItsOwnObject) {
    GameObject* go = GameObject::Create("Doomed");
    Ref<GameObject> ref = go;
    // The object is gone by the time the call returns, so the caller gets null instead of a
    // dangling component pointer.
    EXPECT_EQ(go->AddComponent<SelfDestructing>(), nullptr);
    EXPECT_FALSE(ref);

    auto prefab = GameObject::CreateDetached("P");
    // The hook does not run on a template, so the component stays in place here and goes off only
    // when a clone is made.
    prefab->AddComponent<SelfDestructing>();
    EXPECT_EQ(GameObject::Instantiate(*prefab), nullptr);
    // The half-made clone leaves nothing behind. The template is still alive at this point, so the
    // empty list also shows that detached objects are not listed.
    EXPECT_TRUE(GameObject::AllObjects().empty());
}

// One way of reparenting with the positions expected afterwards; the name becomes part of the test
// name.
struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vector3 expectedLocal;
    Vector3 expectedWorld;
};

class ReparentTest : public ObjectModelTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, SetParentKeepsWorldOrLocalPosition) {
    const ReparentCase& c = GetParam();
    GameObject* parent = GameObject::Create("Parent");
    // The parent sits at x = 10, is turned 90 degrees about z and is scaled by 2, so a mistake in
    // the offset, the rotation or the scale each gives a different wrong answer.
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* item = GameObject::Create("Item");
    item->transform()->SetPosition({10, 2, 0});

    item->transform()->SetParent(parent->transform(), c.worldPositionStays);

    EXPECT_EQ(item->transform()->localPosition(), c.expectedLocal) << item->transform()->localPosition().ToString();
    EXPECT_EQ(item->transform()->position(), c.expectedWorld) << item->transform()->position().ToString();
}

// World kept: the item is (0, 2, 0) away from the parent, which turned back by 90 degrees is (2,
// 0, 0) and divided by 2 is (1, 0, 0). Local kept: (10, 2, 0) doubled is (20, 4, 0), turned is
// (-4, 20, 0), and moved by 10 is (6, 20, 0).
INSTANTIATE_TEST_SUITE_P(ObjectModel, ReparentTest,
                         ::testing::Values(ReparentCase{"WorldStays", true, {1, 0, 0}, {10, 2, 0}},
                                           ReparentCase{"LocalStays", false, {10, 2, 0}, {6, 20, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectModelTest, SiblingOrderAndCycles) {
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> kids;
    for (const char* n : {"A", "B", "C"}) kids.push_back(GameObject::Create(n, root->transform()));
    // Reads the children afresh on each call and joins their names, so one string compare checks
    // the whole order.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < root->transform()->childCount(); ++i) s += root->transform()->GetChild(i)->name();
        return s;
    };
    kids[2]->transform()->SetAsFirstSibling();
    EXPECT_EQ(order(), "CAB");
    // The index is the final position: from CAB, C leaves the front and ends up at 1, which gives
    // ACB.
    kids[2]->transform()->SetSiblingIndex(1);
    EXPECT_EQ(order(), "ACB");
    kids[0]->transform()->SetAsLastSibling();
    EXPECT_EQ(order(), "CBA");
    EXPECT_EQ(kids[1]->transform()->GetSiblingIndex(), 1);
    // With three children the valid indices are 0 to 2; one past the end gives null.
    EXPECT_EQ(root->transform()->GetChild(3), nullptr);

    // Root would become a child of its own child. The call changes nothing: root stays without a
    // parent and A stays below it.
    root->transform()->SetParent(kids[0]->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr) << "a cycle is refused";
    EXPECT_TRUE(kids[0]->transform()->IsChildOf(root->transform()));
}

TEST_F(ObjectModelTest, DontDestroyOnLoadMovesTheRoot) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    // The call names the child, but a scene holds whole trees, so the root moves and takes the
    // child along.
    Object::DontDestroyOnLoad(child);
    EXPECT_EQ(root->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(child->scene(), root->scene());
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "the kept scene is not counted";
}

// ---- maths -------------------------------------------------------------------

struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 rotated;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

// The round trip compares rotations, not angles, because different angle triples can describe the
// same rotation, above all at a pitch of 90 degrees.
TEST_P(EulerTest, RotatesAndRoundTrips) {
    const EulerCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.euler);
    EXPECT_EQ(q * c.input, c.rotated) << (q * c.input).ToString();
    EXPECT_EQ(Quaternion::Euler(q.eulerAngles()), q) << q.eulerAngles().ToString();
}

// The case {90, 30, 0} fixes the order: x first turns (0, 0, 1) into (0, -1, 0), which the turn
// about y leaves alone, while y first would give about (0.5, -0.87, 0). The case with a zero input
// tests only the round trip.
INSTANTIATE_TEST_SUITE_P(Math, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                                           EulerCase{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           EulerCase{{30, 45, 60}, {0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{90, 30, 0}, {0, 0, 1}, {0, -1, 0}},
                                           EulerCase{{0, 0, -90}, {0, 1, 0}, {1, 0, 0}}));

TEST(Math, EulerAnglesAreWrappedAndCompose) {
    // Angles are read back without negative values, so -90 returns as 270.
    EXPECT_EQ(Quaternion::Euler(0, 0, -90).eulerAngles(), Vector3(0, 0, 270));
    const Quaternion a = Quaternion::Euler(0, 0, 30);
    EXPECT_EQ(a * a * a, Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(Quaternion::Inverse(a) * a, Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 90)), 90.0f, 1e-3f);
}

// Forward is +z; the up stays as close to the asked one as the forward allows.
TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // The list includes forwards that are not unit length and two that run along the up axis, one
    // each way, where the asked up gives no sideways direction.
    for (const Case& c : {Case{{0, 0, 1}, {0, 1, 0}}, Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, -5}, {0, 1, 0}},
                          Case{{1, 2, 3}, {0, 1, 0}}, Case{{0, 1, 0}, {0, 1, 0}}, Case{{0, -3, 0}, {0, 1, 0}},
                          Case{{1, 0, 0}, {0, 0, 1}}}) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.normalized();
        EXPECT_EQ(q * Vector3::forward(), f) << c.forward.ToString();
        const Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, f), 0.0f, 1e-5f) << c.forward.ToString();
        const Vector3 across = Vector3::Cross(c.up, f);
        // The cross product vanishes when forward is parallel to the asked up, as for (0, 1, 0)
        // and (0, -3, 0). No plane is defined then, so only the forward and the right angle are
        // checked.
        if (across.sqrMagnitude() > 1e-6f) {
            // Up lies in the plane of the forward and the asked up, on the asked up's side.
            EXPECT_NEAR(Vector3::Dot(up, across.normalized()), 0.0f, 1e-5f) << c.forward.ToString();
            EXPECT_GT(Vector3::Dot(up, c.up), 0.0f) << c.forward.ToString();
        }
    }
    // A zero forward has no direction to face and gives the identity rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0));
}

TEST(Math, TransformLookAtTurnsTowardsAWorldPoint) {
    Runtime::Instance().UseSteppedClock();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetEulerAngles({0, 0, 45});
    parent->transform()->SetPosition({1, 1, 1});
    GameObject* child = GameObject::Create("Child");
    // With false the child keeps its local values, so it takes on the parent's 45 degree roll,
    // which LookAt then has to cancel out.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 2});

    const Vector3 target{4, -2, 7};
    child->transform()->LookAt(target);
    EXPECT_EQ(child->transform()->forward(), (target - child->transform()->position()).normalized());
    // A level right axis means no roll about the view direction, even though the parent is rolled.
    EXPECT_NEAR(child->transform()->right().y, 0.0f, 1e-5f);

    // A target at the object's own place leaves the rotation alone.
    const Quaternion before = child->transform()->rotation();
    child->transform()->LookAt(child->transform()->position());
    EXPECT_EQ(child->transform()->rotation(), before);
    // The EXPECT checks do not leave the test early, so this cleanup runs even if one of them
    // failed.
    Runtime::Instance().Shutdown();
}

TEST(Math, ColorFromHex) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // The hash is optional, three digits are doubled (F00 reads as FF0000), and eight digits carry
    // alpha last. Five digits, a letter outside the hex range and empty text are rejected.
    for (const Case& c : {Case{"#FF8000", true, {1, 128 / 255.0f, 0, 1}}, Case{"00000080", true, {0, 0, 0, 128 / 255.0f}},
                          Case{"#F00", true, {1, 0, 0, 1}}, Case{"#12345", false, {}}, Case{"#GG0000", false, {}},
                          Case{"", false, {}}}) {
        Color parsed;
        EXPECT_EQ(Color::TryParseHex(c.text, parsed), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(parsed, c.color) << c.text;
        }
    }
    EXPECT_EQ(Color::FromHex(0x00FF00u), Color::green());
    // 0.5 * 255 is 127.5 and comes out as 80, which is 128, so channels are rounded and not cut
    // off at 7F.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(), "FF8000FF");
}

TEST(Math, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f) << "clamped";
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1, 0.25f), 1.0f) << "never overshoots";
    EXPECT_EQ(Mathf::MoveTowards(0, -1, 0.25f), -0.25f);
    // Zero counts as positive, so the result is never 0.
    EXPECT_EQ(Mathf::Sign(0), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // The value is far outside the int range, where a plain cast would be undefined behaviour; the
    // helper stops at the largest int.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2) << "to even";
    // Wraps into the range from 0 up to 3, so -1 becomes 2, whereas fmod would keep the sign and
    // give -1.
    EXPECT_EQ(Mathf::Repeat(-1, 3), 2.0f);
}

TEST(Math, VectorsAndRects) {
    EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {3, 4, 0}), 5.0f);
    EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
    // A zero vector has no length to divide by and stays zero instead of turning into NaN.
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 0.5f), Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 3), Vector2(0, 3));

    const Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.99f, 4.99f}));
    EXPECT_FALSE(r.Contains({10, 2})) << "max edge exclusive";
    // A corner at (10, 5) with size (-10, -5) covers the same area as the rectangle above, so
    // bounds must be sorted before comparing.
    EXPECT_TRUE(Rect(10, 5, -10, -5).Contains({5, 2})) << "negative size";
    EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
    // Rectangles that only share the edge at x = 10 do not overlap.
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
}

} // namespace
