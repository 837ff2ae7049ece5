#!/usr/bin/env python3
# Writes the plot-point sample under data/Resources: its scene (Scenes/PlotPointSample), the two
# scenery templates (Prefabs/Reference/PlotPoint/*), the keeper's picture
# (Sprites/Reference/PlotPoint/Keeper.png) and the plot-point data of the reference content's two
# stages (PlotPoints/ReferenceStage1Database, PlotPoints/ReferenceStage2Database and their records
# under PlotPoints/Reference/). The scene is the reference front-end's canvas with the plot-point
# main object and root, the plot-point panel at its foot and the plot-point canvas over it. Run it
# again after changing anything here; the files it writes are not edited by hand.
import os, sys, uuid
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_json import *  # noqa: E402,F403

PP = "Prefabs/Reference/PlotPoint/"
DATA = "PlotPoints/"
KEEPER = "Sprites/Reference/PlotPoint/Keeper"

# ---- the keeper's picture ------------------------------------------------------------------------
def keeper(x, y):
    # A round head over a cloak, on a transparent 64x96 picture.
    head = (x - 32) ** 2 + (y - 20) ** 2 <= 15 ** 2
    cloak = y >= 36 and abs(x - 32) <= 8 + (y - 36) * 0.35
    if head: return (246, 214, 170, 255)
    if cloak: return (64, 110, 170, 255) if y < 88 else (40, 70, 110, 255)
    return (0, 0, 0, 0)
write_png(KEEPER, png(64, 96, keeper))

# ---- scenery --------------------------------------------------------------------------------------
def patch(name, amin, amax, color):
    return {"name": name, "components": [rt(amin, amax, (0, 0)), image(color)]}
def scenery(name, comment, sky, parts):
    # Wider than the screen, so the pans of a frame keep it filling the view.
    node = {"//": comment, "name": name, "components": [rt((0, 0), (1, 1), (240, 0)), image(sky)], "children": parts}
    write(PP + name, resolve(node, ""))
scenery("Meadow", "Plot-point scenery: a sunny meadow with the young field.", "#86B8E8", [
    {"name": "Sun", "components": [rt((1, 1), (1, 1), (110, 110), (-170, -150)), image("#FFE07A")]},
    patch("Hills", (0, 0), (1, 0.42), "#5E9E4E"),
    patch("Field", (0.55, 0.12), (0.85, 0.3), "#B48E4E")])
scenery("Mill", "Plot-point scenery: the mill at dusk on the second day.", "#E4A878", [
    patch("Ground", (0, 0), (1, 0.38), "#6A8A4A"),
    patch("Mill", (0.2, 0.3), (0.42, 0.62), "#8A6A5A"),
    patch("Roof", (0.17, 0.6), (0.45, 0.7), "#5A3A32"),
    patch("Door", (0.28, 0.3), (0.34, 0.42), "#3A2A22")])

# ---- plot-point data ------------------------------------------------------------------------------
def guid(name):
    return str(uuid.uuid5(uuid.NAMESPACE_URL, "cindervale:plot-point:" + name))
def record(folder, kind, rid, data):
    # One record in its own asset, named after the record; answers the reference to it.
    path = DATA + folder + "/" + rid
    write(path, {"type": kind, "fields": {"GUID": guid(rid), "Name": rid, "_data": data}})
    return {"asset": path}

def keeper_actor(x, y):
    return {"_position": [x, y], "_scale": [2, 2], "_layer": 1, "_sprite": KEEPER}
def bubble(text, x, y, flip=False):
    return {"_position": [x, y], "_layer": 2, "_dimensions": [300, 150], "_text": text, "_fontColor": "#1B2030",
            "_alignment": 4, "_flip": flip}
def caption(text, y=360):
    return {"_position": [0, y], "_layer": 3, "_dimensions": [480, 60], "_text": text, "_fontSize": 30,
            "_fontStyle": 1, "_fontColor": "#FFFFFF", "_alignment": 4}

