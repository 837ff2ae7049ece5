/*
 * Turns a sprite request into draw commands appended to the caller's list. Record looks the name
 * up in the registry and hands a drawable sprite to Append, or has a placeholder drawn through the
 * device. Append merges the clips, picks the source rectangle and takes one of two paths: a
 * partial radial fill becomes clipped triangles, and other draws become Pieces that are sliced,
 * cropped and emitted one command each. Dest rectangles are window pixels with y down, and sources
 * are texture pixels. Nothing is kept between calls; Corners works backwards from a finished
 * command.
 */
#include "engine/render/SpriteGeometry.h"

#include "engine/render/Placeholder.h"
#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace Engine {
namespace {

constexpr float Pi = 3.14159265358979f;
// One tolerance for both pixels and degrees: slices thinner than this are dropped, smaller turns
// count as none, and outline corners this close to a bounding ray are left out.
constexpr float Epsilon = 1e-4f;

// A part of the sprite: where it goes and which texture pixels fill it.
struct Piece {
    ScreenRect dest;
    ScreenRect source;
};

// The piece cut down to `part` (inside its dest), the source cropped in proportion. A flipped
// axis maps the dest's left (or top) to the source's right (or bottom).
Piece Crop(const Piece& piece, const ScreenRect& part, bool flipX, bool flipY) {
    // The edges of `part` as fractions of dest: with dest.x 100, dest.w 50 and a part from 110 to
    // 130 they are 0.2 and 0.6. Dest must have a size above zero, since it divides here.
    float fx0 = (part.x - piece.dest.x) / piece.dest.w, fx1 = (part.x + part.w - piece.dest.x) / piece.dest.w;
    float fy0 = (part.y - piece.dest.y) / piece.dest.h, fy1 = (part.y + part.h - piece.dest.y) / piece.dest.h;
    // make_pair copies both results before tie assigns, so neither is read after being
    // overwritten. 0.2 and 0.6 become 0.4 and 0.8, still rising, so the source width stays
    // positive and the mirroring itself is left to the command's flip flags.
    if (flipX) std::tie(fx0, fx1) = std::make_pair(1 - fx1, 1 - fx0);
    if (flipY) std::tie(fy0, fy1) = std::make_pair(1 - fy1, 1 - fy0);
    const ScreenRect& s = piece.source;
    return Piece{part, ScreenRect{s.x + fx0 * s.w, s.y + fy0 * s.h, (fx1 - fx0) * s.w, (fy1 - fy0) * s.h}};
}

// remainder measures from the nearest multiple of 360, so 360 and -720 count as upright and take
// the cropping path instead of the rotated one.
bool Rotated(float degrees) { return std::fabs(std::remainder(degrees, 360.0f)) > Epsilon; }

ScreenPoint Rotate(ScreenPoint p, ScreenPoint about, float degrees) {
    const float a = degrees * Pi / 180, c = std::cos(a), s = std::sin(a);
    const float dx = p.x - about.x, dy = p.y - about.y;
    // Window y points down, so a positive angle turns clockwise on screen.
    return {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

// The nine (or fewer) pieces of a sliced sprite; borders shrink evenly when dest is too small.
std::vector<Piece> Slices(const ScreenRect& d, const ScreenRect& s, const SpriteBorder& b) {
    float l = b.left, r = b.right, t = b.top, bo = b.bottom;
    // Both borders of an axis shrink by one factor: left 30 and right 10 in a width of 20 give kx
    // 0.5, so 15 and 5 with no middle left. The source cuts below keep the full border sizes.
    const float kx = l + r > d.w ? d.w / (l + r) : 1, ky = t + bo > d.h ? d.h / (t + bo) : 1;
    // Neighbouring cells share these cut lines, so the pieces meet without gaps or overlap.
    const float dx[4] = {d.x, d.x + l * kx, d.x + d.w - r * kx, d.x + d.w};
    const float dy[4] = {d.y, d.y + t * ky, d.y + d.h - bo * ky, d.y + d.h};
    const float sx[4] = {s.x, s.x + l, s.x + s.w - r, s.x + s.w};
    const float sy[4] = {s.y, s.y + t, s.y + s.h - bo, s.y + s.h};
    std::vector<Piece> pieces;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const ScreenRect dest{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            const ScreenRect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // Leaves out cells with nothing to show: the side of a zero border, a middle squeezed
            // away in dest, or a middle the source lacks because its borders take up the whole
            // region.
            if (dest.w > Epsilon && dest.h > Epsilon && src.w > 0 && src.h > 0) pieces.push_back({dest, src});
        }
    }
    return pieces;
}

// A flipped sliced sprite mirrors its layout as well as each piece.
void MirrorLayout(std::vector<Piece>& pieces, const ScreenRect& d, bool flipX, bool flipY) {
    for (Piece& p : pieces) {
        // Reflects the position about the middle of `d` and keeps the size: in a rect from 0 to
        // 100, a piece at 0 that is 10 wide moves to 90. Its source is left alone because Crop and
        // the command's flip flags mirror the pixels.
        if (flipX) p.dest.x = d.x + (d.x + d.w) - (p.dest.x + p.dest.w);
        if (flipY) p.dest.y = d.y + (d.y + d.h) - (p.dest.y + p.dest.h);
    }
}

// The upright box around a turned rect. It can be larger than the shape but not smaller, so a clip
// test against it may keep something invisible but does not drop something visible.
ScreenRect Bounds(const std::array<ScreenPoint, 4>& corners) {
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- radial fills ----

// Where a ray from `c` (inside or on the rect) leaves the rect.
ScreenPoint RayExit(const ScreenRect& r, ScreenPoint c, float degrees) {
    const float a = degrees * Pi / 180, dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    // The ray leaves at the nearest edge it heads towards, so the smallest distance wins. Edges it
    // runs parallel to are skipped, which avoids dividing by almost zero. From (50,50) in a 100 by
    // 100 rect at the origin, 0 degrees gives t 50 and the exit (100,50).
    if (dx > 1e-6f) t = std::min(t, (r.x + r.w - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.h - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// The centre, first ray (degrees clockwise from +x, y down) and full sweep of a radial fill.
void RadialFrame(const ScreenRect& d, SpriteFill fill, int origin, bool clockwise, ScreenPoint& centre, float& start,
                 float& sweep) {
    // Wraps any origin into 0..3 for the tables below. The extra +4 is needed because % keeps the
    // sign: -1 stays -1, then becomes 3.
    origin = ((origin % 4) + 4) % 4;
    const float left = d.x, right = d.x + d.w, top = d.y, bottom = d.y + d.h;
    const float midX = d.x + d.w / 2, midY = d.y + d.h / 2;
    if (fill == SpriteFill::Radial90) {
        const ScreenPoint corners[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
        const float starts[4] = {270, 0, 90, 180};
        // The centre is a corner and the sweep runs between its two edges. Origin 0, bottom left,
        // starts at 270 (straight up) and turns clockwise to 360 (right); the other way it starts
        // at 360 and comes back.
        centre = corners[origin];
        sweep = 90;
        start = clockwise ? starts[origin] : starts[origin] + 90;
    } else if (fill == SpriteFill::Radial180) {
        const ScreenPoint edges[4] = {{midX, bottom}, {left, midY}, {midX, top}, {right, midY}};
        const float starts[4] = {180, 270, 0, 90};
        // The centre is the middle of an edge. From the bottom edge, clockwise runs from 180
        // (left) over the top to 360 (right).
        centre = edges[origin];
        sweep = 180;
        start = clockwise ? starts[origin] : starts[origin] + 180;
    } else {
        // Origins run bottom, right, top, left here, while Radial180 above runs bottom, left, top,
        // right. Direction does not shift the start, because a full turn begins and ends on the
        // same ray.
        const float starts[4] = {90, 0, 270, 180};
        centre = {midX, midY};
        sweep = 360;
        start = starts[origin];
    }
}

// The revealed region as a fan about `centre`: centre first, then the outline in sweep order.
std::vector<ScreenPoint> RadialOutline(const ScreenRect& d, SpriteFill fill, float amount, int origin, bool clockwise) {
    ScreenPoint c;
    float start = 0, full = 0;
    RadialFrame(d, fill, origin, clockwise, c, start, full);
    const float sweep = full * std::clamp(amount, 0.0f, 1.0f);
    const float dir = clockwise ? 1.0f : -1.0f;
    std::vector<std::pair<float, ScreenPoint>> corners;
    for (const ScreenPoint p : {ScreenPoint{d.x, d.y}, ScreenPoint{d.x + d.w, d.y}, ScreenPoint{d.x + d.w, d.y + d.h},
                                ScreenPoint{d.x, d.y + d.h}}) {
        // A corner that is itself the centre has no direction to measure; this happens with
        // Radial90.
        if (std::fabs(p.x - c.x) < Epsilon && std::fabs(p.y - c.y) < Epsilon) continue;
        const float angle = std::atan2(p.y - c.y, p.x - c.x) * 180 / Pi;
        // How far the sweep travels before it meets this corner, brought into 0..360. On a square
        // with start 90 clockwise, the top left corner lies at -135: -225 becomes 135.
        float delta = std::fmod(dir * (angle - start), 360.0f);
        if (delta < 0) delta += 360;
        // Corners on the first or last ray are skipped, since the RayExit points already stand
        // there and would be doubled.
        if (delta > Epsilon && delta < sweep - Epsilon) corners.push_back({delta, p});
    }
    // The corners were gathered in a fixed order; the fan needs them in sweep order or its
    // triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Half of a clockwise Radial360 from the top of a 100 by 100 rect at the origin gives (50,50),
    // (50,0), (100,0), (100,100), (50,100).
    std::vector<ScreenPoint> outline{c, RayExit(d, c, start)};
    for (const auto& [delta, p] : corners) outline.push_back(p);
    outline.push_back(RayExit(d, c, start + dir * sweep));
    return outline;
}

// One convex polygon cut to the clip (Sutherland-Hodgman), texture coordinates interpolated.
std::vector<DrawVertex> ClipPolygon(std::vector<DrawVertex> poly, const ScreenRect& clip) {
    auto lerp = [](const DrawVertex& a, const DrawVertex& b, float t) {
        return DrawVertex{{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
                          {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
    };
    // Each edge of the clip: signed distance, positive inside.
    const std::array<std::function<float(ScreenPoint)>, 4> edges = {
        [&](ScreenPoint p) { return p.x - clip.x; }, [&](ScreenPoint p) { return clip.x + clip.w - p.x; },
        [&](ScreenPoint p) { return p.y - clip.y; }, [&](ScreenPoint p) { return clip.y + clip.h - p.y; }};
    // Each pass cuts the result of the one before against one more edge. The input must be convex
    // for the result to be a single polygon.
    for (const auto& inside : edges) {
        std::vector<DrawVertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const DrawVertex& a = poly[i];
            const DrawVertex& b = poly[(i + 1) % poly.size()];
            const float da = inside(a.position), db = inside(b.position);
            if (da >= 0) out.push_back(a);
            // The edge a-b crosses the clip line, so the crossing point is added. With da 3 and db
            // -1, t is 0.75. The divisor cannot be zero, because one distance is negative and the
            // other is not.
            if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
        }
        poly = std::move(out);
        if (poly.size() < 3) return {};
    }
    return poly;
}

void AppendTriangles(std::vector<DrawVertex>& out, const std::vector<DrawVertex>& poly,
                     const std::optional<ScreenRect>& clip) {
    if (poly.size() < 3) return;
    // Fans out from poly[0], which must see every other corner; for a radial outline that is the
    // centre. Clipping one triangle at a time keeps ClipPolygon's input convex even when a sweep
    // beyond 180 degrees makes the whole outline concave.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        std::vector<DrawVertex> tri{poly[0], poly[i], poly[i + 1]};
        if (clip) tri = ClipPolygon(std::move(tri), *clip);
        // A cut triangle can have more than three corners, so it is fanned again; one that was cut
        // away is empty and adds nothing.
        for (size_t k = 1; k + 1 < tri.size(); ++k) out.insert(out.end(), {tri[0], tri[k], tri[k + 1]});
    }
}

// Fills in what all command kinds share; the caller still sets kind and rectangle. Texture 0 means
// none, as registry ids start at 1.
DrawCommand BaseCommand(const SpriteDraw& draw, const Sprite* sprite, const std::optional<ScreenRect>& clip) {
    DrawCommand cmd;
    cmd.text = std::string(draw.sprite);
    cmd.texture = sprite ? sprite->texture : 0;
    cmd.color = draw.tint;
    cmd.alpha = draw.alpha;
    if (clip) {
        cmd.clipped = true;
        cmd.clip = *clip;
    }
    return cmd;
}

} // namespace

std::optional<ScreenRect> IntersectRects(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that merely touch share no area: 0 to 10 and 10 to 20 give nothing.
    if (!(x1 > x0) || !(y1 > y0)) return std::nullopt;
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

ScreenRect SpriteGeometry::FilledRect(const ScreenRect& d, SpriteFill fill, float amount, int origin) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (fill == SpriteFill::Horizontal) {
        const float w = d.w * amount;
        // Origin 1 anchors the part to the right edge, any other value to the left: a width of 100
        // at 0.25 starts at d.x + 75 or at d.x.
        return {origin == 1 ? d.x + d.w - w : d.x, d.y, w, d.h};
    }
    if (fill == SpriteFill::Vertical) {
        const float h = d.h * amount;
        // Origin 0 is the bottom: the window's larger y.
        return {d.x, origin == 1 ? d.y : d.y + d.h - h, d.w, h};
    }
    return d;
}

void SpriteGeometry::Append(DrawList& out, const SpriteDraw& draw, const Sprite* sprite,
                            const std::optional<ScreenRect>& deviceClip) {
    const ScreenRect& d = draw.dest;
    // Written as negated tests so that a NaN size or alpha also leaves here, before anything
    // divides by the size.
    if (!(d.w > 0) || !(d.h > 0) || !(draw.alpha > 0)) return;
    std::optional<ScreenRect> clip = deviceClip;
    // Two clips that do not meet must become an empty rect and not an empty optional, which would
    // mean unclipped and show everything.
    if (draw.clip) clip = clip ? IntersectRects(*clip, *draw.clip).value_or(ScreenRect{}) : *draw.clip;
    if (clip && !(clip->w > 0 && clip->h > 0)) return; // clipped away entirely

    // An explicit source wins over the sprite's region. A plain rectangle gets one of dest size,
    // only so that the slicing and cropping arithmetic has something to work on.
    const ScreenRect source = draw.source ? *draw.source : (sprite ? sprite->rect : ScreenRect{0, 0, d.w, d.h});
    if (!(source.w > 0) || !(source.h > 0)) return;
    const bool rotated = Rotated(draw.rotation);
    const ScreenPoint pivot{d.x + draw.pivot.x * d.w, d.y + draw.pivot.y * d.h};

    const bool radial = draw.fill == SpriteFill::Radial90 || draw.fill == SpriteFill::Radial180 ||
                        draw.fill == SpriteFill::Radial360;
    // A complete radial fill goes on to the ordinary path and becomes a single Sprite command.
    if (radial && draw.fillAmount < 1) {
        if (!(draw.fillAmount > 0)) return;
        const auto outline = RadialOutline(d, draw.fill, draw.fillAmount, draw.fillOrigin, draw.fillClockwise);
        std::vector<DrawVertex> poly;
        for (const ScreenPoint p : outline) {
            // Texture coordinates come from the unturned point, so the picture turns with the
            // shape. Flips mirror the picture only; the revealed region stays where origin and
            // direction put it.
            float u = (p.x - d.x) / d.w, v = (p.y - d.y) / d.h;
            if (draw.flipX) u = 1 - u;
            if (draw.flipY) v = 1 - v;
            const ScreenPoint at = rotated ? Rotate(p, pivot, draw.rotation) : p;
            poly.push_back({at, {source.x + u * source.w, source.y + v * source.h}});
        }
        DrawCommand cmd = BaseCommand(draw, sprite, clip);
        cmd.kind = DrawCommand::Kind::Geometry;
        cmd.rect = d;
        AppendTriangles(cmd.vertices, poly, clip);
        if (!cmd.vertices.empty()) out.push_back(std::move(cmd));
        return;
    }

    // Horizontal and vertical fills reveal a part of the rect, the source cut to match.
    Piece whole{d, source};
    if (draw.fill == SpriteFill::Horizontal || draw.fill == SpriteFill::Vertical) {
        if (!(draw.fillAmount > 0)) return;
        whole = Crop(whole, FilledRect(d, draw.fill, draw.fillAmount, draw.fillOrigin), draw.flipX, draw.flipY);
    }

    std::vector<Piece> pieces;
    const SpriteBorder border = draw.border ? *draw.border : (sprite ? sprite->border : SpriteBorder{});
    // Any fill other than None, even a complete one, stretches the sprite as one piece instead of
    // slicing it.
    if (draw.sliced && !border.IsZero() && draw.fill == SpriteFill::None) {
        pieces = Slices(d, source, border);
        MirrorLayout(pieces, d, draw.flipX, draw.flipY);
    } else {
        pieces.push_back(whole);
    }

    if (rotated) {
        // A turned sprite is not cut here: the device's scissor clips it. What the clip
        // cannot reach is not drawn at all.
        DrawCommand outline;
        outline.rect = d;
        outline.rotation = draw.rotation;
        outline.pivot = pivot;
        if (clip && !IntersectRects(Bounds(Corners(outline)), *clip)) return;
    }

    for (const Piece& piece : pieces) {
        Piece shown = piece;
        if (clip && !rotated) {
            const auto visible = IntersectRects(piece.dest, *clip);
            if (!visible) continue;
            shown = Crop(piece, *visible, draw.flipX, draw.flipY);
        }
        DrawCommand cmd = BaseCommand(draw, sprite, clip);
        if (!sprite && rotated) {
            // A turned plain rectangle: two untextured triangles.
            cmd.kind = DrawCommand::Kind::Geometry;
            cmd.rect = shown.dest;
            const ScreenRect& r = shown.dest;
            std::vector<DrawVertex> quad;
            for (const ScreenPoint p : {ScreenPoint{r.x, r.y}, ScreenPoint{r.x + r.w, r.y},
                                        ScreenPoint{r.x + r.w, r.y + r.h}, ScreenPoint{r.x, r.y + r.h}})
                quad.push_back({Rotate(p, pivot, draw.rotation), {}});
            AppendTriangles(cmd.vertices, quad, clip);
            if (!cmd.vertices.empty()) out.push_back(std::move(cmd));
            continue;
        }
        if (!sprite) {
            cmd.kind = DrawCommand::Kind::FillRect;
            cmd.rect = shown.dest;
            // The alpha moves into the colour, so cmd.alpha is set to 1 to keep it from counting
            // twice.
            cmd.color = draw.tint.Faded(draw.alpha);
            cmd.alpha = 1;
            out.push_back(std::move(cmd));
            continue;
        }
        cmd.kind = DrawCommand::Kind::Sprite;
        cmd.rect = shown.dest;
        cmd.source = shown.source;
        cmd.rotation = rotated ? draw.rotation : 0;
        // Pieces share the pivot of the whole dest, in window pixels, so a turned sliced sprite
        // moves as one shape.
        cmd.pivot = pivot;
        cmd.flipX = draw.flipX;
        cmd.flipY = draw.flipY;
        out.push_back(std::move(cmd));
    }
}

void SpriteGeometry::Record(RenderDevice& device, DrawList& out, const SpriteDraw& draw,
                            const std::function<bool(const Sprite&)>& ready) {
    // Remembers where this call's commands begin, so that stamp leaves earlier ones in the list
    // alone.
    const size_t first = out.size();
    // Commands appended here name the object drawing, as the device's own ones do.
    auto stamp = [&] {
        for (size_t i = first; i < out.size(); ++i) out[i].sourceId = device.drawSource();
    };
    if (draw.sprite.empty()) {
        Append(out, draw, nullptr, device.CurrentClip());
        stamp();
        return;
    }
    const auto sprite = SpriteRegistry::Find(draw.sprite);
    const auto texture = sprite ? SpriteRegistry::Texture(sprite->texture) : nullptr;
    // A sprite of an atlas without pixels draws as its placeholder.
    const bool hasPixels = texture && (!texture->path.empty() || texture->rgba);
    // hasPixels implies that the sprite was found, so dereferencing it for `ready` is valid.
    if (hasPixels && ready(*sprite)) {
        Append(out, draw, &*sprite, device.CurrentClip());
        stamp();
        return;
    }
    // The placeholder path does not go through Append, so its tests for nothing to show are
    // repeated here.
    if (!(draw.dest.w > 0) || !(draw.dest.h > 0) || !(draw.alpha > 0)) return;
    if ((draw.fill != SpriteFill::None && !(draw.fillAmount > 0))) return;
    // The placeholder keeps its shape: it is clipped to what would show, never squashed into it.
    ClipScope clip(device, draw.clip);
    // Only straight fills have a rect to clip to; a partly swept radial fill passes none.
    const bool cropped = draw.fill == SpriteFill::Horizontal || draw.fill == SpriteFill::Vertical;
    ClipScope fill(device, cropped ? std::optional<ScreenRect>(FilledRect(draw.dest, draw.fill, draw.fillAmount,
                                                                          draw.fillOrigin))
                                   : std::nullopt);
    Placeholder::Draw(device, draw.sprite, draw.dest, draw.tint, draw.alpha);
}

std::array<ScreenPoint, 4> SpriteGeometry::Corners(const DrawCommand& cmd) {
    const ScreenRect& r = cmd.rect;
    // The dest's corners: top left, top right, bottom right, bottom left.
    const ScreenPoint dest[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // Flipping swaps which source corner lands on which dest corner.
    int map[4] = {0, 1, 2, 3};
    // Index i is a source corner and map[i] the dest corner it lands on; with flipX the source's
    // top left lands top right.
    if (cmd.flipX) map[0] = 1, map[1] = 0, map[2] = 3, map[3] = 2;
    if (cmd.flipY) {
        // Reads the map backwards through a copy, as writing in place would overwrite entries
        // still needed. Both flips together give 2, 3, 0, 1: top left lands bottom right.
        const int m[4] = {map[3], map[2], map[1], map[0]};
        std::copy(m, m + 4, map);
    }
    std::array<ScreenPoint, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = Rotate(dest[map[i]], cmd.pivot, cmd.rotation);
    return out;
}

} // namespace Engine
