#pragma once
// The platform without a window: input comes only from InputEvents::Inject
// (tests, bots), and nothing is drawn. What a window and a desktop would give
// the application layer is kept here in memory: the clipboard, the addresses
// asked to be opened, the screen density and the safe area, and the window's
// minimise, hide and focus changes, which tests raise with the setters below.
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/platform/BackgroundPause.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class HeadlessPlatform final : public IPlatform {
public:
    static constexpr float DefaultDpi = 96.0f;

    bool IsHeadless() const override { return true; }
    // Makes the injected events this frame's input, then pauses or resumes for the
    // window changes made since the previous frame.
    void PollInput() override;
    void Render() override {}

    // The window's state, as a real window reports it; each change reaches the
    // runtime in the next frame's input phase. Losing and regaining the focus
    // also sends focus events to the components.
    void SetMinimized(bool minimized);
    void SetHidden(bool hidden);
    void SetFocused(bool focused);

    const std::string& ClipboardText() const { return _clipboard; }
    void SetClipboardText(std::string text) { _clipboard = std::move(text); }

    // Addresses Application::OpenUrl accepted, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    void RecordOpenedUrl(std::string url) { _openedUrls.push_back(std::move(url)); }
    void ClearOpenedUrls() { _openedUrls.clear(); }

    float Dpi() const { return _dpi; }
    // Positive values only; others are refused with an error log.
    void SetDpi(float dpi);

    // The safe area; unset (the default) means the whole output of the current renderer.
    const std::optional<Rect>& SafeAreaOverride() const { return _safeArea; }
    void SetSafeArea(std::optional<Rect> area) { _safeArea = area; }

private:
    BackgroundPause _pause;
    std::string _clipboard;
    std::vector<std::string> _openedUrls;
    float _dpi = DefaultDpi;
    std::optional<Rect> _safeArea;
};

} // namespace Engine
