#pragma once
// Checks over one drawn frame for what a player would see wrong and no widget's own test
// catches: art drawn as its generated placeholder, a label whose text does not fit its rect
// (by the label's own layout), tappable controls whose hit areas overlap or that something
// covers, a label or control hanging off the screen, and objects of a phase that has ended
// still drawing, an object the moment is about (the minigame's dragon) drawn too small to see or
// not at all, and, for a screen art should cover, bands where nothing is drawn. Each fault names the object by its hierarchy path ("HudCanvas/TopBar/Coins").
//
// The draw list is a recording device's last presented frame (each command names the object
// that drew it); the canvases are read as they are now, so check right after the frame.
//
// Tappable controls are the interactable selectables whose hit graphic takes raycasts. Only the
// top layer counts: a control under a raycast blocker that covers the whole screen (a dialog's
// scrim) is out of reach and not checked, and a control over such a scrim is not at fault for
// overlapping it. A graphic drawn over a control that takes raycasts and is not part of it
// covers it (another control, a card, an icon that eats the tap). The world (canvases drawn by a
// camera) scrolls: a bar of the screen's HUD along its top or bottom edge (or a button of it, in
// its band) over a control of the world only hides it until it is scrolled into view, and the
// world may run past the screen.
#include "engine/render/RenderDevice.h"

#include <string>
#include <vector>

namespace Engine {

class GameObject;

struct FrameFault {
    enum class Kind { Placeholder, ClippedLabel, Overlap, OffScreen, EndedPhase, Unseen, Bare };
    Kind kind = Kind::Placeholder;
    // The object at fault.
    std::string path;
    // Overlap: the object over it. Placeholder: the sprite name.
    std::string other;
    // What is wrong, for a reader.
    std::string detail;
};

// An object the frame must show: what it and its children draw as art (sprites, fills, meshes;
// not text) must cover at least this size on the screen, measured by its on-screen bounds.
struct ShownObject {
    std::string name;
    ScreenPoint minSize;
};

struct FrameCheckOptions {
    // Names of objects whose phase has ended: anything they or their children draw is a fault.
    std::vector<std::string> endedPhases;
    // Objects (by name; the first active one of that name) that must be seen.
    std::vector<ShownObject> mustShow;
    // The screen is one scene that art covers edge to edge (a game's stage): a band of rows at
    // least `bareBand` pixels high where part of the screen has no art shows the clear colour.
    bool coveredScreen = false;
    float bareBand = 8;
    // Pixels a rect may go past a bound before it counts (rounding of layouts).
    float tolerance = 1;
};

class FrameCheck {
public:
    // The faults of `frame` drawn on a screen of `screen` pixels, placeholders first, then by kind
    // (unseen objects last).
    static std::vector<FrameFault> Check(const DrawList& frame, ScreenPoint screen,
                                         const FrameCheckOptions& options = {});
    // "clipped label HudCanvas/TopBar/Coins/Amount: ..." for a test's message.
    static std::string Describe(const FrameFault& fault);
    static std::string Describe(const std::vector<FrameFault>& faults);
    static const char* KindName(FrameFault::Kind kind);
    // Names from the root down, joined by '/'.
    static std::string PathOf(const GameObject& object);
};

} // namespace Engine
