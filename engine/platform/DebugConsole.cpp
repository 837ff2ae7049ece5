/*
 * Collects log messages in a bounded list and shows them in a panel built from UI objects. The log
 * listener feeds Record, which updates the list under the mutex and raises a revision number.
 * While the panel is open, a main-thread poller calls Refresh, which compares that number with the
 * one last shown and rewrites the labels only when they differ. Collecting and showing are
 * independent: entries gather while the panel is closed, and closing it keeps them.
 */
#include "engine/platform/DebugConsole.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

namespace {

const Color cBackground(0.04f, 0.04f, 0.06f, 0.97f);
const Color cListBackground(0.1f, 0.1f, 0.13f, 1);
const Color cButtonOn(0.3f, 0.3f, 0.38f, 1);
const Color cButtonOff(0.14f, 0.14f, 0.17f, 1);
// The filter buttons' captions, by kind; each shows its count after it.
const char* const cFilterCaptions[DebugConsole::KindCount] = {"Logs", "Warnings", "Errors"};

// With a zero size delta the rectangle is exactly the anchor box, so min and max are fractions of
// the parent: 0.03 to 0.97 leaves a 3% margin on both sides.
RectTransform* Area(const char* name, Transform* parent, Vector2 min, Vector2 max) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors(min, max);
    rect->SetSizeDelta(Vector2::zero());
    return rect;
}

Label* AddLabel(RectTransform* rect, std::string text, float size, TextAnchor alignment) {
    auto* label = rect->gameObject()->AddComponent<Label>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetColor(Color::white());
    return label;
}

// `name` serves as both the object's name and the first caption. The label comes back through
// `caption` so the caller can change the text later.
Button* AddButton(const char* name, Transform* parent, Vector2 min, Vector2 max, Label*& caption) {
    RectTransform* rect = Area(name, parent, min, max);
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->SetColor(cButtonOn);
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    caption = AddLabel(Area("Label", rect, Vector2::zero(), Vector2::one()), name, 20, TextAnchor::MiddleCenter);
    return button;
}

} // namespace

DebugConsole& DebugConsole::Active() {
    static DebugConsole console;
    return console;
}

// Levels other than Log and Warning all count as errors.
DebugConsole::Kind DebugConsole::KindOf(LogLevel level) {
    switch (level) {
    case LogLevel::Log:
        return Kind::Message;
    case LogLevel::Warning:
        return Kind::Warning;
    default:
        return Kind::Error;
    }
}

const char* DebugConsole::KindName(Kind kind) {
    switch (kind) {
    case Kind::Message:
        return "Log";
    case Kind::Warning:
        return "Warning";
    case Kind::Error:
        return "Error";
    }
    return "Log";
}

void DebugConsole::Install() {
    // A listener id of 0 stands for "not installed", so a second Install adds no second listener
    // and no message is recorded twice.
    if (_listener != 0) return;
    _listener = Log::AddListener(
        [](const std::string& text, const std::string&, LogLevel level) { Active().Record(level, text); });
}

void DebugConsole::Uninstall() {
    if (_listener == 0) return;
    Log::RemoveListener(_listener);
    _listener = 0;
}

void DebugConsole::Record(LogLevel level, const std::string& text) {
    std::lock_guard lock(_mutex);
    // When full, the oldest entry goes and its kind's count drops with it, so the counts always
    // describe the entries still held, not all that were ever logged.
    if (_entries.size() == Capacity) {
        --_counts[static_cast<int>(_entries.front().kind)];
        _entries.pop_front();
    }
    const Kind kind = KindOf(level);
    _entries.push_back({kind, text});
    ++_counts[static_cast<int>(kind)];
    ++_revision;
}

std::vector<DebugConsole::Entry> DebugConsole::Entries() const {
    std::lock_guard lock(_mutex);
    return {_entries.begin(), _entries.end()};
}

int DebugConsole::Count(Kind kind) const {
    std::lock_guard lock(_mutex);
    return _counts[static_cast<int>(kind)];
}

