/*
 * Exercises object pooling through ObjectPoolService: templates kept outside the scene go in,
 * instances come out, and the tests watch what a return, a reuse, a delay or a real destruction
 * does to them. The fixture puts a fresh service on a container object, and the HookRecorder on
 * the templates counts callbacks, so a parked instance can be told from a destroyed one. Pools are
 * looked up by template pointer, so a template has to outlive the calls that use it. Tests advance
 * frames with runtime.Step, in milliseconds; returning an instance to its pool needs no frame,
 * while ordinary destruction is checked after one.
 */
#include "kernel/BWObjectPool.h"
#include "kernel/BWPoolableObject.h"
#include "kernel/BWPoolableReference.h"
#include "kernel/IPoolableMessages.h"
#include "kernel/ObjectPoolService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include "KernelServicesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KernelServicesTest {

// Counts every hook the engine or the pool runs on it.
class HookRecorder : public Engine::ComponentImpl<HookRecorder, Brasswick::Core::BaseBehaviour>,
                     public Brasswick::Core::IPoolableMessages {
public:
    // The counters belong to one component and are not reset when its instance goes back to the
    // pool, so they add up over several hand-outs of the same object.
    int awake = 0, firstFrame = 0, teardown = 0, instanceAwake = 0, activated = 0, deactivated = 0, instanceDestroy = 0;

    void Awake() override { ++awake; }
    void OnFirstFrame() override { ++firstFrame; }
    void OnTeardown() override { ++teardown; }
    void OnPoolableInstanceAwake() override { ++instanceAwake; }
    void OnPoolableObjectActivated() override { ++activated; }
    void OnPoolableObjectDeactivated() override { ++deactivated; }
    void OnPoolableInstanceDestroy() override { ++instanceDestroy; }
};
ENGINE_CLASS(HookRecorder, Brasswick::Core::BaseBehaviour, Brasswick::Core::IPoolableMessages);

namespace {

using namespace Brasswick::Core;
using Engine::GameObject;
using Engine::LogLevel;
using Engine::Vector3;

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* container = GameObject::Create("Container");
        pools = container->AddComponent<ObjectPoolService>();
    }

    // A template outside the scene, as archives and resources hold them.
    std::unique_ptr<GameObject> MakeTemplate(const std::string& name, bool poolable = true, int maxPoolSize = 10) {
        // Position and scale differ from the engine defaults on purpose: a test can then see
        // whether an instance took the template's place (1, 2, 3) or was put at zero, and whether
        // the scale survives reuse.
        auto made = GameObject::CreateDetached(name);
        made->transform()->SetLocalPosition(Vector3(1, 2, 3));
        made->transform()->SetLocalScale(Vector3(2, 2, 2));
        made->AddComponent<HookRecorder>();
        // Without the marker the service treats the template as an ordinary object, and
        // maxPoolSize has no effect.
        if (poolable)
            made->AddComponent<BWPoolableObject>()->maxPoolSize = maxPoolSize;
        return made;
    }
    // Answers null when the marker is missing, which the full-pool test relies on to see that it
    // was removed.
    static BWPoolableObject* Poolable(GameObject* object) { return object->GetComponent<BWPoolableObject>(); }
    static HookRecorder* Hooks(GameObject* object) { return object->GetComponent<HookRecorder>(); }

    // Declared before the log recorder, so it is constructed first and destroyed last. Each test
    // gets its own fixture object and with it a new runtime.
    SteppedRuntime runtime;
    LogRecorder log;
    // Belongs to the container object, not to the fixture. Once a test destroys that object, this
    // pointer must not be used again.
    ObjectPoolService* pools = nullptr;
};

TEST_F(ObjectPoolTest, TheServiceIsTheSingleInstance) {
    EXPECT_EQ(ObjectPoolService::instance(), pools);
}

TEST_F(ObjectPoolTest, PooledInstancesGetSerialsAndStartAtTheTemplatesPlace) {
    auto spark = MakeTemplate("Spark");
    GameObject* first = pools->Instantiate(spark.get());
    GameObject* second = pools->Instantiate(spark.get());

    EXPECT_EQ(Poolable(first)->GetSerialNumber(), 1);
    EXPECT_EQ(Poolable(second)->GetSerialNumber(), 2);
    EXPECT_EQ(Poolable(first)->GetUsageCount(), 1);
    EXPECT_TRUE(Poolable(first)->CreatedWithPoolController());
    // No position was passed, so the template's own applies.
    EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(Hooks(first)->instanceAwake, 1);
    EXPECT_EQ(pools->GetPool(spark.get())->GetObjectCount(), 2);
}

