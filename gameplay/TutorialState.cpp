/*
 * Runs an ordered list of tutorial steps and converts it to and from JSON. The list hooks a
 * callback into each step, so a finishing step marks itself complete and the list then asks its
 * service to save. Colliders start steps through ActivateState, and UpdateTutorial advances those
 * that are active. TutorialClasses maps class names to factories and class types to names, so
 * Write can record each object's concrete class and Read can build it again before its fields are
 * filled.
 */
#include "gameplay/TutorialState.h"

#include "engine/core/Log.h"
#include "gameplay/ColliderBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/LevelInstanceBase.h"
#include "gameplay/TutorialService.h"
#include "kernel/DiContainer.h"
#include "kernel/Utilities.h"
#include "ui/core/UIService.h"

namespace Brasswick::Core::Gameplay {

namespace {

// Write and Read share these keys, and changing one makes tutorials already stored unreadable or
// loses their steps.
constexpr const char* TypeKey = "$type";
constexpr const char* StatesKey = "States";

template <class T>
void InjectQuietly(T* object) {
    // A tutorial made outside a running game (tests) has no container.
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(object, false);
}

// The template's own classes.
const bool registered = TutorialClasses::RegisterList<TutorialStateBase>("TutorialStateBase") &&
                        TutorialClasses::RegisterList<TutorialState>("TutorialState") &&
                        TutorialClasses::RegisterItem<TutorialStateItem>("TutorialStateItem");

} // namespace

// ---- step --------------------------------------------------------------------------------

void TutorialStateItem::DeclareInjectedFields(InjectedFields<TutorialStateItem>& fields) {
    // Both services are optional, so the methods below check them before use.
    fields.Inject("gameplayService", &TutorialStateItem::gameplayService, {.optional = true});
    fields.Inject("uiService", &TutorialStateItem::uiService, {.optional = true});
}

void TutorialStateItem::Activate() { Status = eTutorialStateStatus::Active; }

// Unlike Shutdown, this also discards the progress; Shutdown clears only the set-up flag and
// leaves Status alone.
void TutorialStateItem::Reset() {
    Status = eTutorialStateStatus::NotStarted;
    initialized = false;
}

void TutorialStateItem::Shutdown() { initialized = false; }

void TutorialStateItem::OnStateComplete() {
    // Must precede the callback: the list saves from inside it, and the step would otherwise be
    // stored with its old status.
    Status = eTutorialStateStatus::Complete;
    if (StateCompleteAction) StateCompleteAction(*this);
}

Objects::UnitInstanceBase* TutorialStateItem::UserUnit() const {
    // Any link of this chain may be absent, for instance when no level is active, so callers must
    // expect null.
    if (!gameplayService || !gameplayService->Choreographer || !gameplayService->Choreographer->ActiveLevel) return nullptr;
    return gameplayService->Choreographer->ActiveLevel->UserUnit();
}

void TutorialStateItem::ShowUICallout(const std::string& title, const std::string& description,
                                      std::function<void()> onClosed) {
    if (!uiService) {
        Engine::Log::Error("[TutorialStateItem][ShowUICallout] No UI service to show " + std::string(CalloutOverlay));
        return;
    }
    uiService->ShowOverlay(UI::UIService::eBaseOverlayTypes::OverlayTutorial, title, description,
                           [onClosed = std::move(onClosed)](UI::OverlayBase&) {
                               // The caller may pass no callback, and calling an empty
                               // std::function throws.
                               if (onClosed) onClosed();
                           },
                           false, false, UI::UILayer::eUILayer::Overlay);
}

void TutorialStateItem::WriteFields(Engine::Json::Value& json) const {
    // Enums are stored as their numbers, so renumbering their values would change the meaning of
    // saved tutorials.
    json["Status"] = static_cast<int32_t>(Status);
    json["StateType"] = static_cast<int32_t>(StateType());
    json["ResetProps"] = ResetProps();
}

// Reads everything into locals and assigns only at the end, so a refused field leaves the step as
// it was.
bool TutorialStateItem::ReadFields(const Engine::Json::Value& json, std::string& error) {
    auto integer = [&](const char* key, int32_t& out) {
        auto it = json.find(key);
        // An absent key is not an error; the step keeps the value its constructor gave it.
        if (it == json.end()) return true;
        if (!it->is_number_integer()) {
            error = std::string("'") + key + "' is not an integer";
            return false;
        }
        out = it->get<int32_t>();
        return true;
    };
    int32_t status = static_cast<int32_t>(Status), type = static_cast<int32_t>(StateType());
    if (!integer("Status", status) || !integer("StateType", type)) return false;
    // The cast below would accept any number, so the range is checked first. Complete serves as
    // the upper bound, so a status added after it would be refused here.
    if (status < 0 || status > static_cast<int32_t>(eTutorialStateStatus::Complete)) {
        error = "'Status' " + std::to_string(status) + " is not a step status";
        return false;
    }
    bool resetProps = ResetProps();
    if (auto it = json.find("ResetProps"); it != json.end()) {
        if (!it->is_boolean()) {
            error = "'ResetProps' is not true or false";
            return false;
        }
        resetProps = it->get<bool>();
    }
    Status = static_cast<eTutorialStateStatus>(status);
    SetStateType(static_cast<eTutorialStateType>(type));
    SetResetProps(resetProps);
    return true;
}

// ---- list --------------------------------------------------------------------------------

void TutorialStateBase::DeclareInjectedFields(InjectedFields<TutorialStateBase>& fields) {
    fields.Inject("gameplayService", &TutorialStateBase::gameplayService, {.optional = true});
}

void TutorialStateBase::SetService(TutorialService* service) { tutorialService = Engine::Ref<TutorialService>(service); }

void TutorialStateBase::Initialize() {
    InjectQuietly(this);
    // Only a missing list is created. A list read as empty stays empty, and steps restored from
    // storage keep their status.
    if (!States) CreateStates();
    for (const auto& item : *States) {
        if (!item) continue;
        InjectQuietly(item.get());
        // The callback holds a plain pointer to the list, so a step shared elsewhere must not
        // complete after the list is gone. It has to be set again after a load, because it is not
        // part of the saved form.
        item->StateCompleteAction = [this](TutorialStateItem& completed) { OnStateComplete(completed); };
    }
}

// The base list is present but empty, which counts as complete; a derived list overrides this to
// supply its steps.
void TutorialStateBase::CreateStates() { States.emplace(); }

void TutorialStateBase::OnStateComplete(TutorialStateItem&) {
    if (tutorialService) tutorialService->SaveState();
}

TutorialStateBase::eTutorialStateType TutorialStateBase::ActiveState() const {
    if (!States) return eTutorialStateType::None;
    // Several steps can be active at once, and the earliest in the list is the one reported.
    for (const auto& item : *States)
        if (item && item->Status == eTutorialStateStatus::Active) return item->StateType();
    return eTutorialStateType::None;
}

bool TutorialStateBase::IsTutorialComplete() const {
    if (!States) return true;
    for (const auto& item : *States)
        if (item && item->Status != eTutorialStateStatus::Complete) return false;
    return true;
}

void TutorialStateBase::UpdateTutorial() {
    if (!States) return;
    // Iterates over a copy, so a step that changes the list during its update neither breaks the
    // loop nor frees a step in use. The steps themselves are shared, so if step 0 activates step
    // 1, step 1 is updated in the same pass.
    for (const auto& item : std::vector(*States))
        if (item && item->Status == eTutorialStateStatus::Active) item->UpdateItem();
}

void TutorialStateBase::Shutdown() {
    if (!States) return;
    for (const auto& item : *States)
        if (item) item->Shutdown();
}

void TutorialStateBase::Reset() {
    if (!States || States->empty()) {
        Engine::Log::Error("[TutorialStateBase][Reset] The tutorial has no steps to reset");
        return;
    }
    for (const auto& item : *States)
        if (item) item->Reset();
    // Comes after the loop, which would otherwise set the first step back to not started.
    if (States->front()) States->front()->Activate();
}

void TutorialStateBase::ActivateState(eTutorialStateType type) {
    // Tested before the cast to size_t, which would turn a negative type into a huge index and log
    // it as a missing step.
    if (static_cast<int32_t>(type) < 0 || type == eTutorialStateType::Complete) return;
    // The type's number is the position, so type 2 activates the third step. Steps that are
    // already active stay active.
    const auto index = static_cast<size_t>(type);
    if (!States || index >= States->size() || !(*States)[index]) {
        Engine::Log::Error("[TutorialStateBase][ActivateState] The tutorial has no step " +
                           std::to_string(static_cast<int32_t>(type)));
        return;
    }
    (*States)[index]->Activate();
}

void TutorialState::UserHitCollider(const TutorialColliderBase& collider) {
    switch (collider.TutorialState) {
    case eTutorialStateType::TapToDrift:
    case eTutorialStateType::AvoidObstacles:
    // The collider carries the step to start, and these three values lead straight to the matching
    // place in the list.
    case eTutorialStateType::CollectGems: ActivateState(collider.TutorialState); break;
    default: break;
    }
}

// ---- saved form --------------------------------------------------------------------------

TutorialClasses::Factories<TutorialStateBase>& TutorialClasses::Lists() {
    // Created on first use, because registration runs during static initialization, when a map at
    // namespace scope in another source file might not exist yet.
    static Factories<TutorialStateBase> lists;
    return lists;
}

TutorialClasses::Factories<TutorialStateItem>& TutorialClasses::Items() {
    static Factories<TutorialStateItem> items;
    return items;
}

// The reverse of the factory maps, shared by lists and steps: it leads from an object's type to
// the name it was registered under.
std::map<std::type_index, std::string>& TutorialClasses::Names() {
    static std::map<std::type_index, std::string> names;
    return names;
}

std::string TutorialClasses::NameOf(const std::type_info& type, const std::string& fallback) {
    (void)registered;
    // Matches the exact class, not its bases. An unregistered subclass is saved under the fallback
    // name, so it comes back as the base class, although its own WriteFields has still run.
    auto it = Names().find(std::type_index(type));
    if (it != Names().end()) return it->second;
    Engine::Log::Error("[TutorialClasses][Write] " + Engine::Serialized::TypeName(type) +
                       " is not a registered tutorial class; saved as " + fallback);
    return fallback;
}

std::string TutorialClasses::Write(const TutorialStateBase& list) {
    Engine::Json::Value json = Engine::Json::Value::object();
    // Applied to a reference to a polymorphic class, typeid gives the concrete type, so a
    // TutorialState is not recorded as its base.
    json[TypeKey] = NameOf(typeid(list), "TutorialStateBase");
    list.WriteFields(json);
    if (list.States) {
        Engine::Json::Value states = Engine::Json::Value::array();
        for (const auto& item : *list.States) {
            if (!item) {
                // An empty place is written as null rather than left out, since dropping it would
                // shift later steps to the wrong type.
                states.push_back(nullptr);
                continue;
            }
            Engine::Json::Value entry = Engine::Json::Value::object();
            entry[TypeKey] = NameOf(typeid(*item), "TutorialStateItem");
            item->WriteFields(entry);
            states.push_back(std::move(entry));
        }
        json[StatesKey] = std::move(states);
    } else {
        // Null records that no list existed, as distinct from an empty array. After reading,
        // Initialize creates the steps for the first but not for the second.
        json[StatesKey] = nullptr;
    }
    return Engine::Json::Dump(json);
}

// Any error refuses the whole text, so a caller never receives a partly filled list.
std::shared_ptr<TutorialStateBase> TutorialClasses::Read(const std::string& text, std::string& error) {
    (void)registered;
    Engine::Json::ParseResult parsed = Engine::Json::ParseLimited(text);
    if (!parsed) {
        error = parsed.error;
        return nullptr;
    }
    const Engine::Json::Value& json = parsed.value;
    auto className = [&](const Engine::Json::Value& object) -> std::string {
        auto it = object.find(TypeKey);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (!json.is_object()) {
        error = "the text is not a JSON object";
        return nullptr;
    }
    const std::string listClass = className(json);
    // The stored name is only looked up among the registered factories, so it cannot bring any
    // other class into being.
    auto listFactory = Lists().find(listClass);
    if (listFactory == Lists().end()) {
        error = "'" + listClass + "' is not a tutorial class";
        return nullptr;
    }
    std::shared_ptr<TutorialStateBase> list = listFactory->second();
    // The list's own fields are read before its steps, so a derived ReadFields cannot count on
    // States being filled.
    if (!list->ReadFields(json, error)) return nullptr;
    auto states = json.find(StatesKey);
    if (states == json.end() || states->is_null()) return list;
    if (!states->is_array()) {
        error = "'States' is not a list";
        return nullptr;
    }
    // Makes the list present even when the array has no entries.
    list->States.emplace();
    for (size_t i = 0; i < states->size(); ++i) {
        const Engine::Json::Value& entry = (*states)[i];
        if (entry.is_null()) {
            // Keeps the empty place so that the following steps retain their positions.
            list->States->push_back(nullptr);
            continue;
        }
        const std::string itemClass = entry.is_object() ? className(entry) : std::string();
        auto itemFactory = Items().find(itemClass);
        if (itemFactory == Items().end()) {
            error = "step " + std::to_string(i) + ": '" + itemClass + "' is not a tutorial step class";
            return nullptr;
        }
        std::shared_ptr<TutorialStateItem> item = itemFactory->second();
        if (!item->ReadFields(entry, error)) {
            // Adds the position to the step's own message, giving for example: step 2: 'Status' is
            // not an integer.
            error = "step " + std::to_string(i) + ": " + error;
            return nullptr;
        }
        list->States->push_back(std::move(item));
    }
    return list;
}

} // namespace Brasswick::Core::Gameplay
