/*
 * Runs the list, gate bar, layout, anchor, carousel and scroll components on live engine objects
 * and checks the resulting hierarchy, counters and callbacks. A SteppedRuntime is set up before
 * engine objects are created, either as a fixture member, constructed before SetUp, or as the
 * first local of a test. Delayed work such as a layout refresh, an animated turn or a scroll is
 * moved on by Step or Frames, so checks between two calls see a fixed moment. The list tests fill
 * and clear a list built from a detached template, and the item's own counters show whether items
 * were reused or left subscribed.
 */
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/LayoutTools.h"
#include "ui/widgets/RotatingCarousel.h"
#include "ui/widgets/ScrollRectEnsureVisible.h"

#include "UiTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Brasswick::UI;

// An item that counts its subscriptions the way real items hold them.
class CountedItem : public Engine::ComponentImpl<CountedItem, ComponentListItem> {
public:
    // Goes up by one in Initialize and down by one in ClearItem, so a filled list whose pooled
    // items were cleared properly shows 1 on each item, while a reuse without a clear would show
    // 2.
    int subscriptions = 0;
    int objectSets = 0;
    void Initialize() override {
        ComponentListItem::Initialize();
        ++subscriptions;
    }
    // The floor at zero matters for an item cleared while it holds nothing: a count of -1 would
    // make the next Initialize end at 0 and hide the real balance.
    void ClearItem() override {
        ComponentListItem::ClearItem();
        if (subscriptions > 0) --subscriptions;
    }

protected:
    // Counts bindings over the item's whole life and is not reset by a clear, so a check for
    // exactly 1 holds for newly instantiated items only.
    void OnObjectSet() override { ++objectSets; }
};

// Adds no behaviour of its own; it gives the list template a concrete component type that
// AddComponent can create.
class CountedList : public Engine::ComponentImpl<CountedList, ComponentList<CountedItem>> {};

class WidgetList : public ::testing::Test {
protected:
    // Builds Screen > Rewards > Content. The name "Rewards" is part of a check: the pool's name is
    // expected to be "Rewards_objectpool".
    void SetUp() override {
        Engine::GameObject* root = Engine::GameObject::Create("Screen");
        list = Engine::GameObject::Create("Rewards", root->transform())->AddComponent<CountedList>();
        list->ListParent = Engine::GameObject::Create("Content", list->transform())->transform();

        // Detached from the scene and owned by the fixture. The instance counts below start from
        // 0, so the template must not be found by FindObjectsOfType.
        itemTemplate = Engine::GameObject::CreateDetached("Item");
        itemTemplate->AddComponent<Engine::RectTransform>();
        auto* button = itemTemplate->AddComponent<Engine::Button>();
        auto* template_ = itemTemplate->AddComponent<CountedItem>();
        Engine::GameObject* selection = Engine::GameObject::Create("Selected", itemTemplate->transform());
        // Both references point inside the template. A clone has to end up with its own button and
        // marker, which the click test depends on when it expects one marker on and the others
        // off.
        template_->SelectionButton = button;
        template_->VisuallySelectedObject = selection;
        list->ListItemTemplate = template_;
    }

    // Multiples of ten, so a value can't be mistaken for its index: Numbers(3) gives 0, 10, 20.
    static std::vector<int> Numbers(int count) {
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i) numbers.push_back(i * 10);
        return numbers;
    }
    // The true argument includes inactive objects. Pooled items sit under an inactive parent and
    // would otherwise drop out of the count.
    static int Instances() { return static_cast<int>(Engine::GameObject::FindObjectsOfType<CountedItem>(true).size()); }
    // Dereferences the bound object as an int without a check, so it is meant for lists filled
    // from a vector of int.
    static int Value(const CountedItem* item) { return *item->ListObject().As<int>(); }

    UiTests::SteppedRuntime runtime;
    CountedList* list = nullptr;
    // Declared after runtime, so it is destroyed first and the template goes while the runtime
    // still exists.
    std::unique_ptr<Engine::GameObject> itemTemplate;
};