TEST_F(ObjectPoolTest, AReturnedInstanceIsHandedOutAgainWithItsHooksRerun) {
    auto spark = MakeTemplate("Spark");
    GameObject* taken = pools->Instantiate(spark.get());
    // OnFirstFrame needs a frame to run; without this step the firstFrame check below would stop
    // the test.
    runtime.Step(16);
    HookRecorder* hooks = Hooks(taken);
    ASSERT_EQ(hooks->awake, 1);
    ASSERT_EQ(hooks->firstFrame, 1);
    // The reference is bound to the current hand-out. The component still exists after the return,
    // as its counters are read below, so the null answer there comes from the pool state and not
    // from a dead object.
    BWPoolableReference<HookRecorder> reference(hooks);
    ASSERT_EQ(reference.Get(), hooks);

    pools->Destroy(taken);

    // No frame is stepped after Destroy: deactivation, teardown and the move under the holder have
    // to be finished when the call returns.
    EXPECT_FALSE(taken->activeSelf());
    EXPECT_TRUE(Poolable(taken)->IsDeactivated());
    EXPECT_EQ(hooks->teardown, 1);
    EXPECT_EQ(reference.Get(), nullptr);
    std::shared_ptr<BWObjectPool> pool = pools->GetPool(spark.get());
    EXPECT_EQ(taken->transform()->parent(), pool->Holder()->transform());

    GameObject* again = pools->Instantiate(spark.get(), Vector3(7, 0, 0), Engine::Quaternion::identity());

    EXPECT_EQ(again, taken);
    // Usage counts hand-outs and goes from 1 to 2, while the serial number identifies the instance
    // and stays 1.
    EXPECT_EQ(Poolable(again)->GetUsageCount(), 2);
    EXPECT_EQ(Poolable(again)->GetSerialNumber(), 1);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->parent(), nullptr);
    EXPECT_EQ(again->transform()->position(), Vector3(7, 0, 0));
    // The passed position replaces the template's, but the scale still has to be the template's.
    EXPECT_EQ(again->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(hooks->awake, 2);
    // No frame has passed since the second Instantiate, so this second OnFirstFrame has to be run
    // by the hand-out itself.
    EXPECT_EQ(hooks->firstFrame, 2);
    // This hook goes with the creation of the instance, not with a hand-out, so reuse leaves it at
    // 1.
    EXPECT_EQ(hooks->instanceAwake, 1);
    // Taken again is not the object the reference was made for.
    EXPECT_EQ(reference.Get(), nullptr);
    EXPECT_EQ(pool->GetObjectCount(), 1);
}

// One combination of the two message switches on a template; the name becomes the suffix of the
// generated test.
struct MessageCase {
    const char* name;
    bool lifecycle;
    bool activateDeactivate;
};

// Inherits the pool fixture and adds the parameter, so the same take, return and take cycle runs
// under each combination of switches.
class PoolMessageTest : public ObjectPoolTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(PoolMessageTest, TheTemplatesSettingsChooseTheMessages) {
    auto spark = MakeTemplate("Spark");
    // Both switches are set on the template before its first hand-out, so the pool never works
    // with other values.
    Poolable(spark.get())->sendLifecycleMessages = GetParam().lifecycle;
    Poolable(spark.get())->sendPoolableActivateDeactivateMessages = GetParam().activateDeactivate;
    GameObject* taken = pools->Instantiate(spark.get());
    runtime.Step(16);
    HookRecorder* hooks = Hooks(taken);

    pools->Destroy(taken);
    // The second hand-out gives back the same instance, which is why the counters of the first one
    // are read afterwards.
    pools->Instantiate(spark.get());

