#!/usr/bin/env python3
# Writes the model previewer's templates under data/Resources/Prefabs:
#   UI/Overlays/OverlayModelPreview.json   the previewer's bar across the top of a 540x960 portrait
#                                          screen (the world below it takes the taps that move the
#                                          marker): dragon, prop, action and flight lists, the two
#                                          switches and the Load, Load prop, Play, Fly and Hatch buttons
#   Services/ModelPreviewServiceTemplate.json  the previewer's service with its marker and the two
#                                          entrance paths
#   Gameplay/Dragons/DragonFlyTarget.json  the marker the dragon flies to
# Run it again after changing the layout here; the files it writes are not edited by hand.
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "reference", "layout"))
from layout_json import *  # noqa: E402,F403

ROW_H = 44
ROW_STEP = ROW_H + 8
FIRST_ROW = 44

def row(index):
    return FIRST_ROW + index * ROW_STEP

rows = [
    [dropdown("Dragon", left(row(0), ROW_H)), button("Load", right(row(0), ROW_H), "Load")],
    [toggle("FaceRight", left(row(1), ROW_H), "Face right", True),
     toggle("DestroyPreviousProps", right(row(1), ROW_H), "Destroy props", False)],
    [dropdown("Prop", left(row(2), ROW_H)), button("LoadProp", right(row(2), ROW_H), "Load prop")],
    [dropdown("Action", left(row(3), ROW_H)), button("Play", right(row(3), ROW_H), "Play", BTN2)],
    [dropdown("Flight", left(row(4), ROW_H)), button("Fly", right(row(4), ROW_H), "Fly", BTN2)],
    [button("Hatch", top(row(5), ROW_H), "Hatch", BTN3)],
]
height = row(len(rows)) + 4
children = [label("Title", top(8, 30), "Model previewer", 22, 3, FILL, True)]
for controls in rows:
    children += controls
children.append({"//": "What the dragons are spawned from.", "name": "Templates", "active": False, "children": [
    {"template": "Prefabs/Gameplay/Dragons/DragonInstance", "name": "PreviewDragon"}]})

overlay = {"//": "The model previewer's bar; the world below it is where taps move the fly target.",
    "name": "OverlayModelPreview", "components": [
    rt((0, 1), (1, 1), (0, height), (0, 0), (0.5, 1)), image(PANEL + "E6", None, True),
    {"type": "DebugModelPreviewOverlay", "fields": {
        "DragonInstanceTemplate": Ref("Templates/PreviewDragon#DragonInstance"),
        "DragonSelector": Ref("Dragon#Dropdown"), "DragonAnimSelector": Ref("Action#Dropdown"),
        "FlightTypeSelector": Ref("Flight#Dropdown"), "PropSelector": Ref("Prop#Dropdown"),
        "DestroyPreviousProps": Ref("DestroyPreviousProps#Toggle"), "FaceRight": Ref("FaceRight#Toggle"),
        "LoadModelsButton": Ref("Load#Button"), "LoadPropButton": Ref("LoadProp#Button"),
        "PlayDragonAnimationButton": Ref("Play#Button"), "FlyToTargetButton": Ref("Fly#Button"),
        "HatchButton": Ref("Hatch#Button")}}],
    "children": children}

marker = {"//": "Where the previewed dragon flies to: a pedestal with a visible mark.",
    "name": "DragonFlyTarget", "components": [{"type": "PedestalInstance"}], "children": [
    {"name": "Mark", "components": [{"type": "SpriteRenderer", "fields": {
        "_sprite": "FlyTarget", "_width": 0.35, "_height": 0.35, "_color": [1, 0.35, 0.3, 0.85],
        "_sortingLayerName": "Gameplay", "_sortingOrder": 5}}]}]}

def path(name, points):
    return {"name": name, "components": [{"type": "SplineComponent", "fields": {"_points": points}}]}

service = {"//": "The model previewer's service: zoom, camera height, the marker and the entrance paths.",
    "name": "ModelPreviewService", "components": [{"type": "DebugModelPreviewService", "fields": {
        "CameraZoom": 3, "DragonYOffset": 2.5,
        "DragonFlyTargetTemplate": Ref("Templates/DragonFlyTarget#PedestalInstance"),
        "LeftSplineEntranceTemplate": Ref("Templates/LeftSplineEntrance#SplineComponent"),
        "RightSplineEntranceTemplate": Ref("Templates/RightSplineEntrance#SplineComponent")}}],
    "children": [{"name": "Templates", "active": False, "children": [
        {"template": "Prefabs/Gameplay/Dragons/DragonFlyTarget", "name": "DragonFlyTarget"},
        path("LeftSplineEntrance", [[-6, 4, 0], [-3, 3, 0], [0, 0, 0]]),
        path("RightSplineEntrance", [[6, 4, 0], [3, 3, 0], [0, 0, 0]])]}]}

write("Prefabs/Gameplay/Dragons/DragonFlyTarget", resolve(marker, ""))
write("Prefabs/Services/ModelPreviewServiceTemplate", resolve(service, ""))
write("Prefabs/UI/Overlays/OverlayModelPreview", resolve(overlay, ""))
print("written")
