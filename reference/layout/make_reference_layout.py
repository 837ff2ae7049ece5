#!/usr/bin/env python3
# Writes the reference front-end's scene, templates and stripes texture under data/Resources
# (Scenes/ReferenceFrontEnd, Prefabs/Reference/*, Sprites/Reference/Stripes.png). Run it again
# after changing the layout here; the files it writes are not edited by hand.
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_json import *  # noqa: E402,F403
def template(name, node, comment):
    node = dict(node); node["name"] = name
    node = {"//": comment, **node}
    write(P + name, resolve(node, ""))

# ---- requirement row --------------------------------------------------------
req = row_root("RequirementRow", 30, "#3A2A2A")
req["components"].append({"type": "CanvasUpgradeableCurrencyRequirementView", "fields": {
    "_text": Ref("Text#Label"), "_background": Ref("#background"), "_metColor": "#2E5A3A", "_unmetColor": "#5A2E2E"}})
req["children"] = [label("Text", full(6), "speed_card: 0/1 ✗", 18)]
template("RequirementRow", req, "One upgradeable-currency requirement of a producer: the card and the level it must reach, on a met or unmet colour.")

def requirement_container():
    return {"name": "Requirements", "components": [{"type": "RectTransform"}, vlg(4, (10, 10, 0, 6))],
            "children": [include("RequirementRow", "RequirementRow")]}

# ---- generator row ------------------------------------------------------------
stripes = {"name": "Stripes", "components": [full(), {"type": "RawImage", "enabled": False, "fields": {
    "_color": "#FFFFFF80", "_raycastTarget": False, "_texture": "Sprites/Reference/Stripes", "_uvRect": [0, 0, 24, 1]}}]}
top_block = {"name": "Top", "components": [{"type": "RectTransform"}, pref(318)], "children": [
    label("Id", top(6, 28), "GeneratorEntity ID:", 20, 3, TXT, True),
    label("Units", top(34, 26), "Units: 0 (Target 0)", 18, 3, DIM),
    button("BuyButton", top(64, 48), "Buy Generator"),
    button("CollectButton", top(64, 48), "Collect", BTN2, active=False),
    button("BuyUnitButton", left(118, 48), "Buy Unit", active=False),
    button("BuyMaxUnitsButton", right(118, 48), "Buy Max Units", active=False),
    button("AutomateButton", top(172, 48), "Automate", BTN3, active=False),
    slider("ProgressSlider", top(226, 26), FILL, ""),
    dict(slider("AutoProgressSlider", top(256, 26), AUTOFILL, "", [stripes]), active=False),
    label("RequirementTitle", top(288, 26), "Buy Requirements:", 18, 3, DIM),
]}
gen = {"name": "GeneratorRow", "components": [{"type": "RectTransform"}, image(ROW), vlg(0),
    {"type": "CanvasGeneratorView", "fields": {
        "_idText": Ref("Top/Id#Label"), "_buyButton": Ref("Top/BuyButton#Button"), "_collectButton": Ref("Top/CollectButton#Button"),
        "_progressSlider": Ref("Top/ProgressSlider#Slider"), "_requirementContainer": Ref("Requirements"),
        "_generatorUnits": Ref("Top/Units#Label"), "_buyUnitButton": Ref("Top/BuyUnitButton#Button"),
        "_buyMaxUnitsButton": Ref("Top/BuyMaxUnitsButton#Button"), "_automateButton": Ref("Top/AutomateButton#Button"),
        "_autoProgressSlider": Ref("Top/AutoProgressSlider#Slider"), "_autoProgressSliderLines": Ref("Top/AutoProgressSlider/Stripes#RawImage"),
        "_requirementTitle": Ref("Top/RequirementTitle#Label")}}],
    "children": [top_block, requirement_container()]}
template("GeneratorRow", gen, "One generator of the stage: its id and units, buy and collect, one unit or a batch, automation, the production and automated sliders (stripes over the automated one for very short cycles) and its requirement rows.")