    const int lifecycle = GetParam().lifecycle ? 1 : 0;
    const int activation = GetParam().activateDeactivate ? 1 : 0;
    EXPECT_EQ(hooks->teardown, lifecycle);
    // The 1 is the engine's own run for the new object; a lifecycle message on reuse adds another.
    // With "Defaults" (true, false) this gives teardown 1, awake 2 and firstFrame 2, and with
    // "None" 0, 1 and 1.
    EXPECT_EQ(hooks->awake, 1 + lifecycle);
    EXPECT_EQ(hooks->firstFrame, 1 + lifecycle);
    EXPECT_EQ(hooks->deactivated, activation);
    // Two hand-outs are expected to give one activation, not two: the count matches the single
    // return between them.
    EXPECT_EQ(hooks->activated, activation);
    EXPECT_EQ(hooks->instanceDestroy, 0);
}

// GoogleTest accepts only unique names made of letters, digits and underscores here, so a new case
// must not have spaces or punctuation in its name.
INSTANTIATE_TEST_SUITE_P(Settings, PoolMessageTest,
                         ::testing::Values(MessageCase{"Defaults", true, false}, MessageCase{"None", false, false},
                                           MessageCase{"Both", true, true}, MessageCase{"OnlyActivation", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectPoolTest, AFullPoolGivesAnUnpooledInstanceThatIsReallyDestroyed) {
    auto spark = MakeTemplate("Spark", true, 10);
    std::vector<GameObject*> inUse;
    // None of the ten is returned, so the pool is at its limit with nothing parked when the
    // eleventh is asked for.
    for (int i = 0; i < 10; ++i)
        inUse.push_back(pools->Instantiate(spark.get()));

    GameObject* eleventh = pools->Instantiate(spark.get());

    ASSERT_NE(eleventh, nullptr);
    // The fallback instance is placed at zero with no rotation, not at the template's (1, 2, 3).
    EXPECT_EQ(eleventh->transform()->position(), Vector3::zero());
    EXPECT_EQ(eleventh->transform()->rotation(), Engine::Quaternion::identity());
    // The eleventh neither counts towards the pool nor uses up a serial number; both stay at 10.
    EXPECT_EQ(pools->GetPool(spark.get())->GetObjectCount(), 10);
    EXPECT_EQ(pools->GlobalSerialNumber(), 10);
    runtime.Step(16);
    // Its poolable marker is gone: an ordinary object from then on.
    EXPECT_EQ(Poolable(eleventh), nullptr);
    // Losing the marker must not be reported to the object as the end of a pooled instance.
    EXPECT_EQ(Hooks(eleventh)->instanceDestroy, 0);

    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Engine::Ref<GameObject> ref(eleventh);
    pools->Destroy(eleventh);
    runtime.Step(16);
    EXPECT_FALSE(ref);
    // With its marker gone the object takes the path for ordinary objects, so the warning for
    // stray poolable ones must not appear.
    EXPECT_FALSE(log.Has(LogLevel::Warning, "not created with ObjectPoolController"));
}

TEST_F(ObjectPoolTest, PooledChildrenGoBackToTheirOwnPoolsFirst) {
    auto parentTemplate = MakeTemplate("Parent");
    auto childTemplate = MakeTemplate("Child");
    GameObject* parent = pools->Instantiate(parentTemplate.get());
    GameObject* child = pools->Instantiate(childTemplate.get());
    GameObject* plainChild = GameObject::Create("Plain", parent->transform());
    plainChild->AddComponent<HookRecorder>();
    // Puts an instance of one pool under an instance of another, so returning the parent has to
    // deal with a child it does not own.
    child->transform()->SetParent(parent->transform());

    pools->Destroy(parent);

    std::shared_ptr<BWObjectPool> childPool = pools->GetPool(childTemplate.get());
    EXPECT_TRUE(Poolable(child)->IsDeactivated());
    EXPECT_EQ(child->transform()->parent(), childPool->Holder()->transform());
    EXPECT_NE(child->transform()->parent(), parent->transform());
    // A plain child stays with its parent and hears the parent's messages.
    EXPECT_EQ(plainChild->transform()->parent(), parent->transform());
    // One teardown for each child: the plain one hears the parent's, and the pooled one gets its
    // own on return and must not be sent the parent's as well.
    EXPECT_EQ(Hooks(plainChild)->teardown, 1);
    EXPECT_EQ(Hooks(child)->teardown, 1);
    // The child can be handed out again at once, which shows it was really parked in its own pool.
    EXPECT_EQ(pools->Instantiate(childTemplate.get()), child);
}

TEST_F(ObjectPoolTest, TheHolderIsMadeOnFirstUseAndReused) {
    auto spark = MakeTemplate("Spark");
    GameObject* a = pools->Instantiate(spark.get());
    GameObject* b = pools->Instantiate(spark.get());
    GameObject* holder = pools->GetPool(spark.get())->Holder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "POOL:Spark");
    // An inactive holder keeps whatever is parked below it inactive in the hierarchy too.
    EXPECT_FALSE(holder->activeSelf());

    pools->Destroy(a);
    pools->Destroy(b);

    EXPECT_EQ(pools->GetPool(spark.get())->Holder(), holder);
    EXPECT_EQ(holder->transform()->childCount(), 2);
}

TEST_F(ObjectPoolTest, PreloadTopsThePoolUpToItsPreloadCount) {
    auto spark = MakeTemplate("Spark");
    Poolable(spark.get())->preloadCount = 3;
    // This instance stays in use and counts towards the preload target of 3, so Preload has to
    // create 3 - 1 = 2 more.
    pools->Instantiate(spark.get());

    pools->Preload(spark.get());

    std::shared_ptr<BWObjectPool> pool = pools->GetPool(spark.get());
    EXPECT_EQ(pool->GetObjectCount(), 3);
    // True brings in the parked instances; false, used at the end, leaves just the one in use.
    const auto available = pool->_GetAllObjects(true);
    int preloaded = 0;
    for (BWPoolableObject* instance : available) {
        if (instance->WasPreloaded()) {
            ++preloaded;
            EXPECT_TRUE(instance->IsDeactivated());
        }
    }
    EXPECT_EQ(preloaded, 2);
    EXPECT_EQ(pool->_GetAllObjects(false).size(), 1u);
}

TEST_F(ObjectPoolTest, TemplatesWithoutTheMarkerAreOrdinaryObjects) {
    auto plain = MakeTemplate("Rock", false);

    // Without a position the missing marker is warned about; the overload with a position, called
    // next, makes the same kind of ordinary object silently.
    GameObject* rock = pools->Instantiate(plain.get());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Object Rock not poolable"));
    log.Clear();
    GameObject* placed = pools->Instantiate(plain.get(), Vector3(0, 5, 0), Engine::Quaternion::identity());
    EXPECT_EQ(log.Total(LogLevel::Warning), 0);
    EXPECT_EQ(placed->transform()->position(), Vector3(0, 5, 0));
    pools->Preload(plain.get());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Object Rock not poolable"));
    // Neither instantiating nor preloading an unmarked template may leave a pool behind.
    EXPECT_EQ(pools->GetPool(plain.get()), nullptr);

    Engine::Ref<GameObject> ref(rock);
    pools->Destroy(rock);
    // A null object is accepted and ignored.
    pools->Destroy(nullptr);
    runtime.Step(16);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectPoolTest, APoolableObjectNoPoolOwnsIsDestroyedWithAWarning) {
    GameObject* stray = GameObject::Create("Stray");
    // Carries the marker but never came from Instantiate, so there is no pool to return it to.
    stray->AddComponent<BWPoolableObject>();
    Engine::Ref<GameObject> ref(stray);

    pools->Destroy(stray);
    runtime.Step(16);

    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Poolable object Stray not created with ObjectPoolController"));
}

TEST_F(ObjectPoolTest, AReallyDestroyedInstanceLeavesItsPool) {
    auto spark = MakeTemplate("Spark");
    GameObject* taken = pools->Instantiate(spark.get());
    HookRecorder* hooks = Hooks(taken);
    GameObject* plainChild = GameObject::Create("Plain", taken->transform());
    HookRecorder* childHooks = plainChild->AddComponent<HookRecorder>();
    int instanceDestroys = 0;
    int childInstanceDestroys = 0;
    // The recorders die with the tree, so their counters cannot be read after DestroyImmediate.
    // This component copies them into locals of the test while the recorders still exist.
    struct Watch : public Engine::ComponentImpl<Watch> {
        HookRecorder* hooks = nullptr;
        HookRecorder* childHooks = nullptr;
        int* out = nullptr;
        int* childOut = nullptr;
        void OnDestroy() override {
            *out = hooks->instanceDestroy;
            *childOut = childHooks->instanceDestroy;
        }
    };
    // Read once everything else of the tree has had its destruction hooks.
    Watch* watch = GameObject::Create("Watch", plainChild->transform())->AddComponent<Watch>();
    watch->hooks = hooks;
    watch->childHooks = childHooks;
    watch->out = &instanceDestroys;
    watch->childOut = &childInstanceDestroys;

    // Goes past the service and destroys the object through the engine, so the pool has to notice
    // the loss by itself.
    Engine::Object::DestroyImmediate(taken);

    EXPECT_EQ(instanceDestroys, 1);
    // The plain child is told as well, not just the object carrying the marker.
    EXPECT_EQ(childInstanceDestroys, 1);
    EXPECT_EQ(pools->GetPool(spark.get())->GetObjectCount(), 0);
    GameObject* fresh = pools->Instantiate(spark.get());
    // The pool has an empty place again, but serial 1 is not given out twice.
    EXPECT_EQ(Poolable(fresh)->GetSerialNumber(), 2);
}

TEST_F(ObjectPoolTest, DelayedDestroyWaitsForGameTime) {
    auto spark = MakeTemplate("Spark");
    GameObject* taken = pools->Instantiate(spark.get());

    pools->Destroy(taken, 0.5f);
    runtime.Step(250);
    EXPECT_FALSE(Poolable(taken)->IsDeactivated());
    // Half speed: 200 ms of frames are 100 ms of game time.
    Engine::Time::SetTimeScale(0.5f);
    runtime.Step(200);
    EXPECT_FALSE(Poolable(taken)->IsDeactivated());
    // Full speed is needed for the last step: at half speed its 150 ms would add 75 ms, leaving
    // the wait at 425 of 500 ms.
    Engine::Time::SetTimeScale(1.0f);
    // Game time adds up to 250 + 100 + 150 = 500 ms, which is the 0.5 s asked for.
    runtime.Step(150);
    EXPECT_TRUE(Poolable(taken)->IsDeactivated());
    EXPECT_EQ(pools->PendingDestroyCount(), 0u);
}

// The wait belongs to the hand-out it was asked for: the instance returned
// early and handed to someone else is not taken from its new owner, while
// that owner's own wait still returns it.
TEST_F(ObjectPoolTest, ADelayedDestroyLapsesWhenItsHandOutEnds) {
    auto spark = MakeTemplate("Spark");
    GameObject* taken = pools->Instantiate(spark.get());
    pools->Destroy(taken, 0.5f);
    runtime.Step(100);
    pools->Destroy(taken);
    GameObject* again = pools->Instantiate(spark.get());
    ASSERT_EQ(again, taken);
    pools->Destroy(again, 1.0f);

    // The clock now stands at 700 ms. The first wait would have ended at 500 ms; the second began
    // at 100 ms and runs until 1100 ms.
    runtime.Step(600);
    EXPECT_FALSE(Poolable(again)->IsDeactivated()) << "the first hand-out's wait took the object back";
    EXPECT_EQ(Poolable(again)->GetUsageCount(), 2);
    // The lapsed wait has been removed from the list, leaving the one of the current hand-out.
    EXPECT_EQ(pools->PendingDestroyCount(), 1u);

    // 1200 ms in total, past the 1100 ms at which the second wait ends.
    runtime.Step(500);
    EXPECT_TRUE(Poolable(again)->IsDeactivated());
    EXPECT_EQ(pools->PendingDestroyCount(), 0u);
}

// A wait on an instance that is already back in its pool changes nothing.
TEST_F(ObjectPoolTest, ADelayedDestroyOfAnInstanceReturnedMeanwhileLapses) {
    auto spark = MakeTemplate("Spark");
    GameObject* taken = pools->Instantiate(spark.get());
    pools->Destroy(taken, 0.2f);
    pools->Destroy(taken);
    // Read after the immediate return, so any later change could come only from the wait still
    // pending.
    const int deactivatedBefore = Hooks(taken)->deactivated;
    const int teardownBefore = Hooks(taken)->teardown;

    runtime.Step(500);
    EXPECT_TRUE(Poolable(taken)->IsDeactivated());
    EXPECT_EQ(Hooks(taken)->deactivated, deactivatedBefore);
    EXPECT_EQ(Hooks(taken)->teardown, teardownBefore);
    EXPECT_EQ(pools->PendingDestroyCount(), 0u);
}

// The waiting object is an ordinary one outside the service's container, so destroying the
// container does not take it along, and its survival shows that the wait was dropped.
TEST_F(ObjectPoolTest, DelayedDestroysAreDroppedWithTheService) {
    auto plain = MakeTemplate("Rock", false);
    GameObject* rock = pools->Instantiate(plain.get());
    Engine::Ref<GameObject> ref(rock);
    pools->Destroy(rock, 0.1f);

    Engine::Object::DestroyImmediate(pools->gameObject());
    EXPECT_EQ(ObjectPoolService::instance(), nullptr);
    // Runs well past the 0.1 s wait, so a wait that outlived the service would have fired by now.
    runtime.Step(500);

    EXPECT_TRUE(ref);
}

TEST_F(ObjectPoolTest, DestroyPoolDestroysEveryInstanceAndTheHolder) {
    auto spark = MakeTemplate("Spark");
    Engine::Ref<GameObject> inUse(pools->Instantiate(spark.get()));
    // One instance stays in use and one is parked, so DestroyPool meets both states; the parked
    // one sits under the holder checked below.
    GameObject* parked = pools->Instantiate(spark.get());
    pools->Destroy(parked);
    Engine::Ref<GameObject> holder(pools->GetPool(spark.get())->Holder());

    pools->DestroyPool(Poolable(spark.get()));
    runtime.Step(16);

    EXPECT_FALSE(inUse);
    EXPECT_FALSE(holder);
    EXPECT_EQ(pools->GetPool(spark.get()), nullptr);
    // A new pool starts from scratch; serials keep counting.
    EXPECT_EQ(Poolable(pools->Instantiate(spark.get()))->GetSerialNumber(), 3);
}

TEST_F(ObjectPoolTest, AllOfMyKindAreReturnedTogether) {
    auto spark = MakeTemplate("Spark");
    GameObject* a = pools->Instantiate(spark.get());
    GameObject* b = pools->Instantiate(spark.get());
    pools->Destroy(b);
    pools->Instantiate(spark.get());
    // The first call after the return reuses b and this one creates a third instance, so three are
    // in use.
    pools->Instantiate(spark.get());

    EXPECT_EQ(Poolable(a)->GetAllPoolableObjectsOfMyKind(false)->size(), 3u);
    // Answers how many were returned, and the instance it is called on is among them.
    EXPECT_EQ(Poolable(a)->DeactivateAllPoolableObjectsOfMyKind(), 3);
    EXPECT_EQ(Poolable(a)->GetAllPoolableObjectsOfMyKind(false)->size(), 0u);
    EXPECT_EQ(Poolable(a)->GetAllPoolableObjectsOfMyKind(true)->size(), 3u);
    // The template belongs to no pool, so the result is empty and must be tested before it is
    // dereferenced; an instance with nothing in use answers a list of size 0 instead.
    EXPECT_FALSE(Poolable(spark.get())->GetAllPoolableObjectsOfMyKind(true));
    EXPECT_EQ(Poolable(spark.get())->DeactivateAllPoolableObjectsOfMyKind(), 0);
}

TEST_F(ObjectPoolTest, ReferencesToUnpooledComponents) {
    GameObject* plain = GameObject::Create("Plain");
    HookRecorder* hooks = plain->AddComponent<HookRecorder>();

    BWPoolableReference<HookRecorder> strict;
    // The missing marker is logged as an error, yet the component is still stored and Get returns
    // it.
    strict.Set(hooks);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Object for PoolableReference must be poolable"));
    EXPECT_EQ(strict.Get(), hooks);

    log.Clear();
    BWPoolableReference<HookRecorder> allowed;
    // The second argument permits an unpooled component and keeps the log quiet.
    allowed.Set(hooks, true);
    EXPECT_EQ(log.Total(LogLevel::Error), 0);
    EXPECT_EQ(allowed.Get(), hooks);

    Engine::Object::DestroyImmediate(plain);
    // For an unpooled component the reference follows the life of the object itself.
    EXPECT_EQ(allowed.Get(), nullptr);
    BWPoolableReference<HookRecorder> empty;
    EXPECT_EQ(empty.Get(), nullptr);
}

} // namespace
} // namespace KernelServicesTest
