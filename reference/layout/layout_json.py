# JSON layout helpers shared by the scripts that write scenes and templates under data/Resources:
# rect transforms, images, labels, buttons, sliders, dropdowns, toggles, layout groups, references written
# relative to the object that holds them (Ref) and the writer that resolves them, small PNG
# textures, and the parts of the reference front-end's scene that the scenes built on it share.
import json, os, struct, zlib
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Resources")
TXT = "#F2F2F2"; DIM = "#A8B0C0"
PANEL = "#1B2030"; ROW = "#283046"; BTN = "#3A6EA5"; BTN2 = "#5A7A3A"; BTN3 = "#8A4A3A"
TRACK = "#12151F"; FILL = "#E0A030"; AUTOFILL = "#3FA06A"

def rt(amin, amax, size, pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"_anchorMin": list(amin), "_anchorMax": list(amax),
            "_pivot": list(pivot), "_sizeDelta": list(size), "_anchoredPosition": list(pos)}}
def full(inset=0):
    return rt((0, 0), (1, 1), (-2 * inset, -2 * inset))
def top(y, h, margin=10):
    return rt((0, 1), (1, 1), (-2 * margin, h), (0, -y), (0.5, 1))
def left(y, h):
    return rt((0, 1), (0.5, 1), (-15, h), (2.5, -y), (0.5, 1))
def right(y, h):
    return rt((0.5, 1), (1, 1), (-15, h), (-2.5, -y), (0.5, 1))
def corner(y, w, h):
    return rt((1, 1), (1, 1), (w, h), (-10, -y), (1, 1))
def topleft(y, w, h, margin=10):
    return rt((0, 1), (1, 1), (-2 * margin - w, h), (-w / 2, -y), (0.5, 1))
def image(color, ident=None, raycast=False):
    c = {"type": "Image", "fields": {"_color": color, "_raycastTarget": raycast}}
    if ident: c["id"] = ident
    return c
def label_comp(text, size=20, align=3, color=TXT, bold=False, wrap=True):
    f = {"_text": text, "_fontSize": size, "_alignment": align, "_color": color, "_raycastTarget": False, "_wordWrap": wrap}
    if bold: f["_bold"] = True
    return {"type": "Label", "fields": f}
def label(name, rect, text, size=20, align=3, color=TXT, bold=False):
    return {"name": name, "components": [rect, label_comp(text, size, align, color, bold)]}
def pref(h):
    return {"type": "LayoutElement", "fields": {"_preferredHeight": h, "_minHeight": h}}
def vlg(spacing=6, pad=(0, 0, 0, 0)):
    return {"type": "VerticalLayoutGroup", "fields": {"_padding": {"left": pad[0], "right": pad[1], "top": pad[2], "bottom": pad[3]},
            "_spacing": spacing, "_childForceExpandWidth": True, "_childForceExpandHeight": False,
            "_childControlWidth": True, "_childControlHeight": True}}

class Ref:
    def __init__(self, rel): self.rel = rel  # path below the current object, "#Comp"

def button(name, rect, caption, color=BTN, size=20, active=True):
    o = {"name": name, "components": [rect, image(color, "bg", True), {"type": "Button", "fields": {"_targetGraphic": Ref("#bg")}}],
         "children": [label("Caption", full(4), caption, size, 4)]}
    if not active: o["active"] = False
    return o
def slider(name, rect, fill=FILL, text=None, extra_children=()):
    ch = [{"name": "Fill", "components": [rt((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), image(fill)]}]
    ch += list(extra_children)
    if text is not None:
        ch.append(label("Text", full(2), text, 18, 4))
    return {"name": name, "components": [rect, image(TRACK), {"type": "Slider", "fields": {"_interactable": False,
            "_minValue": 0, "_maxValue": 1, "_value": 0, "_fillRect": Ref("Fill#RectTransform")}}], "children": ch}
def row_root(name, h, color=ROW):
    return {"name": name, "components": [{"type": "RectTransform"}, image(color, "background"), pref(h)], "children": []}

def resolve(node, path, is_scene_root=False):
    # Refs written relative to the object that holds them become paths from the file's root.
    def fix(v):
        if isinstance(v, Ref):
            rel = v.rel
            if rel.startswith("#"):
                return {"ref": path + rel}
            return {"ref": (path + "/" if path else "") + rel}
        if isinstance(v, dict):
            return {k: fix(x) for k, x in v.items()}
        if isinstance(v, list):
            return [fix(x) for x in v]
        return v
    for c in node.get("components", []):
        if "fields" in c: c["fields"] = fix(c["fields"])
    for ch in node.get("children", []):
        resolve(ch, (path + "/" if path else "") + ch["name"])
    return node

def write(rel, obj):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(obj, indent=1, ensure_ascii=False) + "\n")


