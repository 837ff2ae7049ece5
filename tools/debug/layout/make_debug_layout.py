#!/usr/bin/env python3
# Writes the developer overlay's template, data/Resources/Prefabs/UI/Overlays/OverlayDebug.json:
# a card at 540x960 portrait with a vertical scroll list of panel cards (currency, boost, reward,
# store, cut-scene preview, stage, content, live event, promo deal, spell book, camera tuning, time
# skip) and the game's own actions (restart, reset the user account). Each
# panel's component sits on its card, so a panel that hides itself hides its card. Run it again
# after changing the layout here; the file it writes is not edited by hand.
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "reference", "layout"))
from layout_json import *  # noqa: E402,F403

ROW_H = 44

def input_field(name, rect, text="", placeholder="Amount"):
    return {"name": name, "components": [rect, image(FIELD, "bg", True), {"type": "InputField", "fields": {
        "_targetGraphic": Ref("#bg"), "_text": text, "_textComponent": Ref("Text#Label"),
        "_placeholder": Ref("Placeholder#Label")}}],
        "children": [label("Text", full(8), text, 20, 3), label("Placeholder", full(8), placeholder, 20, 3, DIM)]}
def card(name, title, component, rows):
    # A titled card whose rows stack at fixed heights; `component` is the panel on it.
    children = [label("Title", top(8, 30), title, 22, 3, FILL, True)]
    y = 44
    for row in rows:
        row_children = row if isinstance(row, list) else [row]
        for child in row_children:
            child["components"][0] = shift(child["components"][0], y)
            children.append(child)
        y += ROW_H + 8
    comps = [{"type": "RectTransform"}, image(ROW), pref(y + 6)]
    if component:
        comps.append(component)
    return {"name": name, "components": comps, "children": children}

def shift(rect, y):
    # Rows are written against the card's top edge: set their distance from it.
    r = dict(rect); f = dict(r["fields"])
    f["_anchoredPosition"] = [f["_anchoredPosition"][0], -y]
    r["fields"] = f
    return r

def whole(): return top(0, ROW_H)
def half_left(): return left(0, ROW_H)
def half_right(): return right(0, ROW_H)

currency = card("CurrencyPanel", "Currencies", {"type": "CanvasDebugCurrencyTool", "fields": {
    "_dropdown": Ref("Currency#Dropdown"), "ExponentDropdown": Ref("Exponent#Dropdown"),
    "_inputField": Ref("Amount#InputField"), "_button": Ref("Grant#Button"),
    "GrantAsRewards": Ref("AsRewards#Toggle")}}, [
    dropdown("Currency", whole()),
    [input_field("Amount", half_left(), "1"), dropdown("Exponent", half_right())],
    [toggle("AsRewards", half_left(), "Show as rewards", True), button("Grant", half_right(), "Grant")]])
boost = card("BoostPanel", "Boosts", {"type": "CanvasDebugBoostTool", "fields": {
    "_dropdown": Ref("Boost#Dropdown"), "_button": Ref("Apply#Button")}}, [
    [dropdown("Boost", half_left()), button("Apply", half_right(), "Toggle")]])
reward = card("RewardPanel", "Rewards", {"type": "CanvasDebugRewardTool", "fields": {
    "_dropdown": Ref("Reward#Dropdown"), "_button": Ref("Grant#Button")}}, [
    [dropdown("Reward", half_left()), button("Grant", half_right(), "Grant")]])
store = card("StorePanel", "Store", {"type": "CanvasDebugStoreTool", "fields": {
    "RerollButton": Ref("Reroll#Button"), "CompleteTimerButton": Ref("Complete#Button")}}, [
    [button("Reroll", half_left(), "Reroll store cards"), button("Complete", half_right(), "Finish free chest timer", BTN2, 18)]])
nis = card("CutscenePanel", "Cut-scenes and hatching", {"type": "DebugNISPreviewTool", "fields": {
    "NISSelector": Ref("Cutscene#Dropdown"), "DragonSelector": Ref("Dragon#Dropdown"), "_button": Ref("Play#Button")}}, [
    [dropdown("Cutscene", half_left()), button("Play", half_right(), "Play cut-scene")],
    [dropdown("Dragon", half_left())]])
stage = card("StagePanel", "Stage", {"type": "CindervaleDebugAscendStageTool", "fields": {
    "_button": Ref("Complete#Button"), "EnableAllUIElementsButton": Ref("EnableHud#Button"),
    "SkipAscensionButton": Ref("SkipAscension#Button")}}, [
    button("Complete", whole(), "Complete stage"),
    [button("EnableHud", half_left(), "Enable whole HUD", BTN2, 18), button("SkipAscension", half_right(), "Skip ascension", BTN2, 18)]])