// Follows the instance total through the pool: 3 after the first fill, still 3 after an equal
// refill, 5 after a fill of five (three reused, two new), 7 when the pool is bypassed (five
// parked, two new), 2 once the pool is emptied and 0 after a clear that does not pool.
TEST_F(WidgetList, APooledRefillInstantiatesOnlyTheMissingItems) {
    Engine::Transform* pool = list->ObjectPoolParent.Get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->name(), "Rewards_objectpool");
    EXPECT_FALSE(pool->gameObject()->activeSelf());

    list->FillList(Numbers(3), true, true);
    ASSERT_EQ(Instances(), 3);
    list->ClearList(true);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(pool->childCount(), 3);
    EXPECT_TRUE(list->ListParent->gameObject()->activeSelf()) << "the container's state is restored";

    list->FillList(Numbers(3), true, true);
    EXPECT_EQ(Instances(), 3) << "a same-length pooled fill instantiates nothing";
    list->ClearList(true);
    list->FillList(Numbers(5), true, true);
    EXPECT_EQ(Instances(), 5) << "only the two extra items are new";
    for (const auto& item : list->ListItems) EXPECT_EQ(item->subscriptions, 1) << "pooled items were cleared";

    list->ClearList(true);
    // The last argument turns the pool off for this fill, so five parked items stay where they are
    // although two would have been enough.
    list->FillList(Numbers(2), true, false);
    EXPECT_EQ(Instances(), 7) << "a fill without the pool leaves pooled items parked";
    list->ClearObjectPool();
    EXPECT_EQ(Instances(), 2);
    list->ClearList(false);
    EXPECT_EQ(Instances(), 0) << "destroyed at once";
}

// With false as the second argument the fill keeps the existing items, so the new ones take
// indices 2 and 3 instead of starting again at 0.
TEST_F(WidgetList, AppendingRenumbersTheWholeListAndBindsInOrder) {
    list->FillList(Numbers(2), true, true);
    int preInitialized = 0;
    // Nothing has been cleared yet, so the pool is empty and both items are new. That is why the
    // callback can expect counters of exactly 0 and 1.
    list->FillList(std::vector<int>{7, 8}, false, true, [&](CountedItem& item) {
        EXPECT_EQ(item.subscriptions, 0) << "runs before Initialize";
        EXPECT_EQ(item.objectSets, 1) << "after the value is bound";
        ++preInitialized;
    });
    EXPECT_EQ(preInitialized, 2);
    ASSERT_EQ(list->Count(), 4);
    const std::vector<int> expected{0, 10, 7, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->ListItems[static_cast<size_t>(i)]->Index, i);
        EXPECT_EQ(Value(list->ListItems[static_cast<size_t>(i)].Get()), expected[static_cast<size_t>(i)]);
        EXPECT_EQ(list->ListItems[static_cast<size_t>(i)]->transform()->parent(), list->ListParent.Get());
    }
}

// Provokes doubled listeners in two ways, by refilling from the pool and by a second Initialize,
// then counts the callbacks of one click.
TEST_F(WidgetList, AClickSelectsOneItemAndCallsBackOnceEvenAfterRebinding) {
    std::vector<CountedItem*> selected;
    list->OnListItemSelected = [&](CountedItem& item) { selected.push_back(&item); };
    list->FillList(Numbers(3), true, true);
    list->ClearList(true);
    list->FillList(Numbers(3), true, true);  // the same items bound a second time

    CountedItem* second = list->ListItems[1].Get();
    second->Initialize();  // initialised again without a clear in between
    second->SelectionButton->onClick.Invoke();
    ASSERT_EQ(selected.size(), 1u) << "the click listener is held once";
    EXPECT_EQ(selected[0], second);
    for (const auto& item : list->ListItems)
        EXPECT_EQ(item->VisuallySelectedObject->activeSelf(), item.Get() == second);

    // Pooling parks the object instead of destroying it, so the pointer taken earlier is still
    // usable for the click that must go unheard.
    list->ClearList(true);
    second->SelectionButton->onClick.Invoke();
    EXPECT_EQ(selected.size(), 1u) << "a pooled item does not listen";
}

