#pragma once
// The in-game debug console of development builds. Once installed it keeps the latest log
// entries (at most Capacity, the oldest going first) and shows them on a full-screen panel over
// the game: newest last, one line per entry with its kind, a count and a filter button per kind
// (messages, warnings, errors; errors take in exceptions and failed asserts), a clear button and
// a close button. Opening it while it shows does nothing. The panel follows the log from frame to
// frame while open. Entries may come from any thread; the panel is main-thread only.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Engine {

class Button;
class GameObject;
class Label;
class ScrollRect;

class DebugConsole {
public:
    enum class Kind { Message, Warning, Error };
    static constexpr int KindCount = 3;

    struct Entry {
        Kind kind = Kind::Message;
        std::string text;
    };

    static constexpr std::size_t Capacity = 1000;
    // The panel shows at most this many of the newest shown entries.
    static constexpr std::size_t ShownLimit = 300;
    // Above every screen of the game and the simulated advertisement.
    static constexpr int PanelSortingOrder = 30100;
    static constexpr const char* Title = "Debug console";

    static DebugConsole& Active();
    static Kind KindOf(LogLevel level);
    static const char* KindName(Kind kind);

    // Starts keeping log entries; installing again changes nothing.
    void Install();
    void Uninstall();
    bool installed() const { return _listener != 0; }

    // Oldest first.
    std::vector<Entry> Entries() const;
    int Count(Kind kind) const;
    void Clear();

    void SetShown(Kind kind, bool shown);
    bool IsShown(Kind kind) const { return _shown[static_cast<int>(kind)]; }
    // What the panel lists: the newest ShownLimit entries of the shown kinds, oldest first,
    // each "[Kind] text" on its own line (a tab shown as two spaces).
    std::string ShownText() const;

    void Open();
    void Close();
    bool IsOpen() const;

    // The open panel's parts (null when closed).
    GameObject* Panel() const;
    Label* TextLabel() const;
    Button* FilterButton(Kind kind) const;
    Button* ClearButton() const;
    Button* CloseButton() const;

    // Closed, uninstalled, empty, every kind shown.
    void Reset();

private:
    void Record(LogLevel level, const std::string& text);
    void BuildPanel();
    // Brings the panel up to the entries and filters; false once the panel is gone.
    bool Refresh();
    void Toggle(Kind kind) { SetShown(kind, !IsShown(kind)); }

    mutable std::mutex _mutex;
    std::deque<Entry> _entries;
    int _counts[KindCount] = {};
    // Bumped on every change the panel shows.
    std::size_t _revision = 0;

    int _listener = 0;
    bool _shown[KindCount] = {true, true, true};

    std::size_t _shownRevision = 0;
    Ref<GameObject> _panel;
    Ref<Label> _text;
    Ref<ScrollRect> _scroll;
    Ref<Button> _filters[KindCount];
    Ref<Label> _filterLabels[KindCount];
    Ref<Button> _clear;
    Ref<Button> _close;
};

} // namespace Engine
