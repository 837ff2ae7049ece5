// Dragon cards: rarity marks, which dialog a card opens, and the automation
// requirement of the details dialog, on the collection world with dialog
// templates from a resource folder and a few translated terms.
#include "collection/CollectionWorld.h"

#include <fstream>

#include "collection/DragonCardDetailView.h"
#include "collection/DragonCardView.h"
#include "economy/IProducerEntities.h"
#include "engine/assets/Resources.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/content/CindervaleContent.h"
#include "idle/EntityCache.h"
#include "idle/IContent.h"
#include "idle/SavedDataManager.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace CollectionTest {
namespace {

using Cindervale::DragonCardDetailView;
using Cindervale::DragonCardViewItem;
using Cindervale::DragonRarityView;

// The game's content as a live event's.
class EventContent : public Ticwork::Cindervale::CindervaleContent {
public:
    using CindervaleContent::CindervaleContent;
    // This override is what BindEventContent relies on: with it bound, the hatched card b opens
    // the dialog whose name ends in _Event instead of the plain one.
    bool IsEvent() const override { return true; }
};
ENGINE_CLASS(EventContent, Ticwork::Cindervale::CindervaleContent);

// The terms are in mixed case on purpose, so the capitals expected on the button must come from
// the view and not from the text. In the requirement term {0} comes out empty and {1} is the
// level, which gives "needs level 2".
constexpr const char* kTerms = R"({
  "languages": [{"code": "en", "name": "English"}],
  "terms": {
    "TXT_UPGRADE": {"en": "Upgrade"},
    "TXT_AUTOMATE": {"en": "Automate"},
    "TXT_UPGRADE_LEVEL_REQUIREMENTS": {"en": "{0}needs level {1}"}
  }
})";

class DragonCardTest : public CollectionWorld {
protected:
    // Runs as part of the world's set-up. The templates are written first, then the root is
    // pointed at them and the cache cleared, so that a dialog opened later loads from this test's
    // folder and not from something cached before.
    void BindMore() override {
        CollectionWorld::BindMore();
        // The three dialogs share one minimal template with a single component, because the tests
        // tell them apart by name alone.
        for (const char* overlay : {"OverlayHatchDragon", "OverlayDragonCardDetails", "OverlayDragonCardDetails_Event"})
            Write(std::string("Prefabs/UI/Overlays/") + overlay + ".json", R"({"components": [{"type": "DragonCardDetailView"}]})");
        Engine::Resources::SetRoot(folder / "assets");
        Engine::Resources::ClearCache();
        ui = BindDialogs();
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(kTerms, "card-terms.json"));
    }
    // Terms, resource cache and resource root are shared by the whole process, so they are reset
    // here. Otherwise the next test in the same run would start with this one's texts and folder.
    void TearDown() override {
        Engine::LocalizationManager::Instance().Clear();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        CollectionWorld::TearDown();
    }
    // The path is relative to the Resources folder under assets. An output stream does not create
    // directories, so they are made first, and the temporary stream closes at the end of its
    // statement, so the file is complete when the method returns.
    void Write(const std::string& path, const std::string& text) {
        const StoreTest::fs::path file = folder / "assets" / "Resources" / path;
        StoreTest::fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A card item showing the dragon.
    DragonCardViewItem* CardItem(const std::string& letter) {
        // Makes a new object at each call, so a card asked for after a change of content or
        // ownership carries nothing over from an earlier one. The record is set before Initialize.
        auto* item = Engine::GameObject::Create("card_" + letter)->AddComponent<DragonCardViewItem>();
        auto record = Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(Dragon(letter));
        item->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(record));
        item->Initialize();
        return item;
    }
    // The name of the one dialog open, "" for none.
    std::string OpenDialog() const { return OpenDialogs(*ui); }
    // Swaps the content in the middle of a test. The parameters come from the same container as
    // the rest of the world, so wallet, saved data and records stay as they were and just the kind
    // of content changes.
    void BindEventContent() {
        auto data = Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::IContentData>("mg01_content");
        Ticwork::Cindervale::CindervaleContentParameters parameters;
        parameters.instanceId = data->id();
        parameters.contentData = data;
        parameters.contentSavedData =
            Resolve<Ticwork::ISavedDataManager>()->GetSavedData<Ticwork::IContentSavedData>(data->id(), data);
        parameters.eventManager = Resolve<Ticwork::IEventManager>();
        parameters.entityCache = Resolve<Ticwork::IEntityCache>();
        parameters.timerService = Resolve<Ticwork::ITimerService>();
        parameters.loaderService = Resolve<Ticwork::ILoaderService>();
        parameters.staticDataManager = Resolve<Ticwork::IStaticDataManager>();
        // The parameters are moved from here and must not be read after this line.
        context->dependencyContainer()->Bind<Ticwork::IContent>(std::make_shared<EventContent>(std::move(parameters)));
    }

    // Null until BindMore has run; the fixture does not delete it.
    DialogUI* ui = nullptr;
};