// Entries 0 and 2 are separate boxes with the equal value 5, while entries 1 and 3 share one
// string. The call count goes 0, 1, 3: no match for a new box, one for the first box itself, two
// more for the shared string.
TEST_F(WidgetList, SelectionByObjectGoesByIdentityNotValue) {
    auto shared = std::make_shared<std::string>("gem");
    std::vector<ListObject> values{ListObject::Box(5), ListObject::Of(shared), ListObject::Box(5), ListObject::Of(shared)};
    int calls = 0;
    list->OnListItemSelected = [&](CountedItem&) { ++calls; };
    list->FillList(values, true, true);

    list->SetSelectedFromObject(ListObject::Box(5));
    EXPECT_EQ(calls, 0) << "an equal value in another box is another object";
    list->SetSelectedFromObject(values[0]);
    EXPECT_EQ(calls, 1);
    // A new wrapper around the same pointer still matches, because the identity is that of the
    // object held and not of the wrapper.
    list->SetSelectedFromObject(ListObject::Of(shared));
    EXPECT_EQ(calls, 3) << "both items bound to the object are selected in turn";
    EXPECT_FALSE(list->ListItems[1]->VisuallySelectedObject->activeSelf());
    EXPECT_TRUE(list->ListItems[3]->VisuallySelectedObject->activeSelf()) << "the later one ends selected";
}

TEST_F(WidgetList, AMissingTemplateEndsTheFillAndKeepsEarlierItems) {
    list->FillList(Numbers(2), true, true);
    list->ClearList(true);
    // Taken away after two items were pooled. The fill of four can still bind those two without a
    // template and stops when the third would have to be instantiated.
    list->ListItemTemplate = nullptr;
    list->FillList(Numbers(4), true, true);
    ASSERT_EQ(list->Count(), 2) << "the pooled items were bound, the third had no template";
    EXPECT_EQ(list->ListItems[1]->Index, 1);
}

TEST_F(WidgetList, TheContainerScalesByTheCurveAtTheItemCount) {
    // The curve falls from 2 at no items to 1 at ten, so five items give 2 - 5 * 0.1 = 1.5. The z
    // scale is expected to stay 1, since the curve applies to the plane of the layout.
    list->ItemCountScaleCurve = Engine::AnimationCurve::Linear(0, 2, 10, 1);
    list->FillList(std::vector<int>{}, true, true);
    EXPECT_FLOAT_EQ(list->ListParent->localScale().x, 2.0f);
    list->FillList(Numbers(5), true, true);
    EXPECT_FLOAT_EQ(list->ListParent->localScale().y, 1.5f);
    EXPECT_FLOAT_EQ(list->ListParent->localScale().z, 1.0f);
}

TEST_F(WidgetList, DestroyingAnItemElsewhereClearsItAndTheListSkipsIt) {
    list->FillList(Numbers(2), true, true);
    Engine::Button* button = list->ListItems[0]->SelectionButton.Get();
    Engine::Object::DestroyImmediate(list->ListItems[0]->gameObject());
    // The destroyed item leaves its slot in ListItems with a reference that tests false. Code
    // walking the list has to check each reference, as UpdateList and ClearList must do here; only
    // the surviving item reaches the pool.
    EXPECT_FALSE(list->ListItems[0]);
    list->UpdateList();
    list->ClearList(true);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->ObjectPoolParent->childCount(), 1);
    (void)button;
}

class Gates : public Engine::ComponentImpl<Gates, GatedProgressBar<>> {};