def database(name, stage, collection, sequences):
    # sequences: (id, condition kind, condition fields, frames); a frame is (scenery, pan, actions, images,
    # texts, bubbles) and an action ("wait", seconds) or ("pan", seconds, (x, y)).
    folder = "Reference/" + name
    refs = {"sequences": [], "conditions": [], "frames": [], "actions": []}
    activators = []
    for sid, kind, fields, frames in sequences:
        cid = sid + "_condition"
        refs["conditions"].append(record(folder, kind + "ActivationConditionDataAsset", cid, {"_id": cid, **fields}))
        frame_ids = []
        for f, (view, pan, actions, images, texts, bubbles) in enumerate(frames):
            fid = "%s_frame_%d" % (sid, f + 1)
            action_ids = []
            for a, action in enumerate(actions):
                aid = "%s_action_%d" % (fid, a + 1)
                if action[0] == "wait":
                    refs["actions"].append(record(folder, "WaitPlotPointActionDataAsset", aid, {"_id": aid, "_seconds": action[1]}))
                else:
                    refs["actions"].append(record(folder, "PanPlotPointActionDataAsset", aid,
                                                  {"_id": aid, "_seconds": action[1], "_endPosition": list(action[2])}))
                action_ids.append(aid)
            refs["frames"].append(record(folder, "PlotPointFrameDataAsset", fid, {"_id": fid,
                "_sceneryTemplate": {"asset": PP + view}, "_panPosition": list(pan), "_actionIds": action_ids,
                "_imageActorData": images, "_textActorData": texts, "_speechBubbleActorData": bubbles}))
            frame_ids.append(fid)
        refs["sequences"].append(record(folder, "PlotPointSequenceDataAsset", sid, {"_id": sid, "_frameIds": frame_ids}))
        activators.append({"_plotPointActivationConditionId": cid, "_plotPointSequenceId": sid})
    collection_ref = record(folder, "PlotPointSequenceCollectionDataAsset", collection,
                            {"_id": collection, "_associatedStageId": stage, "_activators": activators})
    write(DATA + name + "Database", {"type": "PlotPointDatabase", "fields": {"_sequenceCollection": collection_ref,
        "_sequences": refs["sequences"], "_activationConditions": refs["conditions"], "_frames": refs["frames"],
        "_actions": refs["actions"]}})
    return {"asset": DATA + name + "Database"}

stage1 = database("ReferenceStage1", "reference_stage_1", "reference_stage_1_plot_points", [
    ("reference_welcome", "StageInitialized", {}, [
        ("Meadow", (60, 0), [("pan", 1.5, (-60, 0))], [keeper_actor(-140, -150)], [caption("Day one")],
         [bubble("Welcome to the meadow! Buy the field below to grow your first coins.", 60, 30)]),
        ("Meadow", (-60, 0), [("wait", 0.5)], [keeper_actor(-140, -150)], [],
         [bubble("Collect the field when its bar is full. Twenty coins earn a card.", 60, 30)])]),
    ("reference_first_field", "BuyGenerator", {"_generatorId": "field_1"}, [
        ("Meadow", (-60, 0), [("wait", 0.5)], [keeper_actor(100, -150)], [],
         [bubble("The field is planted. Tap Collect when it is ready.", -60, 30, True)])]),
    ("reference_first_claim", "GoalClaimed", {"_goalId": "reference_goal_coins"}, [
        ("Meadow", (0, 0), [("wait", 0.5)], [keeper_actor(-140, -150)], [caption("Goal claimed")],
         [bubble("Twenty coins! The power card is yours now.", 60, 30)]),
        ("Meadow", (0, 0), [("pan", 1, (-80, 0))], [keeper_actor(-140, -150)], [],
         [bubble("Cards open new producers. Automate the field next.", 60, 30)])])])
stage2 = database("ReferenceStage2", "reference_stage_2", "reference_stage_2_plot_points", [
    ("reference_day_two", "StageInitialized", {}, [
        ("Mill", (80, 0), [("pan", 2, (-40, 0))], [keeper_actor(120, -160)], [caption("Day two")],
         [bubble("A new day at the mill. The coins start over, the cards stay.", -60, 40, True)]),
        ("Mill", (-40, 0), [("wait", 0.5)], [keeper_actor(120, -160)], [],
         [bubble("Plant the new field to begin again.", -60, 40, True)])])])

# ---- the plot-point canvas --------------------------------------------------------------------------
def actor_parts(size):
    # Every actor sorts on its own canvas by its layer.
    return [rt((0.5, 0.5), (0.5, 0.5), size), {"type": "Canvas"}, {"type": "PlotPointLayerResolver"}]
image_actor = {"name": "ImageActor", "components": actor_parts((64, 96)) + [
    {"type": "Image", "fields": {"_color": "#FFFFFF", "_raycastTarget": False}},
    {"type": "PlotPointImageActor", "fields": {"_image": Ref("#Image"), "_layerResolver": Ref("#PlotPointLayerResolver")}}]}
text_actor = {"name": "TextActor", "components": actor_parts((100, 100)) + [
    label_comp("Text", 14, 4), {"type": "PlotPointTextActor", "fields": {"_layoutRect": Ref("#RectTransform"),
        "_text": Ref("#Label"), "_layerResolver": Ref("#PlotPointLayerResolver")}}]}