# ---- collector row -------------------------------------------------------------
col = {"name": "CollectorRow", "components": [{"type": "RectTransform"}, image(ROW), vlg(0),
    {"type": "CanvasCollectorView", "fields": {
        "_idText": Ref("Top/Id#Label"), "_buyButton": Ref("Top/BuyButton#Button"), "_collectButton": Ref("Top/CollectButton#Button"),
        "_progressSlider": Ref("Top/ProgressSlider#Slider"), "_requirementContainer": Ref("Requirements")}}],
    "children": [{"name": "Top", "components": [{"type": "RectTransform"}, pref(128)], "children": [
        label("Id", top(6, 28), "CollectorEntity ID:", 20, 3, TXT, True),
        button("BuyButton", top(38, 48), "Buy Collector"),
        button("CollectButton", top(38, 48), "Collect", BTN2, active=False),
        slider("ProgressSlider", top(94, 26), FILL, "")]}, requirement_container()]}
template("CollectorRow", col, "One collector of the content: its id, buy and collect, the production slider with the payout, and its buy requirement rows.")

# ---- currency row ------------------------------------------------------------------
cur = row_root("CurrencyRow", 32)
cur["components"].append({"type": "CanvasCurrencyView", "fields": {"_currencyText": Ref("Text#Label")}})
cur["children"] = [label("Text", full(8), "coins: 0", 20)]
template("CurrencyRow", cur, "One plain currency: its id and amount.")

# ---- goal row ------------------------------------------------------------------------
goal = row_root("GoalRow", 146)
goal["components"].append({"type": "CanvasGoalView", "fields": {"_button": Ref("ClaimButton#Button"),
    "_goalTitle": Ref("Title#Label"), "_goalReward": Ref("Reward#Label"), "_progressSlider": Ref("ProgressSlider#Slider")}})
goal["children"] = [label("Title", top(6, 28), "Goal ID:", 20, 3, TXT, True), label("Reward", top(36, 26), "Reward ID:", 18, 3, DIM),
    slider("ProgressSlider", top(66, 20)), button("ClaimButton", top(92, 48), "Claim", BTN2)]
template("GoalRow", goal, "One goal slot of the stage: the goal's id and reward id, its progress and the claim button.")

# ---- event row ---------------------------------------------------------------------------
ev = row_root("EventRow", 206)
ev["components"].append({"type": "CanvasEventView", "fields": {"_eventTitleText": Ref("Title#Label"),
    "_enterEventButton": Ref("EnterButton#Button"), "_startEventButton": Ref("StartButton#Button"),
    "_endEventButton": Ref("EndButton#Button"), "_timerSlider": Ref("TimerSlider#Slider"),
    "_claimRewardsButton": Ref("ClaimButton#Button"), "_errorText": Ref("Reason#Label")}})
ev["children"] = [label("Title", top(6, 28), "Event Content ID:", 20, 3, TXT, True),
    button("StartButton", top(38, 48), "Start Event", BTN2),
    button("EnterButton", left(38, 48), "Enter Event", active=False),
    button("EndButton", right(38, 48), "End Event", BTN3, active=False),
    slider("TimerSlider", top(94, 20)),
    button("ClaimButton", top(120, 48), "Claim Rewards", BTN2, active=False),
    dict(label("Reason", top(172, 28), "", 18, 3, DIM), active=False)]
template("EventRow", ev, "One live event, offered from the main content: start, enter, end, its elapsed time, and the claim of its rewards or why they cannot be claimed.")

# ---- back-to-main row ----------------------------------------------------------------------
ret = row_root("ReturnToMainRow", 110, "#2E3A2A")
ret["components"].append({"type": "CanvasReturnToMainContentView", "fields": {
    "_returnToMainContentButton": Ref("BackButton#Button"), "_endEventButton": Ref("EndButton#Button"), "_timerSlider": Ref("TimerSlider#Slider")}})