// The prototype's GateSlider is deliberately not assigned, so the gates have to find the slider on
// their own object. The bar also serves as its own ListParent.
TEST(GatedBar, EachGateSetsItsSliderFromItsInformation) {
    UiTests::SteppedRuntime runtime;
    auto gateTemplate = Engine::GameObject::CreateDetached("Gate");
    gateTemplate->AddComponent<Engine::RectTransform>();
    gateTemplate->AddComponent<Engine::Slider>();
    auto* prototype = gateTemplate->AddComponent<GatedProgressBarGate>();
    auto* bar = Engine::GameObject::Create("Gates")->AddComponent<Gates>();
    bar->ListParent = bar->transform();
    bar->ListItemTemplate = prototype;
    auto first = std::make_shared<GatedProgressBarGateInfo>();
    first->MinValue = 10;
    first->MaxValue = 50;
    first->Value = 30;
    // MinValue keeps its default here, and the value equals the maximum, which covers the upper
    // end of the range.
    auto second = std::make_shared<GatedProgressBarGateInfo>();
    second->MaxValue = 2;
    second->Value = 2;
    bar->FillList(std::vector<std::shared_ptr<GatedProgressBarGateInfo>>{first, second}, true, true);
    ASSERT_EQ(bar->Count(), 2);
    Engine::Slider* slider = bar->ListItems[0]->GateSlider.Get();
    ASSERT_NE(slider, nullptr) << "found on the gate's own object";
    EXPECT_FLOAT_EQ(slider->minValue(), 10);
    EXPECT_FLOAT_EQ(slider->maxValue(), 50);
    EXPECT_FLOAT_EQ(slider->value(), 30) << "the value is set after the range, so it is not clamped by the old one";
    EXPECT_FLOAT_EQ(bar->ListItems[1]->GateSlider->value(), 2);
    EXPECT_EQ(bar->ListItems[1]->Info(), second.get());
}

TEST(LayoutRefresh, LaysTheGroupOutAfterTheFrameDelay) {
    UiTests::SteppedRuntime runtime;
    auto* row = Engine::RectTransform::Create("Row");
    row->SetSizeDelta({300, 50});
    auto* group = row->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    auto* child = Engine::RectTransform::Create("Child", row);
    child->SetSizeDelta({40, 40});
    auto* refresher = row->gameObject()->AddComponent<LayoutGroupRefresher>();
    // The task is held so that it can be seen pending before the step and completed after it.
    Engine::Task<void> refresh = refresher->ForceRefresh();
    EXPECT_FALSE(refresh.IsCompleted());
    runtime.Step(16);
    EXPECT_TRUE(refresh.IsCompleted());

    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<LayoutGroupRefresher>();
    EXPECT_TRUE(bare->ForceRefresh().IsCompleted()) << "no layout group: done at once";
}

// The parent is 200 by 100 and the rectangle 40 by 20, centred 10 to the right of the middle. It
// spans 90 to 130 across, so the anchors become 90/200 = 0.45 and 130/200 = 0.65, and its lower
// edge at 40 gives 40/100 = 0.4. The offsets then drop to zero while the world rectangle stays
// put.
TEST(AnchorTools, AnchorsMoveOntoTheCornersWithoutMovingTheRectangle) {
    UiTests::SteppedRuntime runtime;
    auto* parent = Engine::RectTransform::Create("Parent");
    parent->SetSizeDelta({200, 100});
    auto* rect = Engine::RectTransform::Create("Rect", parent);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({40, 20});
    rect->SetAnchoredPosition({10, 0});
    const Engine::Rect before = rect->GetWorldRect();
    RectAnchorTools::AnchorsToCorners(rect);
    EXPECT_NEAR(rect->anchorMin().x, 0.45f, 1e-5f);
    EXPECT_NEAR(rect->anchorMax().x, 0.65f, 1e-5f);
    EXPECT_NEAR(rect->anchorMin().y, 0.4f, 1e-5f);
    EXPECT_EQ(rect->offsetMin(), (Engine::Vector2{0, 0}));
    const Engine::Rect after = rect->GetWorldRect();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.width, before.width, 1e-3f);
    // A rectangle without a parent and a null pointer are both accepted; these calls pass by
    // returning.
    RectAnchorTools::AnchorsToCorners(Engine::RectTransform::Create("Orphan"));
    RectAnchorTools::CornersToAnchors(nullptr);
}