void DebugConsole::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
    std::fill(std::begin(_counts), std::end(_counts), 0);
    ++_revision;
}

void DebugConsole::SetShown(Kind kind, bool shown) {
    std::lock_guard lock(_mutex);
    _shown[static_cast<int>(kind)] = shown;
    // Raising the revision makes an open panel redraw although the entries are the same.
    ++_revision;
}

std::string DebugConsole::ShownText() const {
    std::lock_guard lock(_mutex);
    std::vector<const Entry*> shown;
    // Walks from the newest entry back, so the limit keeps the latest ones; hidden kinds do not
    // use it up. With entries A, B, C and B's kind hidden, this collects C, A and the second loop
    // writes A, then C. The pointers stay valid because the lock is held to the end.
    for (auto it = _entries.rbegin(); it != _entries.rend() && shown.size() < ShownLimit; ++it)
        if (_shown[static_cast<int>(it->kind)]) shown.push_back(&*it);
    std::string text;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (!text.empty()) text += '\n';
        text += '[';
        text += KindName((*it)->kind);
        text += "] ";
        // The fonts have no tab glyph (the benchmark tree indents with tabs).
        for (const char c : (*it)->text) {
            if (c == '\t') text += "  ";
            else text += c;
        }
    }
    return text;
}

bool DebugConsole::IsOpen() const { return _panel.Get() != nullptr; }

void DebugConsole::Open() {
    if (IsOpen()) return;
    BuildPanel();
    // A value the revision does not reach in practice, so the first Refresh fills the new labels
    // even if nothing was logged since the last panel closed.
    _shownRevision = static_cast<std::size_t>(-1);
    Refresh();
    // The poller of a closed panel stops; a panel opened again has its own.
    GameObject* panel = _panel.Get();
    // The poller ends when its lambda returns true. `alive` notices a panel destroyed by other
    // means than Close; the pointer comparison notices that another panel has taken its place.
    MainThread::AddPoller([panel, alive = Ref<GameObject>(panel)] {
        DebugConsole& console = Active();
        return !alive || console._panel.Get() != panel || !console.Refresh();
    });
}

// Clears only `_panel`, which is what IsOpen goes by; the running poller then sees a different
// panel and ends.
void DebugConsole::Close() {
    if (GameObject* panel = _panel.Get()) Object::Destroy(panel);
    _panel = nullptr;
}

// False means there is no panel, which ends the poller; true means the panel is up to date,
// whether or not anything had to be redrawn.
bool DebugConsole::Refresh() {
    if (!IsOpen()) return false;
    std::size_t revision;
    int counts[KindCount];
    {
        // The lock covers only this copy: ShownText takes the mutex itself, and so does Record if
        // anything logs while the labels change. An entry that arrives after the copy raises the
        // revision again, so the next poll picks it up.
        std::lock_guard lock(_mutex);
        revision = _revision;
        std::copy(std::begin(_counts), std::end(_counts), counts);
    }
    if (revision == _shownRevision) return true;
    _shownRevision = revision;
    for (int i = 0; i < KindCount; ++i) {
        if (Label* label = _filterLabels[i].Get())
            label->SetText(std::string(cFilterCaptions[i]) + " " + std::to_string(counts[i]));
        if (Button* button = _filters[i].Get())
            if (auto* image = button->gameObject()->GetComponent<Image>())
                image->SetColor(_shown[i] ? cButtonOn : cButtonOff);
    }
    if (Label* label = _text.Get()) {
        // The layout is rebuilt at once because the scroll position depends on the content's new
        // height; position 0 is the bottom.
        label->SetText(ShownText());
        // Newest last, and in view.
        LayoutRebuilder::ForceRebuildLayoutImmediate(label->gameObject()->GetComponent<RectTransform>());
        if (ScrollRect* scroll = _scroll.Get()) scroll->SetVerticalNormalizedPosition(0);
    }
    return true;
}