ret["children"] = [button("BackButton", left(8, 48), "Back to Main"), button("EndButton", right(8, 48), "End Event", BTN3),
    slider("TimerSlider", top(66, 24))]
ret["active"] = False
template("ReturnToMainRow", ret, "Inside an event's world: back to the main content, end the event now, and the event's elapsed time.")

# ---- milestone row ---------------------------------------------------------------------------
ms = row_root("MilestoneRow", 112)
ms["components"].append({"type": "CanvasMilestoneView", "fields": {"_milestoneTitle": Ref("Title#Label"),
    "_milestoneReward": Ref("Reward#Label"), "_progressSlider": Ref("ProgressSlider#Slider"), "_progressText": Ref("Progress#Label")}})
ms["children"] = [label("Title", top(6, 28), "Milestone", 20, 3, TXT, True), label("Reward", top(36, 26), "Reward ID:", 18, 3, DIM),
    slider("ProgressSlider", top(66, 20)), label("Progress", top(86, 24), "0 / 0", 18, 5, DIM)]
template("MilestoneRow", ms, "One milestone of the event: its id, reward caption, progress slider and amount over target.")

# ---- modifier panel ------------------------------------------------------------------------------
mline = row_root("ModifierLine", 52, "#303850")
mline["components"].append({"type": "CanvasModifierDataView", "fields": {"_modifierText": Ref("Text#Label")}})
mline["children"] = [label("Text", full(6), "Modifies:", 18)]
template("ModifierLine", mline, "One modifier record: what it modifies, its category and amount.")
mod = {"name": "ModifierPanel", "active": False, "components": [{"type": "RectTransform"}, image("#20304A"), vlg(4, (10, 10, 8, 10)),
    {"type": "CanvasModifierView", "fields": {"_titleText": Ref("Title#Label")}}],
    "children": [{"name": "Title", "components": [{"type": "RectTransform"}, label_comp("Modifier Details:", 20, 3, TXT, True), pref(30)]},
                 include("ModifierLine", "ModifierLine")]}
template("ModifierPanel", mod, "The modifier panel: what a boost or a levelled currency changes at its current level, one line per record. Hidden until a row's info button opens it.")

# ---- content panel ----------------------------------------------------------------------------------
def header(name, text):
    return {"name": name, "components": [{"type": "RectTransform"}, label_comp(text, 22, 3, "#FFD27A", True), pref(32)]}
def section(name, rows, spacing=6):
    return {"name": name, "components": [{"type": "RectTransform"}, vlg(spacing)], "children": rows}
up = row_root("UpgradeableCurrencyRow", 136)
up["components"].append({"type": "CanvasUpgradeableCurrencyView", "fields": {
    "_currencyText": Ref("Name#Label"), "_requirementsText": Ref("Requirements#Label"), "_infoButton": Ref("InfoButton#Button"),
    "_upgradeButton": Ref("UpgradeButton#Button"), "_upgradeText": Ref("UpgradeButton/Caption#Label"), "_background": Ref("#background"),
    "_unlockedColor": "#2A4A3A", "_lockedColor": "#3A3A3A", "_maxLevelColor": "#2A3A5A",
    "_upgradeColor": "#3A8A4A", "_upgradePressedColor": "#2A6A3A", "_upgradeHighlightedColor": "#4AAA5A",
    "_exchangeColor": "#8A6A2A", "_exchangePressedColor": "#6A4A1A", "_exchangeHighlightedColor": "#AA8A3A",
    "_modifierView": {"ref": "ModifierPanel#CanvasModifierView"}}})
up["children"] = [label("Name", topleft(6, 56, 30), "card", 20, 3, TXT, True), button("InfoButton", corner(4, 48, 44), "i"),
    label("Requirements", topleft(38, 160, 94), "Available", 18, 0, DIM), button("UpgradeButton", corner(84, 150, 46), "Upgrade")]
