#!/usr/bin/env python3
"""Writes the sample dragons' rig parts from one table, so that art, atlases and rig agree.

For each of the 28 dragons (its colours and the feature on its head below):
  art/dragon_anim_NNN/<Part>.svg          the vector parts, drawn in their bone's frame
  data/Archives/{hd,ld}/dragon_anims/dragon_anim_NNN/dragon_anim_NNN_atlas.json
                                          the regions the atlas baker fills (hd twice ld)
and once, the shared skeleton data/Resources/Skeletons/Dragons/DragonRig.json (bones, slots,
the default skin with each part's place and size, and the animations).

Every part is drawn as its bone sees it: x along the bone, the picture's top towards the bone's
+y. A part's quad has the aspect of its picture, so a region never stretches.

Run from anywhere: python3 tools/art/make_dragon_parts.py
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Picture pixels per skeleton unit (the hd atlas); the ld atlas has half.
HD = 200
STROKE = 4.5

# number, body light, body dark, wing light, wing dark, outline, limb, belly, snout,
# wing outline, wing rib, feature, feature colour
DRAGONS = [
    (1, "#EE9386", "#C95A4F", "#F4B67B", "#F09A4A", "#AE4E46", "#D35F53", "#F6C98A", "#EB7D70", "#AE4E46", "#C57E3F", "horns", "#F4CE5A"),
    (2, "#98CB86", "#609E4F", "#83AB74", "#4E8A40", "#558846", "#64A753", "#E6E29A", "#82C170", "#558846", "#437137", "crest", "#F09A4A"),
    (3, "#83B9CD", "#4688A6", "#7597B3", "#3A6E9A", "#3F758F", "#488FAE", "#CDEAE6", "#68ABC6", "#3F758F", "#335A7F", "fins", "#F4F0E0"),
    (4, "#AD96CD", "#795DA6", "#8E7EB3", "#5E4A9A", "#6A518F", "#7E62AE", "#E2D2F2", "#9B81C6", "#6A518F", "#50407F", "frills", "#F4CE5A"),
    (5, "#F4C574", "#CF9739", "#E4AB65", "#D98A2B", "#B48233", "#DA9F3B", "#FBE6B0", "#F2BA5A", "#B48233", "#A47532", "horns", "#E8685A"),
    (6, "#D294A8", "#A75C78", "#AD7E94", "#8A4A6E", "#915068", "#AF607E", "#F4D0D8", "#C97F99", "#915068", "#753F5E", "crest", "#F4F0E0"),
    (7, "#8BC0B3", "#509085", "#759F95", "#3A7A70", "#487C74", "#53988C", "#D8EEDC", "#72B4A6", "#487C74", "#30685F", "frills", "#F4CE5A"),
    (8, "#C29072", "#925737", "#A17A69", "#7A4430", "#804B32", "#995B39", "#F0C88A", "#B57A58", "#804B32", "#673A29", "horns", "#F4F0E0"),
    (9, "#E49E70", "#BC6834", "#C28264", "#A8502A", "#A35A2F", "#C56D36", "#FAD8A8", "#DE8B55", "#A35A2F", "#8F4424", "fins", "#6E3A4A"),
    (10, "#A1ABDE", "#6B77BA", "#8B8CBD", "#5A5EA8", "#5F67A1", "#707DC4", "#DEE2F8", "#8D9ADB", "#5F67A1", "#4D508F", "crest", "#F09A4A"),
    (11, "#CDD07B", "#A0A541", "#ADB067", "#8A922E", "#8B8E3A", "#A8AE44", "#F0F2C0", "#C2C862", "#8B8E3A", "#757C27", "frills", "#C06A8A"),
    (12, "#B889B3", "#864E85", "#997397", "#6E3A72", "#764474", "#8D528C", "#EAD0E6", "#A971A6", "#764474", "#5E3161", "horns", "#6DB85A"),
    (13, "#EEB6B3", "#C98585", "#D29394", "#C0686E", "#AE7274", "#D38C8C", "#FBE0D8", "#EBA8A6", "#AE7274", "#A3585E", "fins", "#F4CE5A"),
    (14, "#99AB86", "#61774F", "#839474", "#4E6A40", "#566746", "#657D53", "#DCE6C8", "#839A70", "#566746", "#425A37", "crest", "#E8685A"),
    (15, "#B79D9E", "#85676D", "#C99D98", "#B37674", "#75595F", "#8C6C72", "#EAD8B3", "#A88A8D", "#75595F", "#986463", "horns", "#F4CE5A"),
    (16, "#88BC9E", "#4D8C6D", "#8B9694", "#5A6D6E", "#45795F", "#509472", "#E0E7BD", "#6FAF8D", "#45795F", "#4D5D5E", "crest", "#F09A4A"),
    (17, "#7CB2C6", "#3E809C", "#838BB7", "#4F5DA0", "#386F87", "#4087A4", "#D1ECEA", "#60A3BD", "#386F87", "#434F88", "fins", "#F4F0E0"),
    (18, "#939FC6", "#5A689C", "#917EB7", "#634AA0", "#505B87", "#5E6EA4", "#DEDEF2", "#7C8CBD", "#505B87", "#543F88", "frills", "#F4CE5A"),
    (19, "#BBB994", "#8A8860", "#C1968C", "#A76D63", "#797554", "#908F65", "#EDEACA", "#ACAB81", "#797554", "#8E5D54", "horns", "#E8685A"),
    (20, "#A89EB1", "#736883", "#A27EA6", "#7B4A88", "#655A72", "#786D89", "#E8DCE2", "#958BA4", "#655A72", "#693F74", "crest", "#F4F0E0"),
    (21, "#81B6B7", "#43858B", "#8390A7", "#4F6489", "#3D7278", "#468C92", "#D8EEE4", "#66A8AB", "#3D7278", "#435574", "frills", "#F4CE5A"),
    (22, "#9F9C93", "#68655F", "#9C7B8E", "#724666", "#5C5854", "#6C6A64", "#E6D8B3", "#8A8880", "#5C5854", "#613C57", "horns", "#F4F0E0"),
    (23, "#B2A492", "#7F6E5D", "#AE808C", "#8C4D62", "#6F6052", "#857462", "#ECE1C5", "#A1927E", "#6F6052", "#774253", "fins", "#6E3A4A"),
    (24, "#8DABCF", "#5277A7", "#9085BD", "#6155A8", "#4A6791", "#567DB0", "#DBE7F5", "#759AC8", "#4A6791", "#52488F", "crest", "#F09A4A"),
    (25, "#A5BF98", "#6F9065", "#A2998D", "#7B7164", "#627C59", "#74976A", "#E6F1D4", "#92B386", "#627C59", "#696055", "frills", "#C06A8A"),
    (26, "#9998B7", "#61608B", "#9877A8", "#6C418A", "#565378", "#656592", "#E2DCEA", "#8383AB", "#565378", "#5C3775", "horns", "#6DB85A"),
    (27, "#B7B0B7", "#857E8B", "#B789A6", "#995A88", "#756D78", "#8C8492", "#EDE6E2", "#A8A1AB", "#756D78", "#824D74", "fins", "#F4CE5A"),
    (28, "#88AB9E", "#4D776D", "#8B8A94", "#5A5B6E", "#45675F", "#507D72", "#DAEAD8", "#6F9A8D", "#45675F", "#4D4D5E", "crest", "#E8685A"),
]

# The feature on the back of the head, in the head picture's pixels (64 x 60).
FEATURES = {
    "horns": ["M20 18 Q10 6 4 4 Q16 4 26 14 Z", "M30 14 Q28 4 24 0 Q36 4 36 14 Z"],
    "crest": ["M14 20 L14 8 L22 14 L26 4 L32 14 L38 8 L38 20 Z"],
    "fins": ["M12 24 Q4 12 18 14 Q18 20 22 24 Z"],
    "frills": ["M14 34 Q2 24 6 8 Q14 20 20 18 Q18 4 30 4 Q30 16 34 22 Z"],
}

EYE_DARK = "#2A1A24"
TOOTH = "#F4F0E0"


def gradient(gid, light, dark, x1=0.2, y1=0, x2=0.4, y2=1):
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/></linearGradient>')


def outlined(shape, fill, stroke, width=STROKE):
    return shape.replace("/>", f' fill="{fill}" stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round"/>')


def svg(w, h, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <defs>{"".join(defs)}</defs>\n' + "".join(f"  {line}\n" for line in body) + "</svg>\n")


# ---- the parts: name -> (picture width, height, writer) -------------------------------------

def body_part(d):
    return svg(112, 68, [gradient("b", d["light"], d["dark"])], [
        outlined('<ellipse cx="56" cy="35" rx="51" ry="29"/>', "url(#b)", d["outline"]),
        '<ellipse cx="66" cy="49" rx="30" ry="12" fill="%s"/>' % d["belly"],
        '<path d="M30 14 Q36 11 42 13 M50 10 Q56 8 62 10" stroke="%s" stroke-width="2.5" fill="none" '
        'stroke-linecap="round" opacity="0.5"/>' % d["outline"],
    ])


def neck_part(d):
    return svg(40, 26, [gradient("b", d["light"], d["dark"], 0, 0, 0, 1)], [
        outlined('<path d="M4 4 Q20 2 36 5 Q39 13 36 21 Q20 24 4 22 Q1 13 4 4 Z"/>', "url(#b)", d["outline"]),
        '<path d="M9 19 Q20 20.5 32 18" stroke="%s" stroke-width="3" fill="none" stroke-linecap="round" '
        'opacity="0.8"/>' % d["belly"],
    ])


def head_part(d):
    feature = [outlined(f'<path d="{p}"/>', d["feature_colour"], d["outline"]) for p in FEATURES[d["feature"]]]
    return svg(64, 60, [gradient("b", d["light"], d["dark"])], feature + [
        outlined('<ellipse cx="28" cy="34" rx="19" ry="16"/>', "url(#b)", d["outline"]),
        outlined('<path d="M30 40 Q31 30 46 30 Q61 30 61 39 Q61 44 57 44 L35 44 Q30 44 30 40 Z"/>', d["snout"],
                 d["outline"]),
        '<circle cx="54" cy="36" r="1.6" fill="%s"/>' % d["outline"],
    ])


def jaw_part(d):
    return svg(30, 14, [], [
        outlined('<path d="M3 3 L26 3 Q29 3 28 6 Q24 12 13 12 Q4 12 3 7 Z"/>', d["limb"], d["outline"], 3),
        '<path d="M19 4 L21 7.5 L23 4 Z M13 4 L15 7 L17 4 Z" fill="%s"/>' % TOOTH,
    ])


def wing_inner_part(d):
    return svg(44, 44, [gradient("w", d["wing_light"], d["wing_dark"], 1, 0, 0, 1)], [
        outlined('<path d="M3 39 L42 36 L42 5 Q34 14 26 9 Q18 20 9 17 Q3 26 3 39 Z"/>', "url(#w)", d["wing_outline"]),
        '<path d="M10 37 Q10 28 11 19 M24 37 Q25 24 27 11" stroke="%s" stroke-width="2" fill="none" '
        'stroke-linecap="round"/>' % d["wing_rib"],
        '<path d="M4 39 L42 36" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % d["limb"],
    ])


def wing_outer_part(d):
    return svg(60, 44, [gradient("w", d["wing_light"], d["wing_dark"], 1, 0, 0, 1)], [
        outlined('<path d="M2 37 L56 26 Q48 20 43 6 Q34 17 25 7 Q16 18 5 13 Q0 24 2 37 Z"/>', "url(#w)",
                 d["wing_outline"]),
        '<path d="M15 34 Q15 25 13 16 M32 31 Q32 21 30 12" stroke="%s" stroke-width="2" fill="none" '
        'stroke-linecap="round"/>' % d["wing_rib"],
        '<path d="M3 37 L53 27" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % d["limb"],
        outlined('<path d="M52 24 L59 25.5 L53 29 Z"/>', d["feature_colour"], d["outline"], 2),
    ])


def tail_part(w, h, top, bottom, tip=False):
    # Drawn along the bone, thick at the root (left); the bone points back and the picture's top
    # faces down, so the light side is the picture's bottom.
    def write(d):
        mid = h / 2
        right = w - 3 if not tip else w - 12
        shape = (f'<path d="M3 {mid - top / 2} Q{w / 2} {mid - (top + bottom) / 4 - 0.5} {right} {mid - bottom / 2} '
                 f'Q{right + 3} {mid} {right} {mid + bottom / 2} Q{w / 2} {mid + (top + bottom) / 4 + 0.5} 3 '
                 f'{mid + top / 2} Q0.5 {mid} 3 {mid - top / 2} Z"/>')
        lines = [outlined(shape, "url(#b)", d["outline"], 3.5)]
        if tip:
            lines.append(outlined(f'<path d="M{w - 14} {mid} L{w - 8} {mid - 7} L{w - 2} {mid} L{w - 8} {mid + 7} Z"/>',
                                  d["feature_colour"], d["outline"], 3))
        return svg(w, h, [gradient("b", d["light"], d["dark"], 0.4, 1, 0.2, 0)], lines)
    return write


def leg_part(w, thigh_rx, thigh_ry):
    def write(d):
        cx = w / 2
        return svg(w, 44, [gradient("b", d["light"], d["dark"])], [
            outlined(f'<rect x="{cx - 4.5}" y="14" width="9" height="24" rx="4.5"/>', d["limb"], d["outline"], 3.5),
            outlined(f'<ellipse cx="{cx + 3}" cy="38.5" rx="{w / 2 - 3}" ry="4"/>', d["limb"], d["outline"], 3.5),
            outlined(f'<ellipse cx="{cx}" cy="13" rx="{thigh_rx}" ry="{thigh_ry}"/>', "url(#b)", d["outline"], 3.5),
        ])
    return write


def eye_open(d):
    return svg(16, 16, [], [
        f'<circle cx="8" cy="8" r="5.5" fill="#FFFFFF" stroke="{d["outline"]}" stroke-width="1.8"/>',
        f'<circle cx="9.6" cy="8" r="2.8" fill="{EYE_DARK}"/>',
        '<circle cx="10.4" cy="6.8" r="0.9" fill="#FFFFFF"/>',
    ])


def eye_closed(d):
    return svg(16, 16, [], [
        f'<circle cx="8" cy="8" r="5.5" fill="{d["light"]}" stroke="{d["outline"]}" stroke-width="1.8"/>',
        f'<path d="M3 8.5 Q8 12 13 8.5" stroke="{EYE_DARK}" stroke-width="1.8" fill="none" stroke-linecap="round"/>',
    ])


PARTS = {
    "Body": (112, 68, body_part),
    "Neck": (40, 26, neck_part),
    "Head": (64, 60, head_part),
    "Jaw": (30, 14, jaw_part),
    "WingInner": (44, 44, wing_inner_part),
    "WingOuter": (60, 44, wing_outer_part),
    "Tail1": (30, 26, tail_part(30, 26, 21, 15)),
    "Tail2": (28, 20, tail_part(28, 20, 15, 10)),
    "Tail3": (34, 18, tail_part(34, 18, 10, 4, tip=True)),
    "LegFront": (24, 44, leg_part(24, 8, 9)),
    "LegBack": (28, 44, leg_part(28, 11, 11)),
    "EyeOpen": (16, 16, eye_open),
    "EyeClosed": (16, 16, eye_closed),
}


# ---- the rig ---------------------------------------------------------------------------------

def u(px):
    return round(px / HD, 4)


# name, parent, x, y, rotation (setup pose; skeleton units, degrees counter-clockwise)
BONES = [
    ("root", "", 0, 0, 0),
    ("body", "root", 0, 0.38, 0),
    ("leg_back_far", "body", -0.11, -0.08, 0),
    ("leg_front_far", "body", 0.19, -0.09, 0),
    ("wing_l", "body", 0.06, 0.14, 115),
    ("wing_l_outer", "wing_l", 0.2, 0, 25),
    ("tail", "body", -0.22, -0.02, 190),
    ("tail_mid", "tail", 0.12, 0, -16),
    ("tail_tip", "tail_mid", 0.11, 0, -20),
    ("leg_back", "body", -0.16, -0.09, 0),
    ("leg_front", "body", 0.14, -0.1, 0),
    ("neck", "body", 0.18, 0.04, 60),
    # The head bone sits where the neck meets the back of the skull, level again.
    ("head", "neck", 0.15, 0, -60),
    ("jaw", "head", u(12), u(3), 0),
    ("eye", "head", u(8), u(16), 0),
    ("wing_r", "body", 0.02, 0.12, 125),
    ("wing_r_outer", "wing_r", 0.2, 0, 25),
]

FAR = [0.72, 0.7, 0.78, 1]

# slot (draw order, back to front), bone, attachment, sprite, picture centre from the bone in
# picture pixels (x right, y up), slot colour
SLOTS = [
    ("wing_l_outer", "wing_l_outer", "wing_l_outer", "WingOuter", (28, 15), FAR),
    ("wing_l", "wing_l", "wing_l", "WingInner", (19, 17), FAR),
    ("leg_back_far", "leg_back_far", "leg_back_far", "LegBack", (0, -9), FAR),
    ("leg_front_far", "leg_front_far", "leg_front_far", "LegFront", (0, -9), FAR),
    ("tail_tip", "tail_tip", "tail_tip", "Tail3", (14, 0), None),
    ("tail_mid", "tail_mid", "tail_mid", "Tail2", (11, 0), None),
    ("tail", "tail", "tail", "Tail1", (12, 0), None),
    ("body", "body", "body", "Body", (0, 0), None),
    ("leg_back", "leg_back", "leg_back", "LegBack", (0, -9), None),
    ("neck", "neck", "neck", "Neck", (14, 0), None),
    ("jaw", "jaw", "jaw", "Jaw", (13, -5), None),
    ("head", "head", "head", "Head", (10, 16), None),
    ("eye", "eye", "eye_open", "EyeOpen", (0, 0), None),
    ("leg_front", "leg_front", "leg_front", "LegFront", (0, -9), None),
    ("wing_r", "wing_r", "wing_r", "WingInner", (19, 17), None),
    ("wing_r_outer", "wing_r_outer", "wing_r_outer", "WingOuter", (28, 15), None),
]
EXTRA_ATTACHMENTS = [("eye", "eye_closed", "EyeClosed", (0, 0))]

WINGS = ["wing_l", "wing_r"]
TAIL = ["tail", "tail_mid", "tail_tip"]
LEGS = ["leg_front", "leg_back", "leg_front_far", "leg_back_far"]


def keys(times, **values):
    """Keys at `times`, each value list giving one number per time."""
    out = []
    for i, t in enumerate(times):
        key = {"_time": round(t, 4)}
        for name, series in values.items():
            key["_" + name] = round(series[i], 4)
        out.append(key)
    return out


def wave(duration, amplitude, lag=0.0, steps=8, base=0.0, field="rotation", cycles=1):
    """A smooth back-and-forth over the duration (sampled), `lag` seconds behind."""
    times = [duration * i / (steps * cycles) for i in range(steps * cycles + 1)]
    series = [base + amplitude * math.sin(2 * math.pi * cycles * (t - lag) / duration) for t in times]
    return keys(times, **{field: series})


def timeline(bone, k):
    return {"_bone": bone, "_keys": k}


def sway(duration, amplitude, lag=0.08, cycles=1):
    """The tail segments swing one after the other, each a little later and wider."""
    return [timeline(b, wave(duration, amplitude * (1 + 0.4 * i), lag * i, cycles=cycles)) for i, b in enumerate(TAIL)]


def flap(duration, amplitude, lag, cycles=1):
    """Both wings beat; the outer segments follow the inner ones `lag` seconds later."""
    out = []
    for wing in WINGS:
        out.append(timeline(wing, wave(duration, amplitude, cycles=cycles)))
        out.append(timeline(wing + "_outer", wave(duration, amplitude * 0.8, lag, cycles=cycles)))
    return out


def jaw(times, opening):
    return timeline("jaw", keys(times, rotation=[-a for a in opening]))


def fold(times, amount):
    """Wings folded back along the body by `amount` (0 spread as set up, 1 folded)."""
    out = []
    for wing in WINGS:
        out.append(timeline(wing, keys(times, rotation=[55 * a for a in amount])))
        out.append(timeline(wing + "_outer", keys(times, rotation=[30 * a for a in amount])))
    return out


def legs(times, front, back):
    return [timeline(leg, keys(times, rotation=front if "front" in leg else back)) for leg in LEGS]


def blink(at, length=0.12):
    return [{"_slot": "eye", "_keys": [{"_time": 0, "_name": "eye_open"}, {"_time": round(at, 4), "_name": "eye_closed"},
                                       {"_time": round(at + length, 4), "_name": "eye_open"}]}]


def animations():
    a = []

    def add(name, duration, timelines, attachments=None):
        entry = {"_name": name, "_duration": duration, "_timelines": timelines}
        if attachments:
            entry["_attachments"] = attachments
        a.append(entry)

    # Idle: three slow breaths (body and neck), the tail swaying, one blink.
    add("Idle", 3.0, [
        timeline("body", wave(3.0, 0.02, field="y", cycles=3, lag=-0.25)),
        timeline("neck", wave(3.0, 3, 0.15, cycles=3)),
        timeline("head", wave(3.0, -2.5, 0.3, cycles=3)),
        *[timeline(w, wave(3.0, -3, 0.1, cycles=3)) for w in WINGS],
        *sway(3.0, 5, 0.15, cycles=2),
    ], blink(2.2))
    add("ReadyToCollect", 1.0, [
        timeline("head", keys([0, 0.5, 1], rotation=[0, 10, 0])),
        timeline("neck", keys([0, 0.5, 1], rotation=[0, 6, 0])),
        timeline("wing_l", keys([0, 0.5, 1], rotation=[0, 15, 0])),
        *sway(1.0, 8),
    ], blink(0.7))
    add("Automated", 1.2, [
        timeline("body", keys([0, 0.6, 1.2], y=[0, 0.06, 0])),
        *sway(1.2, 10, 0.1),
        *flap(1.2, 8, 0.1),
    ])
    add("ReadyToPuke", 1.0, [
        timeline("head", keys([0, 0.5, 1], rotation=[0, -12, 0])),
        jaw([0, 0.5, 1], [4, 12, 4]),
        *sway(1.0, 6),
    ])
    add("Full", 1.5, [
        timeline("body", keys([0, 0.75, 1.5], y=[0, -0.05, 0])),
        timeline("neck", keys([0, 0.75, 1.5], rotation=[0, -6, 0])),
        *legs([0, 0.75, 1.5], [0, 8, 0], [0, -8, 0]),
        *sway(1.5, 4),
    ], blink(0.5, 0.5))
    # Fly: the wings beat, outer segments a tenth of a second behind; legs tucked back.
    add("Fly", 0.6, [
        *flap(0.6, 35, 0.1),
        timeline("body", wave(0.6, 0.02, 0.15, field="y")),
        *legs([0, 0.6], [-35, -35], [-45, -45]),
        *sway(0.6, 8, 0.06),
    ])
    add("Eat", 0.8, [
        timeline("head", keys([0, 0.4, 0.8], rotation=[0, -25, 0])),
        timeline("neck", keys([0, 0.4, 0.8], rotation=[0, -15, 0])),
        jaw([0, 0.15, 0.3, 0.45, 0.6, 0.8], [0, 28, 4, 28, 4, 0]),
    ])
    add("Collected", 0.6, [
        timeline("body", keys([0, 0.3, 0.6], y=[0, 0.15, 0])),
        *flap(0.6, 25, 0.08),
        *legs([0, 0.3, 0.6], [0, -20, 0], [0, -25, 0]),
    ])
    add("Talking", 1.2, [
        timeline("head", keys([0, 0.4, 0.8, 1.2], rotation=[0, 8, -8, 0])),
        jaw([0, 0.15, 0.3, 0.45, 0.6, 0.75, 0.9, 1.05, 1.2], [0, 18, 3, 14, 2, 18, 3, 12, 0]),
    ], blink(0.95))
    # Land: from flight the wings fold and the legs bend as the body touches down.
    add("Land", 0.5, [
        timeline("body", keys([0, 0.3, 0.4, 0.5], y=[0.2, -0.04, -0.02, 0])),
        *fold([0, 0.25, 0.5], [0, 1, 0]),
        *legs([0, 0.3, 0.4, 0.5], [-30, 20, 10, 0], [-40, -20, -10, 0]),
        *sway(0.5, 6),
    ])
    add("Entrance", 1.5, [
        timeline("body", keys([0, 0.5, 1.0, 1.5], y=[0.3, 0, 0.05, 0])),
        *flap(1.5, 30, 0.1, cycles=3),
        *legs([0, 0.5, 0.6, 1.5], [-30, 15, 0, 0], [-40, -15, 0, 0]),
    ])
    add("Puke", 1.0, [
        timeline("head", keys([0, 0.5, 1], rotation=[0, -30, 0])),
        timeline("neck", keys([0, 0.5, 1], rotation=[0, -12, 0])),
        jaw([0, 0.3, 0.8, 1], [0, 35, 35, 0]),
    ])
    add("Upgrade", 1.2, [
        timeline("body", keys([0, 0.6, 1.2], y=[0, 0.2, 0])),
        *flap(1.2, 30, 0.12, cycles=2),
        timeline("neck", keys([0, 0.6, 1.2], rotation=[0, 12, 0])),
        *sway(1.2, 10),
    ])
    add("TakeOff", 0.5, [
        timeline("body", keys([0, 0.5], y=[0, 0.3])),
        *flap(0.5, 35, 0.08),
        *legs([0, 0.2, 0.5], [0, 20, -35], [0, -25, -45]),
    ])
    # HatchFromEgg: curled up (neck and head down, tail and wings wrapped, legs tucked), unfolding.
    curl = [0, 0.5, 1.0]
    add("HatchFromEgg", 1.0, [
        timeline("body", keys(curl, y=[-0.3, -0.1, 0])),
        timeline("neck", keys(curl, rotation=[-75, -30, 0])),
        timeline("head", keys(curl, rotation=[-20, -10, 0])),
        timeline("tail", keys(curl, rotation=[-40, -15, 0])),
        timeline("tail_mid", keys(curl, rotation=[-45, -15, 0])),
        timeline("tail_tip", keys(curl, rotation=[-50, -20, 0])),
        *fold(curl, [1, 0.6, 0]),
        *legs(curl, [40, 15, 0], [-40, -15, 0]),
    ], [{"_slot": "eye", "_keys": [{"_time": 0, "_name": "eye_closed"}, {"_time": 0.6, "_name": "eye_open"}]}])
    return a


def rig():
    bones = []
    for name, parent, x, y, rotation in BONES:
        bone = {"_name": name}
        if parent:
            bone["_parent"] = parent
        if x:
            bone["_x"] = x
        if y:
            bone["_y"] = y
        if rotation:
            bone["_rotation"] = rotation
        bones.append(bone)
    slots, attachments = [], []

    def attach(slot, name, sprite, centre):
        w, h, _ = PARTS[sprite]
        a = {"_slot": slot, "_name": name, "_sprite": "DragonRig:" + sprite}
        if centre[0]:
            a["_x"] = u(centre[0])
        if centre[1]:
            a["_y"] = u(centre[1])
        a["_width"] = u(w)
        a["_height"] = u(h)
        attachments.append(a)

    for slot, bone, attachment, sprite, centre, colour in SLOTS:
        s = {"_name": slot, "_bone": bone, "_attachment": attachment}
        if colour:
            s["_color"] = colour
        slots.append(s)
        attach(slot, attachment, sprite, centre)
    for slot, name, sprite, centre in EXTRA_ATTACHMENTS:
        attach(slot, name, sprite, centre)
    return {"_name": "DragonRig", "_defaultMix": 0.1, "_bones": bones, "_slots": slots,
            "_skins": [{"_name": "default", "_attachments": attachments}], "_animations": animations()}


# ---- the atlases ----------------------------------------------------------------------------

PAD = 2


def pack(scale):
    """Shelves, tallest first: region per part at `scale` of the picture size."""
    sizes = {n: (math.ceil(w * scale), math.ceil(h * scale)) for n, (w, h, _) in PARTS.items()}
    width = 256 if scale >= 1 else 128
    order = sorted(sizes, key=lambda n: (-sizes[n][1], n))
    x = y = shelf = 0
    regions = {}
    for n in order:
        w, h = sizes[n]
        if x + w > width:
            x, y, shelf = 0, y + shelf + PAD, 0
        regions[n] = (x, y, w, h)
        x += w + PAD
        shelf = max(shelf, h)
    height = y + shelf
    height = 1 << (height - 1).bit_length()
    return width, height, regions


def atlas(number, scale):
    width, height, regions = pack(scale)
    name = f"dragon_anim_{number:03d}"
    return {
        "// sprites": f"Pixels baked at build time from art/{name} (tools/art); regions written by "
                      "tools/art/make_dragon_parts.py.",
        "name": name,
        "size": [width, height],
        "sprites": [{"name": n, "x": x, "y": y, "w": w, "h": h} for n, (x, y, w, h) in
                    sorted(regions.items(), key=lambda item: (item[1][1], item[1][0]))],
    }


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for row in DRAGONS:
        number = row[0]
        d = dict(zip(["light", "dark", "wing_light", "wing_dark", "outline", "limb", "belly", "snout", "wing_outline",
                      "wing_rib", "feature", "feature_colour"], row[1:]))
        folder = os.path.join(ROOT, "art", f"dragon_anim_{number:03d}")
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            if old.endswith(".svg") and old[:-4] not in PARTS:
                os.remove(os.path.join(folder, old))
        for part, (_, _, writer) in PARTS.items():
            write(os.path.join(folder, part + ".svg"), writer(d))
        for definition, scale in (("hd", 1), ("ld", 0.5)):
            sheet = os.path.join(ROOT, "data", "Archives", definition, "dragon_anims", f"dragon_anim_{number:03d}",
                                 f"dragon_anim_{number:03d}_atlas.json")
            write(sheet, json.dumps(atlas(number, scale), indent=1) + "\n")
    write(os.path.join(ROOT, "data", "Resources", "Skeletons", "Dragons", "DragonRig.json"),
          json.dumps(rig(), indent=1) + "\n")


if __name__ == "__main__":
    main()
