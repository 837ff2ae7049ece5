/*
 * Turns one drawn frame and the live canvases into a list of faults, each with an object path and
 * a readable detail. The placeholder, ended-phase and must-show checks trace draw commands back to
 * objects by instance id, while the bare-band check needs only the command rects. For text and
 * taps, dirty layouts are rebuilt first, then the UI items are collected in draw order and the
 * controls are picked from them. A control keeps its index into that item list, so the list must
 * stay unchanged until the overlap and off-screen checks have run.
 */
#include "engine/ui/FrameCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <unordered_map>

namespace Engine {

namespace {

// Rounds to whole pixels for messages only: 119.6 by 24.2 reads "120x24". The faults are decided
// on the unrounded floats.
std::string Size(float w, float h) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0fx%.0f", w, h);
    return text;
}

std::string RowsText(float from, float to) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f to %.0f", from, to);
    return text;
}

std::string RectText(const ScreenRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
    return text;
}

// The tolerance loosens all four sides: with 1, an inner rect ending at 101 still counts as
// covered by an outer one ending at 100, but one ending at 102 does not.
bool Covers(const ScreenRect& outer, const ScreenRect& inner, float tolerance) {
    return outer.x <= inner.x + tolerance && outer.y <= inner.y + tolerance &&
           outer.x + outer.w >= inner.x + inner.w - tolerance && outer.y + outer.h >= inner.y + inner.h - tolerance;
}

// Overlap by more than the tolerance both ways.
bool Overlaps(const ScreenRect& a, const ScreenRect& b, float tolerance) {
    // The shared area must exceed the tolerance in both width and height, so two buttons sharing a
    // strip 1 pixel wide do not overlap at tolerance 1. With tolerance 0 there must still be some
    // area in common.
    const auto cut = IntersectRects(a, b);
    return cut && cut->w > tolerance && cut->h > tolerance;
}

// Climbs from the object itself to the root, so naming a phase's root object catches whatever
// hangs below it. Names must match exactly.
bool UnderEndedPhase(const GameObject& object, const std::vector<std::string>& ended) {
    for (const Transform* t = object.transform(); t != nullptr; t = t->parent())
        if (std::find(ended.begin(), ended.end(), t->gameObject()->name()) != ended.end()) return true;
    return false;
}

// The on-screen bounds of the art that `object` and its children draw (text left out).
std::optional<ScreenRect> ArtBounds(const DrawList& frame, const GameObject& object, ScreenPoint screen,
                                    const std::unordered_map<int64_t, const GameObject*>& objects) {
    // Stays empty until some art is found on the screen, which lets the caller tell "draws
    // nothing" from "draws too small".
    std::optional<ScreenRect> bounds;
    const ScreenRect window{0, 0, screen.x, screen.y};
    for (const DrawCommand& cmd : frame) {
        if (cmd.kind != DrawCommand::Kind::Sprite && cmd.kind != DrawCommand::Kind::FillRect &&
            cmd.kind != DrawCommand::Kind::Geometry)
            continue;
        // Fully transparent commands show nothing, so they must not make an object count as seen.
        if (cmd.alpha <= 0 || cmd.color.a <= 0) continue;
        const auto it = objects.find(cmd.sourceId);
        if (it == objects.end() || !it->second->transform()->IsChildOf(object.transform())) continue;
        ScreenRect rect = cmd.rect;
        if (cmd.kind == DrawCommand::Kind::Geometry && !cmd.vertices.empty()) {
            // A mesh is measured by the box around its vertices. Starting from the first vertex
            // rather than from zero keeps the box from stretching to the screen's corner.
            float x0 = cmd.vertices.front().position.x, y0 = cmd.vertices.front().position.y, x1 = x0, y1 = y0;
            for (const DrawVertex& v : cmd.vertices) {
                x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
                x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
            }
            rect = {x0, y0, x1 - x0, y1 - y0};
        }
        // Cut to the window before merging, so a sprite hanging half outside adds only its visible
        // half.
        const auto shown = IntersectRects(rect, window);
        if (!shown) continue;
        if (!bounds) {
            bounds = *shown;
            continue;
        }
        // Grows one box around all the pieces, gaps included: two sprites 10 wide at x 0 and x 90
        // measure 100 across.
        const float x0 = std::min(bounds->x, shown->x), y0 = std::min(bounds->y, shown->y);
        const float x1 = std::max(bounds->x + bounds->w, shown->x + shown->w);
        const float y1 = std::max(bounds->y + bounds->h, shown->y + shown->h);
        bounds = ScreenRect{x0, y0, x1 - x0, y1 - y0};
    }
    return bounds;
}