boost = row_root("BoostRow", 120)
boost["components"].append({"type": "CanvasBoostView", "fields": {"_boostText": Ref("Name#Label"), "_infoButton": Ref("InfoButton#Button"),
    "_deactivateButton": Ref("DeactivateButton#Button"), "_progressSlider": Ref("ProgressSlider#Slider"),
    "_timeRemainingText": Ref("TimeRemaining#Label"), "_modifierView": {"ref": "ModifierPanel#CanvasModifierView"}}})
boost["children"] = [label("Name", topleft(6, 56, 30), "boost", 20, 3, TXT, True), button("InfoButton", corner(4, 48, 44), "i"),
    slider("ProgressSlider", top(40, 20), AUTOFILL), label("TimeRemaining", top(40, 20), "", 16, 4),
    button("DeactivateButton", top(66, 48), "Deactivate", BTN3)]
boost["active"] = False
content = {"name": "ContentPanel", "components": [{"type": "RectTransform"}, image(PANEL), vlg(6, (8, 8, 8, 10)),
    {"type": "CanvasContentView"}], "children": [
    header("Header", "Content"),
    section("Currencies", [include("CurrencyRow", "CurrencyRow")], 2),
    header("LevelledHeader", "Levelled currencies"),
    section("UpgradeableCurrencies", [up]),
    header("BoostsHeader", "Boosts"),
    section("Boosts", [boost]),
    header("CollectorsHeader", "Collectors"),
    section("Collectors", [include("CollectorRow", "CollectorRow")]),
    include("ModifierPanel", "ModifierPanel")]}
template("ContentPanel", content, "The content panel: plain currencies, levelled currencies (kept sorted), active boosts and collectors, one template row each, and the modifier panel the levelled and boost rows open.")

# ---- stage panel ------------------------------------------------------------------------------------------
stagep = {"name": "StagePanel", "components": [{"type": "RectTransform"}, image(PANEL), vlg(6, (8, 8, 8, 10)),
    {"type": "CanvasStageView", "fields": {"_stageId": Ref("StageId#Label"), "_milestonesPanel": Ref("Milestones")}}], "children": [
    {"name": "StageId", "components": [{"type": "RectTransform"}, label_comp("Stage ID:", 24, 3, "#FFD27A", True), pref(36)]},
    include("ReturnToMainRow", "ReturnToMainRow"),
    header("GoalsHeader", "Goals"),
    section("Goals", [include("GoalRow", "GoalRow")]),
    header("GeneratorsHeader", "Generators"),
    section("Generators", [include("GeneratorRow", "GeneratorRow")], 8),
    {"name": "Events", "components": [{"type": "RectTransform"}, vlg(6)], "children": [
        header("EventsHeader", "Live events"), include("EventRow", "EventRow")]},
    {"name": "Milestones", "active": False, "components": [{"type": "RectTransform"}, vlg(6)], "children": [
        header("MilestonesHeader", "Milestones"), include("MilestoneRow", "MilestoneRow")]}]}
template("StagePanel", stagep, "The stage panel: the stage id, the back-to-main row (event worlds only), one template row each for goals, generators and live events, and the milestones of an event world.")

# ---- ascension panel -------------------------------------------------------------------------------------
asc = {"name": "AscendPanel", "components": [{"type": "RectTransform"}, image(PANEL), pref(150),
    {"type": "CanvasAscendView", "fields": {"_ascendButton": Ref("AscendButton#Button"), "_progressSlider": Ref("ProgressSlider#Slider"),
     "_progressText": Ref("ProgressSlider/Text#Label")}}], "children": [
    label("Header", top(8, 32), "Ascension", 22, 3, "#FFD27A", True),
    slider("ProgressSlider", top(46, 30), FILL, "0/0"),
    button("AscendButton", top(86, 52), "Ascend", BTN3)]}
template("AscendPanel", asc, "The ascension panel: goals completed towards ascension and the button that starts it.")