TEST_F(DragonCardTest, RarityMarksCountTheRarityAndAnUnknownOneCountsAsCommon) {
    BuildDragons();
    auto* markTemplate = Engine::GameObject::Create("MarkTemplate")->AddComponent<Cindervale::DragonRarityViewItem>();
    auto* view = Engine::GameObject::Create("Rarity")->AddComponent<DragonRarityView>();
    // Template and parent are set before the first Initialize, because the marks are list items
    // made from the one and placed under the other.
    view->ListItemTemplate = Engine::Ref<Cindervale::DragonRarityViewItem>(markTemplate);
    view->ListParent = Engine::Ref<Engine::Transform>(view->transform());
    struct Case {
        std::string letter;
        int marks;
    };
    // One view is initialized four times in a row, so the count has to shrink too: 4 marks for b,
    // then 1 for a, 1 for c, and 0 when there is no currency at all. Marks left over from the card
    // before would show up as a count that is too high.
    for (const Case& c : std::vector<Case>{{"b", 4}, {"a", 1}, {"c", 1}, {"", 0}}) {
        SCOPED_TRACE(c.letter);
        view->Initialize(c.letter.empty() ? nullptr : Wallet()->GetCurrency(Card(c.letter)));
        EXPECT_EQ(view->Count(), c.marks);
    }
    // The static count has no fallback to common: None gives 0, and so does a value cast from 7.
    EXPECT_EQ(DragonRarityView::MarkCount(DragonRarityView::Rarity::None), 0);
    EXPECT_EQ(DragonRarityView::MarkCount(static_cast<DragonRarityView::Rarity>(7)), 0);
}

TEST_F(DragonCardTest, AnEggOpensTheHatchDialogAndAHatchedCardItsDetailsOrTheEventsVariant) {
    BuildDragons();
    // Level 0 is an egg and level 1 a hatched dragon; c is left unowned for the first check.
    Own("a", 0);
    Own("b", 1);
    EXPECT_EQ(CardItem("c")->ShowDetails(), nullptr) << "a card not owned opens nothing";
    EXPECT_EQ(OpenDialog(), "");

    Brasswick::UI::OverlayBase* hatch = CardItem("a")->ShowDetails();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(OpenDialog(), "OverlayHatchDragon");
    // Dismissed before the next card, so that the name read next can only be that of the newly
    // opened dialog.
    ui->DismissOverlay("OverlayHatchDragon");

    ASSERT_NE(CardItem("b")->ShowDetails(), nullptr);
    EXPECT_EQ(OpenDialog(), "OverlayDragonCardDetails");
    ui->DismissOverlay("OverlayDragonCardDetails");

    // The same dragon at the same level is shown again, so the different dialog can come from
    // nothing but the content.
    BindEventContent();
    ASSERT_NE(CardItem("b")->ShowDetails(), nullptr);
    EXPECT_EQ(OpenDialog(), "OverlayDragonCardDetails_Event");
}

