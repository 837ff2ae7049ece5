#!/usr/bin/env python3
# Writes the developer start scene, data/Resources/Scenes/DebugLauncher.json (`cindervale --launcher`):
# a 540x960 portrait canvas with the image definition toggles, the content-or-event list and its
# start buttons, the saved-progress snapshot list, the developer scene and data buttons, and a
# loading cover shown while the lists are built. Run it again after changing the layout here; the
# file it writes is not edited by hand.
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "reference", "layout"))
from layout_json import *  # noqa: E402,F403

ROW_H = 52

def section(name, title, y, rows):
    # A titled block; each row is a list of children placed at the block's rows.
    children = [label("Title", top(8, 30), title, 22, 3, FILL, True)]
    ry = 46
    for row in rows:
        for child in row:
            f = child["components"][0]["fields"]
            f["_anchoredPosition"] = [f["_anchoredPosition"][0], -ry]
            children.append(child)
        ry += ROW_H + 8
    return {"name": name, "components": [top(y, ry + 4), image(ROW)], "children": children}, y + ry + 14

def whole(): return top(0, ROW_H)
def half_left(): return left(0, ROW_H)
def half_right(): return right(0, ROW_H)

y = 90
definition, y = section("Definition", "Image definition", y, [
    [toggle("HD", half_left(), "High (hd)"), toggle("LD", half_right(), "Low (ld)")]])
definition["components"].append({"type": "ToggleGroup", "fields": {"_allowSwitchOff": False}})
content, y = section("Content", "Content or live event", y, [
    [dropdown("EventSettings", whole())],
    [button("StartGame", half_left(), "Start game", BTN), button("StartEvent", half_right(), "Start event", BTN2)]])
saved, y = section("SavedProgress", "Saved progress", y, [
    [dropdown("Snapshot", whole())],
    [button("StartSnapshot", whole(), "Start from snapshot", BTN2)]])
tools, y = section("Tools", "Developer", y, [
    [button("DragonEditor", half_left(), "Model previewer"), button("ABTest", half_right(), "A/B tests")],
    [button("ClearPrefs", half_left(), "Delete preferences", BTN3, 18),
     button("ClearDirty", half_right(), "Delete unsent user data", BTN3, 18)]])
editor = {"name": "DragonsEditor", "active": False, "components": [top(y, 40), label_comp("Model previewer open", 18, 4, DIM)]}
loading = {"name": "Loading", "components": [full(), image("#000000C0", None, True)], "children": [
    label("Text", full(), "Loading...", 30, 4, TXT, True)]}

canvas = {"name": "LauncherCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"_renderMode": 0}},
    {"type": "CanvasScaler", "fields": {"_scaleMode": 1, "_referenceResolution": [540, 960], "_matchMode": 0, "_match": 0.5}},
    {"type": "DebugLauncherUI", "fields": {
        "DefinitionToggleGroup": Ref("Panel/Definition#ToggleGroup"),
        "ToggleHD": Ref("Panel/Definition/HD#Toggle"), "ToggleLD": Ref("Panel/Definition/LD#Toggle"),
        "DragonsEditorObject": Ref("Panel/DragonsEditor"),
        "EventSettingsSelector": Ref("Panel/Content/EventSettings#Dropdown"),
        "SavedProgressSelector": Ref("Panel/SavedProgress/Snapshot#Dropdown"),
        "UICamera": {"ref": "UICamera#Camera"},
        "Loading": Ref("Loading"), "OverlayParent": Ref("Overlays#RectTransform"),
        "StartGameButton": Ref("Panel/Content/StartGame#Button"),
        "StartEventButton": Ref("Panel/Content/StartEvent#Button"),
        "StartSavedProgressButton": Ref("Panel/SavedProgress/StartSnapshot#Button"),
        "DragonEditorButton": Ref("Panel/Tools/DragonEditor#Button"),
        "ABTestButton": Ref("Panel/Tools/ABTest#Button"),
        "ClearPlayerPrefsButton": Ref("Panel/Tools/ClearPrefs#Button"),
        "ClearSavedDirtyUserDataButton": Ref("Panel/Tools/ClearDirty#Button")}}],
  "children": [
    {"name": "Panel", "components": [full(), image(PANEL)], "children": [
        label("Title", top(20, 50), "Cindervale developer launcher", 28, 4, TXT, True),
        definition, content, saved, tools, editor]},
    {"name": "Overlays", "components": [full()]},
    loading]}
# Scene references are paths from the scene's roots.
canvas = resolve(canvas, "LauncherCanvas")
scene = {"//": "The developer launcher: written by tools/debug/layout/make_launcher_layout.py.", "objects": [
    {"name": "UICamera", "components": [{"type": "Camera", "fields": {"_orthographic": True, "_orthographicSize": 5}}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    canvas]}
write("Scenes/DebugLauncher", scene)
print("written")
