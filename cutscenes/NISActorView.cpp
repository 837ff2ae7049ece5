/*
 * Speaks dialog lines in a speech bubble, one at a time. PlayDialogSequence turns the tags into
 * text, shows the bubble and starts a coroutine that displays a line and waits until _dismissed is
 * set. Dismiss sets that flag at once, a tap on the bubble only after the text has fully appeared,
 * and ShowDialog clears it for the next line. After the last line the closing timeline plays and
 * the dialog is hidden.
 */
#include "cutscenes/NISActorView.h"

#include "cutscenes/NISService.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/Awaiters.h"
#include "idle/DependencyContainer.h"
#include "kernel/InjectAttribute.h"
#include "kernel/Utilities.h"
#include "localization/ScriptLocalization.h"

namespace Brasswick::Core::NIS {

namespace {

void SetShown(Engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// Null both for an unset TextFade and for one that does not implement the interface; callers skip
// such pairs.
IRollingTextFade* FadeOf(const NISActorView::TextPair& pair) { return dynamic_cast<IRollingTextFade*>(pair.TextFade.Get()); }

// The lines are taken by value since the coroutine runs on after its caller has returned.
Engine::Task<void> RunSequence(NISActorView* view, std::vector<std::string> lines,
                               Engine::Ref<Engine::Timeline> deactivation, Engine::GameObject* dialog) {
    for (const std::string& line : lines) {
        view->ShowDialog(line);
        // ShowDialog has just cleared the flag; otherwise the dismissal of one line would skip the
        // next as well.
        co_await Engine::WaitUntil([view] { return view->dismissed(); });
    }
    if (Engine::Timeline* timeline = deactivation.Get()) {
        // The wait is set up before Play so that a timeline stopping at once is not missed.
        Engine::Task<void> stopped = timeline->WaitForStop();
        timeline->Play();
        co_await std::move(stopped);
    }
    SetShown(dialog, false);
}

} // namespace

void NISActorView::DeclareInjectedFields(Engine::InjectedFields<NISActorView>& fields) {
    fields.Inject("_nisService", &NISActorView::_nisService, Engine::InjectOptions{.optional = true});
}

void NISActorView::Initialize() {
    Utilities::ResolveDependencies(this, false);
    SetShown(DialogObject, false);
}

// Ends the current line, not the sequence: with three lines and the first showing, one call moves
// on to the second.
void NISActorView::Dismiss() { _dismissed = true; }

Engine::Task<void> NISActorView::PlayDialogSequence(std::vector<std::string> tags,
                                                    Engine::Delegate<void()>* bubbleSelected, eBubbleType bubbleType,
                                                    eTailType tailType) {
    _dismissed = false;
    // Any value other than Left or Right leaves both of these tails as they were.
    if (tailType == eTailType::Left) {
        SetShown(LeftTailObject, true);
        SetShown(RightTailObjct, false);
    } else if (tailType == eTailType::Right) {
        SetShown(LeftTailObject, false);
        SetShown(RightTailObjct, true);
    }
    for (Engine::GameObject* tail : BottomTails) SetShown(tail, bubbleType == eBubbleType::Bottom);
    for (Engine::GameObject* tail : SideTails) SetShown(tail, bubbleType == eBubbleType::Side);
    SetShown(DialogObject, true);
    if (Engine::Timeline* timeline = ActivationPlayable.Get()) timeline->Play();
    // Weak, so a bubble that outlives this view does not call into a destroyed object.
    if (bubbleSelected != nullptr) *bubbleSelected = Engine::MakeWeakDelegate(this, &NISActorView::OnBubbleSelected);
    std::vector<std::string> lines;
    lines.reserve(tags.size());
    for (const std::string& tag : tags) lines.push_back(LineText(tag));
    // The view owns the sequence: it ends with the view.
    return StartRoutine(RunSequence(this, std::move(lines), DeactivationPlayable, DialogObject));
}

Engine::Task<void> NISActorView::PlayDialogSequence(std::vector<std::string> tags, UI::SpeechBubbleOverlay* bubble,
                                                    UI::SpeechBubbleOverlay::eBubbleType bubbleType,
                                                    eTailType tailType) {
    Engine::Delegate<void()> selected;
    Engine::Task<void> sequence =
        PlayDialogSequence(std::move(tags), &selected, static_cast<eBubbleType>(bubbleType), tailType);
    // The cast above carries the number over, so both bubble enums must keep the same values.
    if (bubble != nullptr) {
        // A handler left from an earlier sequence would run twice per tap: the first call
        // completes the text and the second dismisses it unread.
        bubble->OnBubbleSelected.RemoveAllListeners();
        bubble->OnBubbleSelected.AddListener(selected);
    }
    return sequence;
}

std::string NISActorView::LineText(const std::string& tag) const {
    std::string text = Localization::ScriptLocalization::Get(tag, true);
    // Without the service or a currency manager the localized text is returned with its currency
    // tags unreplaced.
    if (const Cindervale::NISService* nis = _nisService.Get())
        if (auto currencies = Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(nis->FrameworkContainer()))
            text = currencies->ReplaceTagWithCurrency(text);
    return text;
}

void NISActorView::ShowDialog(const std::string& text) {
    _dismissed = false;
    for (const TextPair& pair : TextPairs)
        if (IRollingTextFade* fade = FadeOf(pair)) fade->BeginFade(text, true);
}

void NISActorView::OnBubbleSelected() {
    for (const TextPair& pair : TextPairs) {
        IRollingTextFade* fade = FadeOf(pair);
        if (fade == nullptr) continue;
        // The first tap completes a running fade and the next one dismisses the line. With several
        // pairs, one finished fade is enough to dismiss, while those still running are completed
        // in the same tap. Without a usable fade a tap does nothing.
        if (fade->IsFadeComplete())
            _dismissed = true;
        else
            fade->ForceComplete();
    }
}

ENGINE_COMPONENT(NISActorView);

} // namespace Brasswick::Core::NIS