TEST_F(DragonCardTest, ABlockedAutomationOffersTheUpgradeInCapitalsAndOpensTheCard) {
    BuildDragons();
    Own("a", 1);
    // The load has to be complete already at this point, since its result is handed to the dialog
    // further down without waiting.
    auto nest = Resolve<Ticwork::ILoaderService>()->LoadEntity<Ticwork::IGeneratorEntity, Ticwork::IGeneratorEntityData>("nest_1");
    ASSERT_TRUE(nest.IsCompletedSuccessfully());

    // The dialog is put together by hand and not opened through the dialog service, so each field
    // can be wired to an object the test holds, and the later check for an open dialog sees just
    // the card's.
    auto* dialogObject = Engine::GameObject::Create("OverlayAutomationRequirements");
    auto* details = dialogObject->AddComponent<DragonCardDetailView>();
    auto* itemObject = Engine::GameObject::Create("DetailsItem");
    itemObject->transform()->SetParent(dialogObject->transform(), false);
    auto* item = itemObject->AddComponent<DragonCardViewItem>();
    auto record = Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(Dragon("a"));
    item->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(record));
    auto child = [&](const std::string& name) {
        auto* object = Engine::GameObject::Create(name);
        object->transform()->SetParent(dialogObject->transform(), false);
        return object;
    };
    auto* button = child("Button")->AddComponent<Engine::Button>();
    auto* label = child("ButtonText")->AddComponent<Engine::Label>();
    auto* requirement = child("Requirement")->AddComponent<Engine::Label>();
    auto* available = child("Available");
    auto* unavailable = child("Unavailable");
    details->DetailsItem = Engine::Ref<DragonCardViewItem>(item);
    details->SelectedButton = Engine::Ref<Engine::Button>(button);
    details->ButtonText = Engine::Ref<Engine::Label>(label);
    details->RequirementsText = Engine::Ref<Engine::Label>(requirement);
    details->UpgradeAvailableObject = Engine::Ref<Engine::GameObject>(available);
    details->UpgradeUnavailableObject = Engine::Ref<Engine::GameObject>(unavailable);
    // These inputs have to be in place before InitializeTicwork, which works out the block, the
    // button's action and the texts from them.
    details->CheckAutomation = true;
    details->Attraction = nest.Result();

    // Dragon a is at level 1 and the nest asks for level 2, so automation is blocked. The button
    // stays usable all the same, because it now leads to the card instead of automating.
    details->InitializeTicwork();
    EXPECT_TRUE(details->blocked());
    EXPECT_EQ(details->buttonAction(), DragonCardDetailView::eAction::ShowDetails);
    EXPECT_EQ(label->text(), "UPGRADE");
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(requirement->text(), "needs level 2");
    EXPECT_FALSE(available->activeSelf());
    EXPECT_TRUE(unavailable->activeSelf());

    // The button opens the card to upgrade it.
    button->onClick.Invoke();
    EXPECT_EQ(OpenDialog(), "OverlayDragonCardDetails");
    ui->DismissOverlay("OverlayDragonCardDetails");

    // At the required level nothing blocks; the nest cannot be automated yet, so the button rests.
    CardOf("a")->upgradeableSavedData()->Upgrade();
    // The level has gone from 1 to 2. The record is set again and the dialog initialized again so
    // that the checks below read a state worked out from the new level.
    item->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(record));
    details->InitializeTicwork();
    EXPECT_FALSE(details->blocked());
    EXPECT_EQ(details->buttonAction(), DragonCardDetailView::eAction::None);
    EXPECT_EQ(label->text(), "AUTOMATE");
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(available->activeSelf());
    EXPECT_FALSE(unavailable->activeSelf());
}

TEST_F(DragonCardTest, CardListsSortByDisplayIndexHighestFirstAndNameTheirItems) {
    BuildDragons();
    auto* itemTemplate = Engine::GameObject::Create("CardTemplate")->AddComponent<DragonCardViewItem>();
    auto* list = Engine::GameObject::Create("Cards")->AddComponent<Cindervale::DragonCardView>();
    list->OverrideDragonCardTemplate = false;
    list->ListItemTemplate = Engine::Ref<DragonCardViewItem>(itemTemplate);
    list->ListParent = Engine::Ref<Engine::Transform>(list->transform());
    std::vector<std::shared_ptr<Ticwork::ICharacterData>> records;
    // The records go in as b, d, a, c, which is neither the expected order nor its reverse, so a
    // list that merely kept or flipped its input would fail.
    for (const std::string letter : {"b", "d", "a", "c"})
        records.push_back(Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(Dragon(letter)));
    list->FillList(records, true, false);
    // The names are built from the records of the items, so this has to follow FillList, which
    // creates them.
    list->RenameCards();
    std::vector<std::string> names;
    for (const auto& item : list->ListItems) names.push_back(item->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"DragonCardItem_" + Dragon("d"), "DragonCardItem_" + Dragon("c"),
                                               "DragonCardItem_" + Dragon("b"), "DragonCardItem_" + Dragon("a")}));
    // Index is the position after sorting: c went in last but is second in the list, so it has
    // index 1.
    EXPECT_EQ(list->ListItems[1]->Index, 1);
    // The lookup by dragon id returns the very item in the list, not a copy.
    EXPECT_EQ(list->GetDragonCard(Dragon("b")), list->ListItems[2].Get());
}

} // namespace
} // namespace CollectionTest
