/*
 * Turns live-event entries into named rows and ranks them. Initialize works out a row's Progress
 * from its entry and writes the name and value; SortItems then orders the rows by that number and
 * calls SetPosition, which writes the place, trophy and prize image. The order matters: ranking
 * reads the Progress that Initialize left, and Initialize hides the two images that SetPosition
 * brings back. Names picked for other players are kept in the preference store, which the rows
 * share through keys made from the player id.
 */
#include "events/leaderboard/LeaderBoardEntryItem.h"

#include <algorithm>
#include <optional>

#include "assets/CindervaleImageService.h"
#include "backend/IPlayerInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Preferences.h"
#include "engine/ui/RichText.h"
#include "events/LiveEventInfo.h"
#include "backend/LeaderBoardProgress.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/content/GameRecords.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/Main.h"
#include "idle/NumberFormatter.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "kernel/RandomService.h"
#include "localization/ScriptLocalization.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/Visibility.h"

namespace Cindervale {

using Brasswick::UI::SetVisible;

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::LeaderBoard::LeaderBoardProgress;
using Brasswick::UI::RichTextExtension;

namespace {

// Null for a place outside 1 to 3, which SetPosition takes as the sign to show the number instead
// of a trophy.
const char* TrophyFor(int32_t position) {
    switch (position) {
    case 1: return "ui_icon_trophy_gold";
    case 2: return "ui_icon_trophy_silver";
    case 3: return "ui_icon_trophy_bronze";
    default: return nullptr;
    }
}

} // namespace

void LeaderBoardEntryItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<LeaderBoardEntryItem>& fields) {
    // With optional injection a service may be null, so the code below tests each of these
    // pointers or passes it to a method that does.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("ticworkService", &LeaderBoardEntryItem::ticworkService, optional);
    fields.Inject("imageService", &LeaderBoardEntryItem::imageService, optional);
    fields.Inject("_playerInfo", &LeaderBoardEntryItem::_playerInfo, optional);
    fields.Inject("_randomService", &LeaderBoardEntryItem::_randomService, optional);
}

std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> LeaderBoardEntryItem::CurrentEventSettings(
    TicworkService* bridge) {
    // A null bridge, an unresolved framework and a main object of another class all end as null,
    // since dynamic_cast of a null pointer is null. Callers need a single test.
    std::shared_ptr<Ticwork::Main> framework = bridge ? bridge->ResolveFromTicwork<Ticwork::Main>() : nullptr;
    auto* main = dynamic_cast<CindervaleMain*>(framework.get());
    return main ? main->EventSettings() : nullptr;
}

void LeaderBoardEntryItem::ShowImage(Brasswick::Core::StrokedImage* image, CindervaleImageService* images,
                                     const std::string& imageName, const std::string& outlineBaseName) {
    // Leaving the image as it is includes its visibility: an empty name does not hide a picture
    // shown earlier. A caller that wants it hidden must do so itself, as SetPosition does with the
    // trophy.
    if (image == nullptr || imageName.empty()) return;
    image->gameObject()->SetActive(true);
    std::optional<Engine::Sprite> sprite = images ? images->GetImage(imageName) : std::nullopt;
    if (!sprite) sprite = Engine::Sprite{.name = imageName};
    image->SetImage(sprite, outlineBaseName);
}

double LeaderBoardEntryItem::ProgressOf(const EntryInfoType& entry, bool isYou, int64_t nowMs, int64_t endMs) {
    // The player's own Value is already the local progress, so it is not carried forward, and
    // neither the upload time nor the event's end affects it.
    if (isYou) return entry.Value;
    return LeaderBoardProgress::Extrapolate(entry.ExtraData, entry.Value, entry.LastUpdate, nowMs, endMs);
}

std::string LeaderBoardEntryItem::NamePreferenceKey(const std::string& playerId) {
    // The key outlives the session: changing the prefix or suffix would lose the stored picks and
    // give the players new names.
    return kNamePreferencePrefix + playerId + kNamePreferenceSuffix;
}

std::string LeaderBoardEntryItem::PoolName(const EntryInfoType& entry) {
    // Held until the method returns, because pool may refer to the names inside this object.
    const std::shared_ptr<const Brasswick::Core::GameplayConfig> config = Brasswick::Core::GameplayConfig::Instance();
    static const std::vector<std::string> none;
    const std::vector<std::string>& pool = config ? config->LeaderBoardNamesPool : none;
    if (pool.empty()) return entry.DisplayName.empty() ? std::string(kDefaultPlayerName) : entry.DisplayName;

    Engine::Preferences& preferences = Engine::Preferences::Default();
    const std::string key = NamePreferenceKey(entry.PlayerId);
    const int size = static_cast<int>(pool.size());
    // -1 stands for no stored pick and leads to a new draw, as does a stored 8 when the pool now
    // has 8 names, whose last index is 7.
    int index = preferences.HasKey(key) ? preferences.GetInt(key, -1) : -1;
    // A pool made smaller since the index was stored: the player gets a new pick.
    if (index < 0 || index >= size) {
        // Used when no random service was injected. Either draw relies on Range leaving out its
        // upper bound, because the pool is indexed below without another check.
        Brasswick::Core::RandomService fallback;
        index = _randomService ? _randomService->Range(0, size) : fallback.Range(0, size);
        preferences.SetInt(key, index);
    }
    return pool[static_cast<size_t>(index)];
}