// Bands of rows where part of the screen gets no art (sprites, fills, meshes), sampled every
// other row.
void CheckBare(const DrawList& frame, ScreenPoint screen, const FrameCheckOptions& options,
               std::vector<FrameFault>& out) {
    std::vector<ScreenRect> art;
    for (const DrawCommand& cmd : frame) {
        if (cmd.kind != DrawCommand::Kind::Sprite && cmd.kind != DrawCommand::Kind::FillRect) continue;
        if (cmd.alpha <= 0 || cmd.color.a == 0) continue;
        ScreenRect rect = cmd.rect;
        // A clipped command covers just what its clip leaves, and nothing when the two do not
        // meet.
        if (cmd.clipped) {
            const auto shown = IntersectRects(rect, cmd.clip);
            if (!shown) continue;
            rect = *shown;
        }
        art.push_back(rect);
    }
    constexpr float kStep = 2;
    // The first row of the band now open, or -1 when none is. This lets close() run on every
    // covered row and do nothing unless a band was open.
    float bareFrom = -1;
    auto close = [&](float y) {
        if (bareFrom >= 0 && y - bareFrom >= options.bareBand)
            out.push_back({FrameFault::Kind::Bare, "(screen)", {},
                           "no art over part of rows " + RowsText(bareFrom, y) + ": the clear colour shows"});
        bareFrom = -1;
    };
    std::vector<std::pair<float, float>> spans;
    // Samples the middle of each two-row step: y = 1, 3, 5. If art ends at row 100 of a screen 110
    // high, the sample at 101 opens a band at 100, and the close after the loop reports rows 100
    // to 110, as 10 is at least the default 8.
    for (float y = kStep / 2; y < screen.y; y += kStep) {
        spans.clear();
        for (const ScreenRect& r : art)
            if (r.y <= y && y < r.y + r.h) spans.emplace_back(std::max(0.0f, r.x), std::min(screen.x, r.x + r.w));
        // Sorted by left edge, so one pass from the left can find the first gap.
        std::sort(spans.begin(), spans.end());
        float reach = 0;
        for (const auto& [from, to] : spans) {
            // A gap wider than the tolerance ends the walk. On a screen 100 wide with tolerance 1,
            // spans 0-40, 40-70 and 72-100 stop at reach 70, because 72 is beyond 71, and the row
            // is bare although its right end has art.
            if (from > reach + options.tolerance) break;
            reach = std::max(reach, to);
        }
        const bool bare = reach + options.tolerance < screen.x;
        if (bare && bareFrom < 0) bareFrom = y - kStep / 2;
        if (!bare) close(y - kStep / 2);
    }
    // Without this, a band running down to the bottom edge would be lost, since no covered row
    // follows to close it.
    close(screen.y);
}

// A control that can be tapped, as gathered by Check. The pointers are borrowed and serve for that
// one call.
struct Control {
    const Selectable* selectable;
    const Graphic* hit;
    size_t order; // index of the hit graphic in the draw list
    // Window pixels, already cut to the mask when the hit graphic is clipped.
    ScreenRect rect;
    // On a canvas drawn by a camera: part of the world, which scrolls under the screen's bars.
    bool world;
};

// The root canvas decides, so a nested canvas follows the one it sits in. An item without a canvas
// counts as not drawn by a camera.
bool DrawnByCamera(const UiDrawItem& item) {
    const Canvas* root = item.canvas != nullptr ? item.canvas->rootCanvas() : nullptr;
    return root != nullptr && !root->isScreenSpace();
}

// A bar along the top or bottom edge of the screen, the whole width across (a HUD bar).
bool IsBar(const ScreenRect& rect, const ScreenRect& bounds, float tolerance) {
    const bool across = rect.x <= bounds.x + tolerance && rect.x + rect.w >= bounds.x + bounds.w - tolerance;
    const bool atTop = rect.y <= bounds.y + tolerance;
    const bool atBottom = rect.y + rect.h >= bounds.y + bounds.h - tolerance;
    return across && (atTop || atBottom);
}