# ---- dialog ------------------------------------------------------------------------------------------------
dlg = {"name": "GenericDialog", "active": False, "components": [full(), image("#000000B0", None, True),
    {"type": "CanvasGenericDialog", "fields": {"_titleText": Ref("Card/Title#Label"), "_bodyText": Ref("Card/Body#Label"),
     "_button": Ref("Card/Button#Button"), "_toggle": Ref("Card/DontShowAgain#Toggle")}}], "children": [
    {"name": "Card", "components": [rt((0.5, 0.5), (0.5, 0.5), (460, 420)), image("#2A3150", None, True)], "children": [
        label("Title", top(16, 36), "Title", 24, 4, "#FFD27A", True),
        label("Body", top(60, 220, 20), "", 20, 1),
        {"name": "DontShowAgain", "components": [rt((0, 0), (1, 0), (-40, 44), (0, 92), (0.5, 0)), image("#00000000", "hit", True),
            {"type": "Toggle", "fields": {"_isOn": False, "_targetGraphic": Ref("#hit"), "_graphic": Ref("Box/Tick#Image")}}], "children": [
            {"name": "Box", "components": [rt((0, 0.5), (0, 0.5), (36, 36), (0, 0), (0, 0.5)), image("#D0D4E0")], "children": [
                {"name": "Tick", "components": [full(7), image("#3A8A4A")]}]},
            label("Label", rt((0, 0), (1, 1), (-48, 0), (24, 0)), "Don't show again", 20, 3)]},
        button("Button", rt((0.5, 0), (0.5, 0), (240, 56), (0, 22), (0.5, 0)), "Okay", BTN)]}]}
template("GenericDialog", dlg, "The result dialog: a centred card with a title, a body, one button and a 'Don't show again' tick box over a dimmed backdrop; hidden until a result shows.")

# ---- welcome-back summary --------------------------------------------------------------------------------
wb = {"name": "WelcomeBackDialog", "components": [full(),
    {"type": "CanvasWelcomeBackDialog", "fields": {"_dialog": Ref("Card"), "_bg": Ref("Backdrop"),
     "_bodyText": Ref("Card/Body#Label"), "_button": Ref("Card/Button#Button"), "bodyPrefix": "Welcome back!"}}], "children": [
    {"name": "Backdrop", "active": False, "components": [full(), image("#000000B0", None, True)]},
    {"name": "Card", "active": False, "components": [rt((0.5, 0.5), (0.5, 0.5), (460, 360)), image("#2A3150", None, True)], "children": [
        label("Title", top(16, 36), "While you were away", 24, 4, "#FFD27A", True),
        label("Body", top(60, 200, 20), "", 20, 1),
        button("Button", rt((0.5, 0), (0.5, 0), (240, 56), (0, 22), (0.5, 0)), "Okay", BTN)]}]}
template("WelcomeBackDialog", wb, "The welcome-back summary: the away time and what the automated producers made, over a dimmed backdrop; shown by the first collection of a catch-up.")

# ---- scene ------------------------------------------------------------------------------------------------------
scene = {"//": "The idle framework's reference front-end on the plain framework: the framework object (engine event listener, context, main object, and the starter that reads the sample's databases and starts the main object on the first frame) and a 540x960 canvas with one scrolling list of the ascension, content and stage panels, the result dialog and the welcome-back summary over it.",
 "objects": [
  {"name": "Ticwork", "components": [{"type": "EngineEventListener"}, {"type": "Context"},
     {"type": "CanvasMain", "fields": {"_defaultContentId": "reference_content", "_canvasUI": {"ref": "ReferenceCanvas#CanvasUI"}}},
     reference_starter("Ticwork#CanvasMain")]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  reference_canvas()]}
write("Scenes/ReferenceFrontEnd", scene)

# ---- stripes texture -----------------------------------------------------------------------------------------------
write_png("Sprites/Reference/Stripes", png(16, 16, lambda x, y: (255, 255, 255, 160) if (x + y) % 16 < 8 else (255, 255, 255, 0)))
print("written")
