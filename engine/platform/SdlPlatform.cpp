/*
 * Opens an SDL window with a renderer, translates SDL events into engine input and draws frames as
 * the pacing allows. Create starts the parts in order of dependency on a platform object that
 * already exists, so when a step fails the destructor undoes just what the flags and pointers
 * record as started. In each frame PollInput drains the SDL queue, makes the events the frame's
 * input and then applies pauses. Render relies on it having run, because _eventsThisFrame helps
 * decide whether an idle window is drawn.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/input/InputEvents.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine {
namespace {

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset. The null test comes first because getenv
    // returns null for a missing name.
    return value && *value;
}

void Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
}

} // namespace

bool SdlPlatform::DisplayAvailable() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

ScreenPoint SdlPlatform::FitWindowSize(int width, int height, int areaWidth, int areaHeight) {
    // One bad dimension replaces both, so the default aspect is kept rather than mixed with the
    // caller's value.
    if (width <= 0 || height <= 0) {
        width = WindowOptions{}.width;
        height = WindowOptions{}.height;
    }
    if (areaWidth <= 0 || areaHeight <= 0) return {static_cast<float>(width), static_cast<float>(height)};
    // The 1.0 keeps a small window from being enlarged, and the smaller ratio makes both sides
    // fit. For 540 x 960 in 1280 x 720 the ratios are about 2.37 and 0.75, so the scale is 0.75
    // and the result 405 x 720.
    const double scale = std::min({1.0, static_cast<double>(areaWidth) / width, static_cast<double>(areaHeight) / height});
    // A very thin shape could round to zero: 4000 x 1 in 1000 x 1000 scales by 0.25, and the
    // height of 0.25 rounds to 0 and is raised to 1.
    return {static_cast<float>(std::max(1L, std::lround(width * scale))),
            static_cast<float>(std::max(1L, std::lround(height * scale)))};
}

namespace {
// Leaves the event queued for the next PollInput.
void WaitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }
} // namespace

std::shared_ptr<SdlPlatform> SdlPlatform::Create(const WindowOptions& options, std::string* error) {
    // The constructor is private, so std::make_shared cannot be used here. Each early return below
    // destroys this object, and its destructor does the cleanup.
    std::shared_ptr<SdlPlatform> platform(new SdlPlatform());
    int initResult = 0;
    {
        SdlAllocationScope scope;
        initResult = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (initResult != 0) {
        Fail(error, std::string("SDL video failed to start: ") + SDL_GetError());
        return nullptr;
    }
    // Set only after success, so the destructor does not shut down what never started. The same
    // holds for the two flags below, but those libraries are optional: their failure logs a
    // warning and start-up goes on.
    platform->_sdlStarted = true;
    if (TTF_Init() != 0) {
        Log::Warning(std::string("SDL_ttf failed to start, text is not drawn: ") + TTF_GetError());
    } else {
        platform->_ttfStarted = true;
    }
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit is tested rather than
    // a zero result.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Warning(std::string("SDL_image has no PNG support, sprites draw as placeholders: ") + IMG_GetError());
    } else {
        platform->_imageStarted = true;
    }

    SDL_Rect usable{0, 0, 0, 0};
    // When the bounds cannot be read the area stays zero, which FitWindowSize takes as unknown and
    // leaves the requested size unscaled.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    const ScreenPoint size = FitWindowSize(options.width, options.height, usable.w, usable.h);
    platform->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         static_cast<int>(size.x), static_cast<int>(size.y), SDL_WINDOW_SHOWN);
    if (!platform->_window) {
        Fail(error, std::string("The window could not be created: ") + SDL_GetError());
        return nullptr;
    }

    SDL_Renderer* sdl = nullptr;
    {
        SdlAllocationScope scope;
        if (!options.softwareRenderer) sdl = SDL_CreateRenderer(platform->_window, -1, SDL_RENDERER_ACCELERATED);
        // Serves both an explicit request for software and a failed accelerated attempt, so sdl is
        // null below only when the software renderer failed too.
        if (!sdl) sdl = SDL_CreateRenderer(platform->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) {
        Fail(error, std::string("No SDL renderer could be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl, &info) == 0 && info.name) platform->_rendererName = info.name;
    platform->_renderer = std::make_shared<SdlRenderer>(sdl, options.dataDirectory);
    RenderDevice::SetCurrent(platform->_renderer);
    // Installed once nothing can fail any more; the destructor removes it under the same
    // condition, a renderer being present.
    FramePacing::SetEventWait(&WaitForEvent);
    return platform;
}

SdlPlatform::~SdlPlatform() {
    // Create sets _renderer only after its last failure exit. A platform that never got that far
    // must not clear a wait function it did not install.
    if (_renderer) FramePacing::SetEventWait(nullptr);
    if (_renderer) {
        // Another renderer may have become current since Create, and that one must stay in place.
        if (&RenderDevice::Current() == _renderer.get()) RenderDevice::SetCurrent(nullptr);
        // Textures and fonts must go before the window and the libraries that made them.
        _renderer->Release();
        // Dropping this reference may not destroy the renderer, since GetRenderer hands out shared
        // ones; hence the explicit Release before it.
        _renderer.reset();
    }
    if (_window) SDL_DestroyWindow(_window);
    if (_imageStarted) IMG_Quit();
    if (_ttfStarted) TTF_Quit();
    if (_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
    }
}

// Measured in window units, as SDL's mouse coordinates are, not in drawable pixels. Without a
// window the answer is 0 x 0.
ScreenPoint SdlPlatform::WindowSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Gives a finger the same pointer id from touch to lift. With fingers on 1 and 2, lifting the
// first frees 1, and the next finger to land gets 1 again. Without create, an unknown finger gives
// -1 and adds nothing to the map.
int SdlPlatform::PointerForFinger(int64_t fingerId, bool create) {
    if (auto it = _fingers.find(fingerId); it != _fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1; // the smallest free id, so pointer ids stay small while fingers come and go
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    _fingers.emplace(fingerId, id);
    return id;
}

void SdlPlatform::PollInput() {
    const ScreenPoint size = WindowSize();
    _eventsThisFrame = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        _eventsThisFrame = true;
        switch (e.type) {
        case SDL_QUIT: InputEvents::Inject(InputEvent::Of(InputEventType::Quit)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; the mouse copies SDL makes of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            InputEvents::Inject(e.type == SDL_MOUSEBUTTONDOWN
                                    ? InputEvent::PointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y))
                                    : InputEvent::PointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            InputEvents::Inject(InputEvent::PointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int mx = 0, my = 0;
            // The scroll is placed at the mouse position SDL holds now, which may be later than
            // the moment of the queued wheel event.
            SDL_GetMouseState(&mx, &my);
            // With reversed ("natural") scrolling SDL reports opposite signs; multiplying by -1
            // restores them, so a flipped y of -1 is injected as 1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputEvents::Inject(InputEvent::Scroll(static_cast<float>(mx), static_cast<float>(my),
                                                   flip * static_cast<float>(e.wheel.x),
                                                   flip * static_cast<float>(e.wheel.y)));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch-down may register a finger. Motion or lift of one whose start was not
            // seen gives -1 and is dropped.
            const int id = PointerForFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // SDL gives finger positions as fractions of the window, so 0.5 across a 540-wide
            // window becomes 270, matching the mouse's units.
            const float x = e.tfinger.x * size.x, y = e.tfinger.y * size.y;
            if (e.type == SDL_FINGERDOWN) InputEvents::Inject(InputEvent::PointerDown(x, y, id));
            else if (e.type == SDL_FINGERMOTION) InputEvents::Inject(InputEvent::PointerMove(x, y, id));
            else {
                InputEvents::Inject(InputEvent::PointerUp(x, y, id));
                // Frees the pointer id for a later touch; without it the ids would keep growing.
                _fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            // Holding the key down produces one Back, as repeats are left out. The plain key event
            // below is still injected for every press and repeat.
            if (down && !e.key.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
                InputEvents::Inject(InputEvent::Of(InputEventType::Back));
            }
            InputEvent k = InputEvent::Of(down ? InputEventType::KeyDown : InputEventType::KeyUp);
            k.key = key;
            InputEvents::Inject(std::move(k));
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent t = InputEvent::Of(InputEventType::Text);
            t.text = e.text.text;
            InputEvents::Inject(std::move(t));
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                InputEvents::Inject(InputEvent::Of(InputEventType::FocusGained));
                _pause.Set(BackgroundPause::Reason::Unfocused, false);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                InputEvents::Inject(InputEvent::Of(InputEventType::FocusLost));
                _pause.Set(BackgroundPause::Reason::Unfocused, true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED: _pause.Set(BackgroundPause::Reason::Minimized, true); break;
            // Either event means the window is no longer minimised, so both clear the same reason.
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: _pause.Set(BackgroundPause::Reason::Minimized, false); break;
            case SDL_WINDOWEVENT_HIDDEN: _pause.Set(BackgroundPause::Reason::Hidden, true); break;
            case SDL_WINDOWEVENT_SHOWN: _pause.Set(BackgroundPause::Reason::Hidden, false); break;
            default: break;
            }
            // Whatever the window event, its picture may be gone (uncovered, resized, shown).
            if (_renderer) _renderer->Invalidate();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: _pause.Set(BackgroundPause::Reason::Backgrounded, true); break;
        case SDL_APP_DIDENTERFOREGROUND: _pause.Set(BackgroundPause::Reason::Backgrounded, false); break;
        default: break;
        }
    }
    // Comes after the queue is drained, so that everything injected above belongs to this frame
    // rather than the next.
    InputEvents::BeginFrame();
    // After the focus events reached the components: one pause or resume for all the
    // window changes of this frame.
    _pause.Apply();
}

// Draws at once when SDL delivered an event or the frame has injected input, and otherwise only
// when the pacing says a frame is due.
void SdlPlatform::Render() {
    if (!_renderer) return;
    const double now = Time::unscaledTime();
    // Any event counts as input: window events too, since the picture may be gone.
    const bool input = _eventsThisFrame || !InputEvents::Frame().empty();
    // An idle window is drawn at the idle rate only; input draws at once.
    if (!input && !FramePacing::PresentDue(now)) return;
    // The return above also skips ReportFrame, so the pacing hears only of frames that went
    // through DrawFrame.
    RenderDevice::DrawFrame(*_renderer);
    // Frames that show nothing new, or a while without input, let the loop slow to its idle rate.
    FramePacing::ReportFrame(input, _renderer->lastPresentDrew(), now);
}

} // namespace Engine