void LeaderBoardEntryItem::Initialize() {
    ComponentListItem::Initialize();
    // Has to run before _playerInfo and ticworkService are read further down.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // A reused item may still show the images of its previous entry. They stay hidden until
    // SetPosition knows the place.
    SetVisible(PrizeImage.Get(), false);
    SetVisible(TrophyImage.Get(), false);
    const std::shared_ptr<EntryInfoType> entry = EntryInfo();
    // Reset before the early return, so that an item without an entry ranks as 0 and is not taken
    // for the player's row by YourItem.
    IsYou = false;
    Progress = 0;
    if (!entry) return;
    // Without player info no row is marked, and the player's own entry is then named and
    // extrapolated like the others.
    IsYou = _playerInfo && entry->PlayerId == _playerInfo->Id();

    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> settings = CurrentEventSettings(ticworkService.Get());
    // 0 means that no end is known, and the progress is then not capped.
    const int64_t endMs = settings ? settings->EndTimestamp() : 0;
    Progress = ProgressOf(*entry, IsYou, Brasswick::Core::LiveEvents::LiveEventInfo::TrustedNow(), endMs);

    if (Engine::Label* name = Name.Get()) {
        // Another player's label has two lines, the picked name and below it the player id.
        const std::string text =
            IsYou ? Engine::RichText::ToUpper(
                        ScriptLocalization::OrKey(ScriptLocalization::TXT_LEADERBOARD_ME(), "TXT_LEADERBOARD_ME"))
                  : PoolName(*entry) + "\n" + entry->PlayerId;
        RichTextExtension::SetLocalizedText(name, text);
    }
    if (Engine::Label* value = Value.Get())
        RichTextExtension::SetLocalizedText(value, Ticwork::Tools::Common::NumberFormatter::FormatDouble(Progress));
}

void LeaderBoardEntryItem::SetPosition(int32_t position) {
    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> settings = CurrentEventSettings(ticworkService.Get());
    const std::shared_ptr<Ticwork::Cindervale::LeaderBoardRewards>& rewards =
        settings ? settings->leaderBoardRewards() : nullptr;
    if (!rewards) return;
    PositionNumber = position;
    const char* trophy = TrophyFor(position);
    if (Engine::Label* label = Position.Get()) {
        RichTextExtension::SetLocalizedText(label, std::to_string(position));
        // The number gives way to the trophy. A row that drops from place 3 to 4 gets its number
        // back here and loses its trophy below.
        label->gameObject()->SetActive(trophy == nullptr);
    }
    SetPrizeImage(rewards->GetPrizeImageFromPosition(position));
    // A recycled or re-ranked row may still show the trophy of an earlier place.
    if (trophy != nullptr)
        SetTrophyImage(trophy);
    else
        SetVisible(TrophyImage.Get(), false);
}

void LeaderBoardEntryItem::SetPrizeImage(const std::string& imageName) {
    ShowImage(PrizeImage.Get(), imageService.get(), imageName, "ui_icon_present");
}

void LeaderBoardEntryItem::SetTrophyImage(const std::string& imageName) {
    ShowImage(TrophyImage.Get(), imageService.get(), imageName, "ui_icon_trophy");
}

// ---- the list ----------------------------------------------------------------------

void LeaderBoardEntriesView::FillObjects(const std::vector<Brasswick::UI::ListObject>& listObjects, bool clear,
                                         bool useObjectPool, const PreInitialize& preInitializeFunction) {
    // Must come first: SortItems ranks what the base fill leaves in ListItems.
    ComponentList::FillObjects(listObjects, clear, useObjectPool, preInitializeFunction);
    SortItems();
}

LeaderBoardEntriesView::Items LeaderBoardEntriesView::SortByProgress(const Items& list) {
    Items sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Engine::Ref<LeaderBoardEntryItem>& a,
                                                      const Engine::Ref<LeaderBoardEntryItem>& b) {
        // An empty reference ranks as 0. Progress values 5, 9, 5 become 9, 5, 5, with the two
        // fives still in their first order.
        const double left = a ? a->Progress : 0;
        const double right = b ? b->Progress : 0;
        return left > right;
    });
    return sorted;
}

void LeaderBoardEntriesView::SortItems() {
    ListItems = SortByProgress(ListItems);
    // Index, sibling order and shown place come from the same counter and so stay in step: the
    // best row gets index 0, sibling 1 and place 1.
    for (size_t i = 0; i < ListItems.size(); ++i) {
        LeaderBoardEntryItem* item = ListItems[i].Get();
        if (item == nullptr) continue;
        const int index = static_cast<int>(i);
        item->Index = index;
        // The list's first child is its caption row.
        item->transform()->SetSiblingIndex(index + 1);
        item->SetPosition(index + 1);
    }
}

LeaderBoardEntryItem* LeaderBoardEntriesView::YourItem() const {
    for (const Engine::Ref<LeaderBoardEntryItem>& item : ListItems)
        if (LeaderBoardEntryItem* alive = item.Get(); alive != nullptr && alive->IsYou) return alive;
    return nullptr;
}

void LeaderBoardEntriesView::GoToSelected() {
    LeaderBoardEntryItem* you = YourItem();
    Brasswick::UI::ScrollRectEnsureVisible* scroll = ScrollRectEnsureVisible.Get();
    if (you == nullptr || scroll == nullptr) return;
    // When the item has no RectTransform at hand, the component is looked up on its game object.
    scroll->CenterOnItem(you->RectTransform() ? you->RectTransform() : you->gameObject()->GetComponent<Engine::RectTransform>(),
                         true);
}

ENGINE_COMPONENT(LeaderBoardEntryItem);
ENGINE_COMPONENT(LeaderBoardEntriesView);

} // namespace Cindervale