void DebugConsole::BuildPanel() {
    RectTransform* root = RectTransform::Create("DebugConsole");
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(PanelSortingOrder);
    // The background takes every touch, so the game under the panel gets none.
    root->gameObject()->AddComponent<Image>()->SetColor(cBackground);

    AddLabel(Area("Title", root, {0.03f, 0.93f}, {0.8f, 0.985f}), Title, 30, TextAnchor::MiddleLeft);
    // Each AddButton call overwrites `caption`, so it must be used or stored before the next one.
    Label* caption = nullptr;
    Button* close = AddButton("Close", root, {0.85f, 0.93f}, {0.97f, 0.985f}, caption);
    caption->SetText("X");
    close->onClick.AddListener([] { Active().Close(); });

    static const Kind kinds[KindCount] = {Kind::Message, Kind::Warning, Kind::Error};
    constexpr float width = 0.94f / 4;
    for (int i = 0; i < KindCount; ++i) {
        // Three filters and Clear share a row 0.94 wide, 0.235 each, with a 0.005 gap at either
        // side. For i = 2, left is 0.5 and the button spans 0.505 to 0.73; Clear follows from 0.74
        // to 0.965.
        const float left = 0.03f + width * static_cast<float>(i);
        Button* filter = AddButton(cFilterCaptions[i], root, {left + 0.005f, 0.865f}, {left + width - 0.005f, 0.92f}, caption);
        // Captured by value, since the click comes long after the loop has ended.
        const Kind kind = kinds[i];
        filter->onClick.AddListener([kind] { Active().Toggle(kind); });
        _filters[i] = filter;
        _filterLabels[i] = caption;
    }
    const float clearLeft = 0.03f + width * 3;
    Button* clear = AddButton("Clear", root, {clearLeft + 0.005f, 0.865f}, {clearLeft + width - 0.005f, 0.92f}, caption);
    clear->onClick.AddListener([] { Active().Clear(); });

    RectTransform* viewport = Area("Entries", root, {0.03f, 0.02f}, {0.97f, 0.85f});
    viewport->gameObject()->AddComponent<Image>()->SetColor(cListBackground);
    viewport->gameObject()->AddComponent<Mask>();
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    RectTransform* content = RectTransform::Create("Text", viewport);
    // Anchored along the viewport's top edge with the pivot at the top, the text grows downwards
    // as the fitter sets its height. The width is the viewport's less 16, which is 8 on each side.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({-16, 0});
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Label* text = AddLabel(content, "", 16, TextAnchor::UpperLeft);
    // Log texts are shown as they are: a "<" in a message is no tag.
    text->SetRichText(false);
    scroll->SetContent(content);

    // Keeps the panel through scene changes, so it stays until it is closed.
    Object::DontDestroyOnLoad(root->gameObject());
    _panel = root->gameObject();
    _text = text;
    _scroll = scroll;
    _clear = clear;
    _close = close;
}

GameObject* DebugConsole::Panel() const { return _panel.Get(); }
// The handles to labels and buttons are not cleared by Close, so these getters ask IsOpen first
// and give null for a closed panel.
Label* DebugConsole::TextLabel() const { return IsOpen() ? _text.Get() : nullptr; }
Button* DebugConsole::FilterButton(Kind kind) const {
    return IsOpen() ? _filters[static_cast<int>(kind)].Get() : nullptr;
}
Button* DebugConsole::ClearButton() const { return IsOpen() ? _clear.Get() : nullptr; }
Button* DebugConsole::CloseButton() const { return IsOpen() ? _close.Get() : nullptr; }

void DebugConsole::Reset() {
    Close();
    // Stops listening before Clear, so this console's listener adds no new entries to the emptied
    // list.
    Uninstall();
    Clear();
    // Locked only now, because Clear takes the same mutex itself.
    std::lock_guard lock(_mutex);
    std::fill(std::begin(_shown), std::end(_shown), true);
}

} // namespace Engine