// Compares the label's layout with its local rect rather than its window rect. Too much width or
// too much height is enough alone: with tolerance 1, text 120.5 wide fits a rect of 120, text 122
// wide does not.
void CheckLabels(const std::vector<UiDrawItem>& items, const FrameCheckOptions& options,
                 std::vector<FrameFault>& out) {
    for (const UiDrawItem& item : items) {
        const auto* label = dynamic_cast<const Label*>(item.graphic);
        if (label == nullptr || !item.visible || item.alpha <= 0 || label->drawColor().a <= 0) continue;
        const RectTransform* rect = label->rectTransform();
        if (rect == nullptr || label->displayedText().empty()) continue;
        const TextLayout& layout = label->Layout();
        const Vector2 size = rect->rect().size();
        if (layout.width <= size.x + options.tolerance && layout.height <= size.y + options.tolerance) continue;
        out.push_back({FrameFault::Kind::ClippedLabel, FrameCheck::PathOf(*label->gameObject()), {},
                       "\"" + label->displayedText() + "\" needs " + Size(layout.width, layout.height) + " at size " +
                           std::to_string(static_cast<int>(layout.fontSize)) + ", has " + Size(size.x, size.y)});
    }
}

void CheckOffScreen(const std::vector<UiDrawItem>& items, const std::vector<Control>& controls, ScreenPoint screen,
                    const FrameCheckOptions& options, std::vector<FrameFault>& out) {
    const ScreenRect bounds{0, 0, screen.x, screen.y};
    // Reports only rects that straddle an edge. On a screen 100 wide, a rect from 90 to 110 is a
    // fault, while one from 120 to 140 is left alone.
    auto check = [&](const Graphic& graphic, const ScreenRect& rect, const char* what) {
        // Wholly outside: parked off screen on purpose (a panel slid away).
        if (!Overlaps(rect, bounds, 0) || Covers(bounds, rect, options.tolerance)) return;
        out.push_back({FrameFault::Kind::OffScreen, FrameCheck::PathOf(*graphic.gameObject()), {},
                       std::string(what) + " at " + RectText(rect) + " runs past the screen " +
                           Size(screen.x, screen.y)});
    };
    for (const UiDrawItem& item : items) {
        // Masked content (a scroll view's) is meant to run past its viewport.
        if (!item.visible || item.alpha <= 0 || item.clipped || DrawnByCamera(item)) continue;
        if (const auto* label = dynamic_cast<const Label*>(item.graphic)) {
            if (!label->displayedText().empty() && label->drawColor().a > 0) check(*label, label->WindowRect(), "label");
        }
    }
    // Controls carry their index into items, which is how the clip state of the hit graphic is
    // found again here.
    for (const Control& control : controls)
        if (!items[control.order].clipped && !control.world) check(*control.hit, control.rect, "control");
}