bubble_actor = {"name": "SpeechBubbleActor", "components": actor_parts((0, 0)) + [
    {"type": "PlotPointSpeechBubbleActor", "fields": {"_tail": Ref("Tail#Image"), "_body": Ref("Body#Image"),
        "_text": Ref("Body/Text#Label"), "_layerResolver": Ref("#PlotPointLayerResolver")}}], "children": [
    {"name": "Tail", "components": [rt((0.5, 0.5), (0.5, 0.5), (28, 28), (0, -20)), image("#FFFFFF")]},
    {"name": "Body", "components": [rt((0.5, 0.5), (0.5, 0.5), (200, 150), (40, 60)), image("#FFFFFF")], "children": [
        label("Text", full(12), "Text", 20, 4, "#1B2030")]}]}
plot_canvas = {"name": "PlotPointCanvas", "active": False, "components": [{"type": "RectTransform"},
    {"type": "Canvas", "fields": {"_renderMode": 0, "_sortingOrder": 100}},
    {"type": "CanvasScaler", "fields": {"_scaleMode": 1, "_referenceResolution": [540, 960], "_matchMode": 0, "_match": 0.5}},
    {"type": "PlotPointController", "fields": {"_imageActor": Ref("Templates/ImageActor#PlotPointImageActor"),
        "_textActor": Ref("Templates/TextActor#PlotPointTextActor"),
        "_speechBubbleActor": Ref("Templates/SpeechBubbleActor#PlotPointSpeechBubbleActor"),
        "_panContainer": Ref("Pan#RectTransform"), "_sceneryRoot": Ref("Pan/Scenery#Transform"),
        "_actorRoot": Ref("Pan/Actors#Transform"), "_continueButton": Ref("Continue#Button")}}], "children": [
    {"name": "Backdrop", "components": [full(), image("#000000", None, True)]},
    {"name": "Pan", "components": [full()], "children": [
        {"name": "Scenery", "components": [full()]}, {"name": "Actors", "components": [full()]}]},
    {"name": "Continue", "components": [full(), image("#00000000", "hit", True), {"type": "Button", "fields": {"_targetGraphic": Ref("#hit")}}],
     "children": [label("Caption", rt((0, 0), (1, 0), (0, 40), (0, 24), (0.5, 0)), "Tap to continue", 20, 4, DIM)]},
    {"name": "Templates", "active": False, "children": [image_actor, text_actor, bubble_actor]}]}

# ---- the plot-point panel -------------------------------------------------------------------------------
debug_bar = {"name": "DebugBar", "components": [full(), {"type": "CanvasDebugUI", "fields": {
    "_toggleButton": Ref("Toggle#Button"), "_debugEnabled": True}}], "children": [
    button("Toggle", corner(8, 96, 40), "Debug", BTN3, 18),
    {"name": "PlotPointPanel", "components": [rt((0, 0), (1, 0), (-20, 112), (0, 10), (0.5, 0)), image(PANEL, None, True),
        {"type": "CanvasDebugPlotPointTool", "fields": {"_dropdown": Ref("Sequence#Dropdown"), "_button": Ref("Play#Button"),
         "_plotPointController": {"ref": "PlotPointCanvas#PlotPointController"}}}], "children": [
        label("Title", top(8, 30), "Plot points", 22, 3, FILL, True),
        dropdown("Sequence", left(48, 48)),
        button("Play", right(48, 48), "Play sequence", BTN2)]}]}
resolve(debug_bar, "ReferenceCanvas/DebugBar")
resolve(plot_canvas, "PlotPointCanvas")

# ---- scene --------------------------------------------------------------------------------------------------
scene = {"//": "The plot-point sample on the reference front-end: the framework object (engine event listener, the context with the plot-point services, the plot-point main object with the databases of the reference content's two stages, and the starter that reads the sample's databases and starts it on the first frame), the reference canvas with the plot-point root, the plot-point panel at its foot (the Debug button shows or hides it), and the plot-point canvas over everything, shown while a sequence plays.",
 "objects": [
  {"name": "Ticwork", "components": [{"type": "EngineEventListener"}, {"type": "PlotPointContext"},
     {"type": "PlotPointMain", "fields": {"_defaultContentId": "reference_content",
        "_canvasUI": {"ref": "ReferenceCanvas#PlotPointSampleUI"},
        "_plotPointController": {"ref": "PlotPointCanvas#PlotPointController"},
        "_plotPointDatabases": [stage1, stage2]}},
     reference_starter("Ticwork#PlotPointMain")]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  reference_canvas("PlotPointSampleUI", [("_debugUI", {"ref": "ReferenceCanvas/DebugBar#CanvasDebugUI"})], [debug_bar]),
  plot_canvas]}
write("Scenes/PlotPointSample", scene)
print("written")