FIELD = "#12151F"
def dropdown(name, rect):
    return {"name": name, "components": [rect, image(FIELD, "bg", True), {"type": "Dropdown", "fields": {
        "_targetGraphic": Ref("#bg"), "_captionText": Ref("Caption#Label"), "_itemHeight": 40}}],
        "children": [label("Caption", full(8), "", 20, 3)]}
def toggle(name, rect, caption, on=False):
    return {"name": name, "components": [rect, image("#00000000", "hit", True), {"type": "Toggle", "fields": {
        "_isOn": on, "_targetGraphic": Ref("#hit"), "_graphic": Ref("Box/Tick#Image")}}], "children": [
        {"name": "Box", "components": [rt((0, 0.5), (0, 0.5), (30, 30), (15, 0)), image(FIELD)], "children": [
            {"name": "Tick", "components": [full(6), image(FILL)]}]},
        label("Caption", rt((0, 0), (1, 1), (-40, 0), (20, 0)), caption, 20, 3)]}

def png(w, h, px):
    # An RGBA PNG of w x h pixels; px(x, y) answers (r, g, b, a), y from the top.
    raw = b"".join(b"\x00" + bytes(sum((px(x, y) for x in range(w)), ())) for y in range(h))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
def write_png(rel, data):
    path = os.path.join(ROOT, rel + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)

# ---- the reference front-end's scene: its templates, starter and canvas --------------------------
P = "Prefabs/Reference/"
def include(name, tname, **kw):
    d = {"template": P + tname, "name": name}; d.update(kw); return d
LIST = "ReferenceCanvas/List/Viewport/Content"
def reference_starter(main_ref):
    # Reads the sample's databases and starts the main object on the scene's first frame.
    return {"type": "ReferenceSampleStarter", "fields": {"_main": {"ref": main_ref},
        "_databases": ["Databases/ReferenceSampleDatabase", "Databases/ReferenceEventDatabase"],
        "_globalDatabase": "Databases/ReferenceGlobalDatabase"}}
def reference_canvas(ui_type="CanvasUI", ui_fields=(), overlays=()):
    # The 540x960 canvas with its root `ui_type` (extra fields `ui_fields`, pairs), one vertical scroll
    # list of the ascension, content and stage panels, then `overlays`, the welcome-back summary and
    # the result dialog over it.
    fields = {"_ascendView": {"ref": LIST + "/AscendPanel#CanvasAscendView"},
        "_contentView": {"ref": LIST + "/ContentPanel#CanvasContentView"}, "_stageView": {"ref": LIST + "/StagePanel#CanvasStageView"},
        "_eventsPanel": {"ref": LIST + "/StagePanel/Events"}, "_dialog": {"ref": "ReferenceCanvas/GenericDialog#CanvasGenericDialog"},
        "_welcomeBackDialog": {"ref": "ReferenceCanvas/WelcomeBackDialog#CanvasWelcomeBackDialog"}}
    fields.update(dict(ui_fields))
    return {"name": "ReferenceCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"_renderMode": 0}},
     {"type": "CanvasScaler", "fields": {"_scaleMode": 1, "_referenceResolution": [540, 960], "_matchMode": 0, "_match": 0.5}},
     {"type": ui_type, "fields": fields}],
   "children": [
    {"name": "Background", "components": [full(), image("#10131C")]},
    {"name": "List", "components": [full(), {"type": "ScrollRect", "fields": {
        "_content": {"ref": LIST + "#RectTransform"}, "_viewport": {"ref": "ReferenceCanvas/List/Viewport#RectTransform"},
        "_horizontal": False, "_vertical": True, "_movementType": 2}}], "children": [
      {"name": "Viewport", "components": [full(), image("#10131C", None, True), {"type": "Mask", "fields": {"_showMaskGraphic": True}}], "children": [
        {"name": "Content", "components": [rt((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), vlg(10, (6, 6, 10, 40)),
            {"type": "ContentSizeFitter", "fields": {"_horizontalFit": 0, "_verticalFit": 2}}], "children": [
          include("AscendPanel", "AscendPanel"), include("ContentPanel", "ContentPanel"), include("StagePanel", "StagePanel")]}]}]},
    *overlays,
    include("WelcomeBackDialog", "WelcomeBackDialog"), include("GenericDialog", "GenericDialog")]}