void CheckOverlaps(const std::vector<UiDrawItem>& items, const std::vector<Control>& controls, ScreenPoint screen,
                   const FrameCheckOptions& options, std::vector<FrameFault>& out) {
    const ScreenRect bounds{0, 0, screen.x, screen.y};
    // Both are needed to stop a tap: the graphic's own flag and canvas groups that let it block.
    auto takesTaps = [](const UiDrawItem& item) { return item.graphic->raycastTarget() && item.blocksRaycasts; };
    // The last blocker covering the whole screen starts the top layer.
    size_t topLayer = 0;
    // Runs to the end without a break, so the last match wins when dialogs are stacked. With no
    // such blocker topLayer stays 0 and no control is ruled out.
    for (size_t i = 0; i < items.size(); ++i)
        if (takesTaps(items[i]) && Covers(items[i].graphic->WindowRect(), bounds, options.tolerance)) topLayer = i;
    // The bands of the screen's bars (top or bottom, the whole width across): over the world,
    // what lies wholly in one (the bar, its buttons) is part of the bar.
    std::vector<std::pair<float, float>> bands;
    for (const UiDrawItem& item : items)
        if (item.visible && !DrawnByCamera(item)) {
            const ScreenRect rect = item.graphic->WindowRect();
            // A rect covering the whole screen also passes IsBar. Kept as a band it would span
            // every row, and nothing over the world would be reported any more.
            if (IsBar(rect, bounds, options.tolerance) && !Covers(rect, bounds, options.tolerance))
                bands.emplace_back(rect.y, rect.y + rect.h);
        }
    auto inBar = [&](const ScreenRect& rect) {
        return std::any_of(bands.begin(), bands.end(), [&](const auto& band) {
            return rect.y >= band.first - options.tolerance && rect.y + rect.h <= band.second + options.tolerance;
        });
    };
    // Pairs already reported, so a control covered by both the icon and the frame of another gives
    // one fault, not two.
    std::set<std::pair<const Selectable*, const Selectable*>> reported;
    for (const Control& control : controls) {
        // Under the scrim, or the scrim itself (what is over it is the dialog).
        if (control.order < topLayer || Covers(control.rect, bounds, options.tolerance)) continue;
        const Transform* own = control.selectable->transform();
        // Starts just after the control's own graphic: only what is drawn later can lie over it.
        // The fault therefore names the lower control as its path and the upper object as the
        // other.
        for (size_t i = control.order + 1; i < items.size(); ++i) {
            const UiDrawItem& over = items[i];
            if (!takesTaps(over)) continue;
            const Transform* overTransform = over.graphic->transform();
            // Its own parts (label, icon, frame) take its taps.
            if (overTransform->IsChildOf(own)) continue;
            const ScreenRect rect = over.graphic->WindowRect();
            if (Covers(rect, bounds, options.tolerance) || !Overlaps(rect, control.rect, options.tolerance)) continue;
            // The world scrolls under the screen's bars: what is under one is out of view, not covered.
            if (control.world && !DrawnByCamera(over) && inBar(rect)) continue;
            if (over.clipped) {
                // The overlap is tested again on the part the mask leaves, since a scrolled-out
                // row may reach over the control with its full rect yet show nothing there. The
                // clip has to be converted to window space before the two rects can be cut.
                const auto shown = IntersectRects(rect, Graphic::ToWindowRect(over.clip));
                if (!shown || !Overlaps(*shown, control.rect, options.tolerance)) continue;
            }
            // A part of another control counts as that control.
            const Selectable* other = nullptr;
            // Controls are sorted by draw order and the loop does not stop early, so with nested
            // controls the one whose hit graphic is drawn last is named.
            for (const Control& c : controls)
                if (overTransform->IsChildOf(c.selectable->transform()) && &c != &control) other = c.selectable;
            // Only pairs of controls are merged. A plain graphic leaves other null and is reported
            // each time.
            if (other != nullptr && !reported.insert({control.selectable, other}).second) continue;
            out.push_back({FrameFault::Kind::Overlap, FrameCheck::PathOf(*control.selectable->gameObject()),
                           FrameCheck::PathOf(*over.graphic->gameObject()),
                           std::string(other ? "another control's" : "a graphic that takes taps") + " at " +
                               RectText(rect) + " covers the control at " + RectText(control.rect)});
        }
    }
}

} // namespace