class Carousel : public ::testing::Test {
protected:
    // Four cards on a ring of radius 5 stand a quarter turn apart, so with card 0 in front at z =
    // 5, card 2 is at z = -5.
    void SetUp() override {
        carousel = Engine::GameObject::Create("Carousel")->AddComponent<RotatingCarousel>();
        carousel->ObjectParent = Engine::GameObject::Create("Ring", carousel->transform())->transform();
        carousel->Radius = 5;
        for (int i = 0; i < 4; ++i) objects.push_back(Engine::GameObject::Create("Card" + std::to_string(i)));
        carousel->Populate(objects);
    }
    // The object that sits in front of the ring.
    void ExpectInFront(int index) const {
        const Engine::Vector3 p = objects[static_cast<size_t>(index)]->transform()->position();
        EXPECT_NEAR(p.x, 0, 1e-3f) << index;
        EXPECT_NEAR(p.z, 5, 1e-3f) << index;
    }
    UiTests::SteppedRuntime runtime;
    RotatingCarousel* carousel = nullptr;
    std::vector<Engine::GameObject*> objects;
};

TEST_F(Carousel, TurnsToBringTheChosenObjectToTheFront) {
    ExpectInFront(0);
    EXPECT_NEAR(objects[2]->transform()->position().z, -5, 1e-3f) << "opposite on the ring";
    // True turns at once, which is why the check follows without a step; false starts a turn that
    // needs frames to finish.
    carousel->SelectObject(1, true);
    ExpectInFront(1);
    carousel->SelectObject(3, false);
    runtime.Step(100);
    carousel->SelectObject(2, false);  // replaces the turn in progress
    runtime.Frames(30, 50);
    ExpectInFront(2);
    carousel->SelectObject(9, true);
    ExpectInFront(2);  // an index past the ring changes nothing
}

class CentreOnItem : public ::testing::Test {
protected:
    // The content is 1000 high in a view of 100, and the item lies 300 down, so centring it has to
    // change the vertical position. Horizontal scrolling is off, so x must stay as it was.
    void SetUp() override {
        auto* viewRect = Engine::RectTransform::Create("Scroll");
        viewRect->SetSizeDelta({100, 100});
        viewRect->gameObject()->AddComponent<Engine::Mask>();
        scroll = viewRect->gameObject()->AddComponent<Engine::ScrollRect>();
        scroll->SetHorizontal(false);
        content = Engine::RectTransform::Create("Content", viewRect);
        content->SetSizeDelta({100, 1000});
        scroll->SetContent(content);
        item = Engine::RectTransform::Create("Item", content);
        item->SetSizeDelta({100, 100});
        item->SetAnchoredPosition({0, -300});
        ensure = viewRect->gameObject()->AddComponent<ScrollRectEnsureVisible>();
        ensure->ScrollDuration = 0.1f;
    }
    UiTests::SteppedRuntime runtime;
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    Engine::RectTransform* item = nullptr;
    ScrollRectEnsureVisible* ensure = nullptr;
};

// Both requests are made before any frame passes. The second drops the first together with its
// callback, so first stays 0 even after the scroll has ended.
TEST_F(CentreOnItem, ASecondRequestReplacesTheFirst) {
    int first = 0, second = 0;
    const Engine::Vector2 before = scroll->normalizedPosition();
    ensure->CenterOnItem(item, true, [&] { ++first; });
    ensure->CenterOnItem(item, true, [&] { ++second; });
    runtime.Frames(1);
    EXPECT_EQ(scroll->normalizedPosition(), before) << "waits two frames for the layout";
    runtime.Frames(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NE(scroll->normalizedPosition().y, before.y);
    EXPECT_EQ(scroll->normalizedPosition().x, before.x) << "no horizontal scrolling";
}

// Even without an animation the two-frame wait applies: no callback after frame one, exactly one
// after frame two.
TEST_F(CentreOnItem, AZeroDurationJumpsAfterTheWaitAndCallsBackInThatFrame) {
    ensure->ScrollDuration = 0;
    int calls = 0;
    ensure->CenterOnItem(item, false, [&] { ++calls; });
    runtime.Frames(1);
    EXPECT_EQ(calls, 0);
    runtime.Frames(1);
    EXPECT_EQ(calls, 1);
}

} // namespace