content = card("ContentPanel", "Content", {"type": "CanvasDebugContentTool", "fields": {
    "_dropdown": Ref("Content#Dropdown"), "_button": Ref("Switch#Button")}}, [
    [dropdown("Content", half_left()), button("Switch", half_right(), "Switch content")]])
event = card("EventPanel", "Live events", {"type": "CanvasDebugEventTool", "fields": {
    "_dropdown": Ref("Event#Dropdown"), "_button": Ref("Reset#Button")}}, [
    [dropdown("Event", half_left()), button("Reset", half_right(), "Reset", BTN3)]])
promo = card("PromoPanel", "Promo deals", {"type": "CanvasDebugPromoDealTool", "fields": {
    "_dropdown": Ref("Deal#Dropdown"), "_button": Ref("Activate#Button")}}, [
    [dropdown("Deal", half_left()), button("Activate", half_right(), "Activate")]])
spellbook = card("SpellBookPanel", "Spell book", {"type": "CanvasDebugSpellBookTool", "fields": {
    "_buttonResetActive": Ref("ResetSeason#Button"), "_buttonFinishActive": Ref("FinishSeason#Button")}}, [
    [button("ResetSeason", half_left(), "Reset season", BTN3), button("FinishSeason", half_right(), "Finish season")]])
def tuning_row(name, caption):
    return [label(name + "Caption", half_left(), caption, 18, 3, DIM), input_field(name, half_right(), "", "Value")]
tuning = card("TuningPanel", "Camera tuning", {"type": "CanvasDebugGameConfigTool", "fields": {
    "InputCameraDamping": Ref("Damping#InputField"), "CameraTargetMass": Ref("Mass#InputField"),
    "CameraTargetDrag": Ref("Drag#InputField"), "InputCameraMinSpeedGameplayBtn": Ref("MinSpeed#InputField"),
    "Button": Ref("Apply#Button")}}, [
    tuning_row("Damping", "Input damping"), tuning_row("Mass", "Target mass"), tuning_row("Drag", "Target drag"),
    tuning_row("MinSpeed", "Stopped below speed"), button("Apply", whole(), "Apply")])
timeskip = card("TimeSkipPanel", "Time skip", {"type": "CanvasDebugTimeSkipTool", "fields": {
    "_inputField": Ref("Seconds#InputField"), "_button": Ref("Skip#Button")}}, [
    [input_field("Seconds", half_left(), "3600", "Seconds"), button("Skip", half_right(), "Grant skipped time")]])
game = card("GamePanel", "Game", None, [
    [button("Restart", half_left(), "Restart game", BTN2), button("ResetUser", half_right(), "Reset user account", BTN3)]])

overlay = {"name": "OverlayDebug", "components": [
    full(), image("#000000B0", None, True),
    {"type": "DebugOverlay", "fields": {"TitleRichText": Ref("Card/Title#Label"), "CloseButton": Ref("Card/Close#Button"),
        "RestartButton": Ref("Card/List/Viewport/Content/GamePanel/Restart#Button"),
        "ResetUserAccountButton": Ref("Card/List/Viewport/Content/GamePanel/ResetUser#Button")}}],
  "children": [
    {"name": "Card", "components": [rt((0, 0), (1, 1), (-20, -80)), image(PANEL)], "children": [
        label("Title", topleft(10, 70, 50), "Developer", 30, 3, TXT, True),
        button("Close", corner(10, 60, 50), "X", BTN3, 24),
        {"name": "List", "components": [rt((0, 0), (1, 1), (-20, -80), (0, -35)), {"type": "ScrollRect", "fields": {
            "_content": Ref("Viewport/Content#RectTransform"), "_viewport": Ref("Viewport#RectTransform"),
            "_horizontal": False, "_vertical": True, "_movementType": 2}}], "children": [
            {"name": "Viewport", "components": [full(), image(PANEL, None, True), {"type": "Mask", "fields": {"_showMaskGraphic": True}}],
             "children": [{"name": "Content", "components": [rt((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), vlg(10, (0, 0, 0, 20)),
                {"type": "ContentSizeFitter", "fields": {"_horizontalFit": 0, "_verticalFit": 2}}],
                "children": [currency, boost, reward, store, nis, stage, content, event, promo, spellbook, tuning, timeskip,
                             game]}]}]}]}]}
overlay = {"//": "The developer overlay: panel cards in a scroll list, and the game's restart and account reset.", **overlay}
write("Prefabs/UI/Overlays/OverlayDebug", resolve(overlay, ""))
print("written")