// Collects names from the object up to the root, then joins them in reverse: Coins, TopBar,
// HudCanvas becomes "HudCanvas/TopBar/Coins".
std::string FrameCheck::PathOf(const GameObject& object) {
    std::vector<const std::string*> names;
    for (const Transform* t = object.transform(); t != nullptr; t = t->parent()) names.push_back(&t->gameObject()->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + **it;
    return path;
}

std::vector<FrameFault> FrameCheck::Check(const DrawList& frame, ScreenPoint screen,
                                          const FrameCheckOptions& options) {
    std::vector<FrameFault> out;
    std::unordered_map<int64_t, const GameObject*> objects;
    for (const GameObject* go : GameObject::AllObjects(true)) objects[go->GetInstanceID()] = go;
    // A command may outlive its object: a non-zero id that is no longer found reads "(destroyed)",
    // while id 0 means the drawer gave no id.
    auto sourcePath = [&](int64_t id) {
        const auto it = objects.find(id);
        return it != objects.end() ? PathOf(*it->second) : std::string(id ? "(destroyed)" : "(unnamed drawer)");
    };

    // An object often issues several commands. The key holds both name and id, so each object
    // reports a given placeholder once, but two different placeholders on it give two faults.
    std::set<std::pair<std::string, int64_t>> placeholders;
    std::set<int64_t> ended;
    for (const DrawCommand& cmd : frame) {
        if (!cmd.placeholder.empty() && placeholders.insert({cmd.placeholder, cmd.sourceId}).second)
            out.push_back({FrameFault::Kind::Placeholder, sourcePath(cmd.sourceId), cmd.placeholder,
                           "draws \"" + cmd.placeholder + "\" as its generated placeholder"});
        const auto it = objects.find(cmd.sourceId);
        // The insert comes last in the condition, so an id is marked only when its fault is really
        // reported.
        if (it != objects.end() && !options.endedPhases.empty() && UnderEndedPhase(*it->second, options.endedPhases) &&
            ended.insert(cmd.sourceId).second)
            out.push_back({FrameFault::Kind::EndedPhase, sourcePath(cmd.sourceId), {},
                           "still drawn after its phase ended"});
    }

    // Must come before the items are collected and any rect is read, or the checks would measure
    // layouts still waiting for a rebuild.
    LayoutRebuilder::RebuildDirty();
    std::vector<UiDrawItem> items;
    UiDrawList::Collect(items);
    std::unordered_map<const Graphic*, size_t> orderOf;
    for (size_t i = 0; i < items.size(); ++i) orderOf.emplace(items[i].graphic, i);
    std::vector<Control> controls;
    for (const Selectable* selectable : GameObject::FindObjectsOfType<Selectable>()) {
        if (!selectable->isActiveAndEnabled() || !selectable->IsInteractable()) continue;
        const Graphic* hit = selectable->targetGraphic();
        // A selectable without a target graphic falls back to a graphic on its own object. If
        // there is none either, the lookup below yields end() and hit is never dereferenced.
        if (hit == nullptr) hit = selectable->gameObject()->GetComponent<Graphic>();
        const auto it = hit ? orderOf.find(hit) : orderOf.end();
        // A hit graphic missing from the items is not being drawn, so there is nothing to tap.
        if (it == orderOf.end() || !hit->raycastTarget() || !items[it->second].blocksRaycasts) continue;
        // A mask (a scroll view's viewport) leaves only part of it, or none, to tap.
        ScreenRect rect = hit->WindowRect();
        if (items[it->second].clipped) {
            const auto shown = IntersectRects(rect, Graphic::ToWindowRect(items[it->second].clip));
            if (!shown) continue;
            rect = *shown;
        }
        controls.push_back({selectable, hit, it->second, rect, DrawnByCamera(items[it->second])});
    }
    // Sorting must happen before CheckOverlaps, which tells controls apart by their address in
    // this vector and relies on draw order.
    std::sort(controls.begin(), controls.end(), [](const Control& a, const Control& b) { return a.order < b.order; });

    CheckLabels(items, options, out);
    CheckOverlaps(items, controls, screen, options, out);
    CheckOffScreen(items, controls, screen, options, out);

    if (options.coveredScreen) CheckBare(frame, screen, options, out);

    for (const ShownObject& wanted : options.mustShow) {
        const GameObject* object = nullptr;
        for (const GameObject* go : GameObject::AllObjects(false))
            if (go->name() == wanted.name) {
                object = go;
                break;
            }
        if (object == nullptr) {
            out.push_back({FrameFault::Kind::Unseen, wanted.name, {}, "no active object of that name"});
            continue;
        }
        // Measured from the frame's commands, not from the object's rect, so an active object that
        // drew nothing is still caught. Falling short in one direction is enough: for a minimum of
        // 40x40 and tolerance 1, art of 39x40 passes and 38x40 fails.
        const auto bounds = ArtBounds(frame, *object, screen, objects);
        if (!bounds)
            out.push_back({FrameFault::Kind::Unseen, PathOf(*object), {}, "draws no art on the screen"});
        else if (bounds->w + options.tolerance < wanted.minSize.x || bounds->h + options.tolerance < wanted.minSize.y)
            out.push_back({FrameFault::Kind::Unseen, PathOf(*object), {},
                           "its art covers only " + RectText(*bounds) + ", less than " +
                               Size(wanted.minSize.x, wanted.minSize.y)});
    }
    return out;
}

// The switch has no default, so a compiler can warn when a new kind lacks a name. The last return
// serves values outside the enum.
const char* FrameCheck::KindName(FrameFault::Kind kind) {
    switch (kind) {
        case FrameFault::Kind::Placeholder: return "placeholder";
        case FrameFault::Kind::ClippedLabel: return "clipped label";
        case FrameFault::Kind::Overlap: return "overlap";
        case FrameFault::Kind::OffScreen: return "off screen";
        case FrameFault::Kind::EndedPhase: return "ended phase";
        case FrameFault::Kind::Unseen: return "unseen";
        case FrameFault::Kind::Bare: return "bare";
    }
    return "fault";
}

// An overlap reads "overlap A/B under C/D: detail"; other kinds leave out the "under" part.
std::string FrameCheck::Describe(const FrameFault& fault) {
    std::string text = std::string(KindName(fault.kind)) + " " + fault.path;
    if (fault.kind == FrameFault::Kind::Overlap) text += " under " + fault.other;
    return text + ": " + fault.detail;
}

// Each fault starts on its own indented line, so the text can follow a message directly. No faults
// give an empty string.
std::string FrameCheck::Describe(const std::vector<FrameFault>& faults) {
    std::string text;
    for (const FrameFault& fault : faults) text += "\n  " + Describe(fault);
    return text;
}

} // namespace Engine
