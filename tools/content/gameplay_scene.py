#!/usr/bin/env python3
"""Writes content/scenes/Gameplay.scene.json: the managers, the three windows, the cameras with the
input surface, and the analytics bridge.

The windows are laid out to fit a 1080x1440 canvas (a 3:4 tablet, the stubbiest screen the game
supports) with MARGIN units to spare at every edge; their canvases scale at Expand, so on a phone
(9:16 to 9:21) they are 1080 units wide and taller, on a tablet 1080x1440 and in a landscape window
wider. What belongs to an edge (the level label and the money at the top) is anchored to it; what
belongs to the picture (the hints below the runner, the meter above the boss) is anchored at a
fraction of the screen's height, since the cameras keep their vertical field of view on every
shape and the runner and the boss stay at the same heights."""
import json, sys

from game_sounds import sound_manager

ids = iter(range(100, 10000))
def nid(): return next(ids)

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}

WHITE = [1, 1, 1, 1]
OUTLINE = [0.08, 0.06, 0.16, 0.9]

def text(name, value, size, amin, amax, pos, box, tid=None, align=4, color=WHITE, effect=1):
    c = {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
         "effect": effect, "effectColor": OUTLINE, "effectDistance": [4, -4], "raycastTarget": False}}
    if tid is not None: c["id"] = tid
    return {"name": name, "components": [rect(amin, amax, pos, box), c]}

def image(name, color, amin, amax, pos, box, target=False, extra=None, children=None, oid=None, fill=None):
    f = {"color": color, "raycastTarget": target}
    if fill is not None: f.update({"type": 3, "fillMethod": 0, "fillOrigin": 0, "fillAmount": fill})
    comps = [rect(amin, amax, pos, box), {"type": "Image", "fields": f}] + (extra or [])
    o = {"name": name, "components": comps}
    if oid is not None: o["id"] = oid
    if children: o["children"] = children
    return o

MARGIN = 40  # canvas units kept clear at every edge of the screen
def canvas_root(cid, order, children, enabled=True, stretch=False):
    comps = []
    if stretch: comps.append(rect((0, 0), (1, 1)))
    comps.append({"type": "Canvas", "id": cid, "enabled": enabled, "fields": {"sortingOrder": order,
                  "referenceResolution": [1080, 1440], "screenMatchMode": 1}})
    if not stretch: comps.append({"type": "GraphicRaycaster"})
    return {"name": "Canvas", "components": comps, "children": children}

TOP, BOTTOM, MID = (0.5, 1), (0.5, 0), (0.5, 0.5)

# Declared tween sequences (content/ui/*.asset.json): the component that plays one on its object.
# Scripted ones play when the game asks (the result card on show); the others on enable, looping
# through their restart step. Every one clicks with the shared button press.
def tween(declaration, scripted=False, has_scale=False):
    return {"type": "TweenAppendSequence", "fields": {
        "_useViaObjectAnim": declaration is not None, "_animationViaObject": declaration,
        "_useDefaultClickAnim": True, "_defaultClickAnim": "ButtonClick",
        "controlableByScript": scripted, "hasScale": has_scale}}
# The layer of the full-screen input surface, the only one the gameplay camera's pointer rays hit.
INPUT_SURFACE_LAYER = 5

# The money, top right: the start window shows the player's total there and the in-run window the
# run's money, one counter at a time (the in-run one hides while the start window shows).
COIN = [1, 0.8, 0.15, 1]
TOP_RIGHT = (1, 1)
def money(prefix, label_id, extra=None):
    return [image(prefix + "Badge", COIN, TOP_RIGHT, TOP_RIGHT, (-250, -110), (56, 56)),
            {"name": prefix + "Label", "components": [rect(TOP_RIGHT, TOP_RIGHT, (-130, -110), (180, 90)),
             {"type": "Text", "id": label_id, "fields": {"text": "0", "fontSize": 64, "alignment": 3, "color": WHITE,
              "effect": 1, "effectColor": OUTLINE, "effectDistance": [4, -4], "raycastTarget": False}}] + (extra or [])}]

# Start window: the player's total money at the top right (the level shows once, in the in-run
# window's label), "TAP TO PLAY" on the course between the runner and the enemies ahead, and a
# finger hint (drawn as simple shapes, dark-edged so it reads on the pale course) sliding left and
# right over its track below the runner, never over it, as a drag steers.
BELOW_RUNNER = (0.5, 0.11)  # the runner's feet stand about a quarter of the height up
ABOVE_RUNNER = (0.5, 0.45)  # between the runner's blades and the first enemies
FINGER_SWING = 230  # the finger slides between -FINGER_SWING and +FINGER_SWING
HAND = 0.75         # the hand's size against its drawing at 1:1
def edged(name, color, pos, box, edge=12):
    """A shape with a dark edge: the edge is its own slightly larger image drawn first."""
    return [image(name + "Edge", OUTLINE, MID, MID, pos, (box[0] + edge, box[1] + edge)),
            image(name, color, MID, MID, pos, box)]
def hand(x, y, w, h):
    return (x * HAND, y * HAND), (w * HAND, h * HAND)

track = image("SlideTrack", [1, 1, 1, 0.4], BELOW_RUNNER, BELOW_RUNNER, (0, 150 * HAND), (2 * FINGER_SWING + 180, 16))
finger = image("FingerHint", [1, 1, 1, 0], BELOW_RUNNER, BELOW_RUNNER, (-FINGER_SWING, 0), (10, 10), oid=26,
    extra=[{"type": "DragLabelController", "fields": {"finger": {"ref": 26}, "loopDuration": 1.6,
            "minPosition": [-FINGER_SWING, 0], "maxPosition": [FINGER_SWING, 0]}}],
    # The hand pulses (a press) inside the sliding finger. Both edges first, then both fills: one
    # outline around the whole hand.
    children=[{"name": "Hand", "components": [rect(MID, MID, (0, 0), (10, 10)), tween("FingerPress")], "children":
              [p for pair in zip(edged("Palm", [1, 1, 1, 1], *hand(20, -60, 170, 150)),
                                 edged("Fingertip", [1, 1, 1, 1], *hand(0, 70, 90, 150))) for p in pair] +
              [image("PressRing", [1, 0.85, 0.2, 0.9], MID, MID, *hand(0, 150, 150, 30))]}])
# The sound switch, top left beside the level label: a press mutes or unmutes and keeps the choice
# in the settings file.
TOP_LEFT = (0, 1)
sound_button = {"name": "SoundButton", "components": [
    rect(TOP_LEFT, TOP_LEFT, (160, -110), (240, 96)),
    {"type": "Image", "id": 27, "fields": {"color": [0.16, 0.13, 0.3, 0.9], "raycastTarget": True}},
    {"type": "Button", "id": 28},
    {"type": "MuteButton", "fields": {"button": {"ref": 28}, "label": {"ref": 29}, "plate": {"ref": 27}}}],
    "children": [text("Label", "SOUND ON", 40, (0, 0), (1, 1), (0, 0), (0, 0), tid=29, effect=0)]}
tap_to_play = text("TapHint", "TAP TO PLAY", 72, ABOVE_RUNNER, ABOVE_RUNNER, (0, 0), (900, 100))
tap_to_play["components"].append(tween("TapToPlayPulse"))
menu = {"name": "Window_Menu", "components": [{"type": "Window_Menu", "fields": {
        "windowCanvas": {"ref": 23}, "state": 1, "window": 0, "_hideByTap": True}}],
        "children": [canvas_root(23, 10, money("TotalMoney", 25, [{"type": "TotalMoneyLabel", "fields": {"label": {"ref": 25}}}]) + [
            track,
            finger,
            tap_to_play,
            sound_button])]}

# In-run window: level label and progress bar at the top, the money beside them; a quick-time
# canvas with its meter and tap hint.
BAR = (640, 40)    # the progress bar's frame
BAR_INSET = 6      # the fill's margin inside the frame
BAR_MIN = 28       # the fill's width at the start: a nub, so the bar reads as a bar from the first frame
progress_fill = {"name": "Fill", "id": 37, "components": [
    rect((0, 0), (0, 1), (BAR_INSET, 0), (BAR_MIN, -2 * BAR_INSET), pivot=(0, 0.5)),
    {"type": "Image", "fields": {"color": [1, 0.85, 0.2, 1], "raycastTarget": False}}]}
main = canvas_root(33, 0, [
    text("LevelLabel", "LEVEL 1", 72, TOP, TOP, (0, -110), (500, 100), tid=36),
    image("ProgressBarEdge", OUTLINE, TOP, TOP, (0, -200), (BAR[0] + 12, BAR[1] + 12)),
    image("ProgressBar", [1, 1, 1, 0.35], TOP, TOP, (0, -200), BAR, children=[progress_fill],
          extra=[{"type": "LevelProgressController", "fields": {"progresValue": {"ref": 37},
                  "minWidth": BAR_MIN, "maxWidth": BAR[0] - 2 * BAR_INSET}}]),
    # The run's money; hidden while the start window shows its total in the same place.
    {"name": "Money", "components": [rect((0, 0), (1, 1)),
        {"type": "HiddenWhileWindowShows", "fields": {"window": {"ref": 22}, "target": {"ref": 39}}}],
     "children": [{"name": "Counter", "components": [rect((0, 0), (1, 1)), {"type": "Canvas", "id": 39}],
                   "children": money("Money", 38, [{"type": "ScoreController", "fields": {"scoreValue": {"ref": 38}}}])}]}],
    stretch=True)
main["name"] = "Main"
# The meter: a square that shrinks from QTE_MAX to QTE_MIN over the event; a fixed outline at the
# size it has at progress 0.5 (the points' peak) marks the moment to tap: the square meets the
# outline then, and its colour runs from a dull red through orange to its brightest green-white
# there and back. Behind it a dark frame of the full size shows how much time is left.
# The tap hint: a bright plate behind "TAP!" that pulses from its small to its large size.
QTE_MAX, QTE_MIN = 250, 70
QTE_PEAK = (QTE_MAX + QTE_MIN) / 2  # the square's side at progress 0.5
# Above the boss's head: the cutscene frames the top of the boss's head a little under a quarter of
# the height below the top on every shape, so the meter stands just above that line.
ABOVE_BOSS = (0.5, 0.76)
QTE_FRAME = QTE_MAX + 24
QTE_Y = 24 + QTE_FRAME / 2  # the meter's centre above that line
TAP_MIN, TAP_MAX = (380, 150), (460, 190)
def qte_peak_outline(edge=14):
    """Four bars framing the square's size at the peak, drawn over the meter so they show while it
    is larger and it meets them at progress 0.5."""
    half = QTE_PEAK / 2 + edge / 2
    white, dark = [1, 1, 1, 1], OUTLINE
    edges, fills = [], []
    for name, pos, box in (("Top", (0, half), (QTE_PEAK + 2 * edge, edge)), ("Bottom", (0, -half), (QTE_PEAK + 2 * edge, edge)),
                           ("Left", (-half, 0), (edge, QTE_PEAK)), ("Right", (half, 0), (edge, QTE_PEAK))):
        x, y = pos
        edges.append(image("PeakEdge" + name, dark, ABOVE_BOSS, ABOVE_BOSS, (x, QTE_Y + y), (box[0] + 8, box[1] + 8)))
        fills.append(image("Peak" + name, white, ABOVE_BOSS, ABOVE_BOSS, (x, QTE_Y + y), box))
    return edges + fills

qte_meter = {"name": "QteMeter", "id": 53, "components": [
    rect(ABOVE_BOSS, ABOVE_BOSS, (0, QTE_Y), (QTE_MAX, QTE_MAX)),
    {"type": "Image", "fields": {"color": [0.75, 0.2, 0.22, 1], "raycastTarget": False}}]}
# The tap hint's rectangle holds its dark edge, its plate and its label, all stretched over it, so
# the three pulse together.
# Low on the screen, below the runner the cutscene frames in the middle (its feet about a fifth of
# the height up).
tap_hint = {"name": "TapHint", "id": 54, "components": [rect(BOTTOM, BOTTOM, (0, 180), TAP_MIN)], "children": [
    image("Edge", OUTLINE, (0, 0), (1, 1), (0, 0), (14, 14)),
    image("Plate", [1, 0.35, 0.55, 1], (0, 0), (1, 1), (0, 0), (0, 0)),
    text("Label", "TAP!", 110, (0, 0), (1, 1), (0, 0), (0, 0))]}
qte = canvas_root(34, 0, [
    image("QteFrame", OUTLINE, ABOVE_BOSS, ABOVE_BOSS, (0, QTE_Y), (QTE_FRAME, QTE_FRAME)),
    image("QteBack", [1, 1, 1, 0.75], ABOVE_BOSS, ABOVE_BOSS, (0, QTE_Y), (QTE_MAX, QTE_MAX)),
    qte_meter] + qte_peak_outline() + [
    tap_hint], enabled=False, stretch=True)
qte["components"].append({"type": "QuickTimeEventController", "fields": {
    "gameplayWindow": {"ref": 31}, "qteValue": {"ref": 53}, "tap": {"ref": 54},
    "gradient": {"colorKeys": [{"color": [0.75, 0.2, 0.22, 1], "time": 0}, {"color": [1, 0.55, 0.15, 1], "time": 0.32},
                               {"color": [0.55, 1, 0.6, 1], "time": 0.5},
                               {"color": [1, 0.55, 0.15, 1], "time": 0.68}, {"color": [0.75, 0.2, 0.22, 1], "time": 1}],
                 "alphaKeys": [{"alpha": 1, "time": 0}], "mode": 0},
    "maxWidth": QTE_MAX, "minWidth": QTE_MIN, "minSize": list(TAP_MIN), "maxSize": list(TAP_MAX), "tapTime": 0.6}})
qte["name"] = "Qte"

def qte_points_pop():
    """What the quick-time event paid, popped where the meter was once the event is applied: "+N"
    and, in the top tenth of the level's points, "PERFECT". Both in-run canvases are off after the
    event, so the pop lives on a canvas of its own."""
    pop = {"name": "Pop", "id": 61, "components": [rect(ABOVE_BOSS, ABOVE_BOSS, (0, 10), (700, 290), pivot=(0.5, 0))], "children": [
        text("Points", "+0", 150, MID, MID, (0, -55), (700, 180), tid=62, color=[1, 0.9, 0.3, 1]),
        {"name": "Perfect", "id": 63, "children": [
            text("Label", "PERFECT", 90, MID, MID, (0, 90), (700, 110), color=[0.55, 1, 0.6, 1])],
         "components": [rect(MID, MID, (0, 0), (700, 290))]}]}
    c = canvas_root(60, 1, [pop], enabled=False, stretch=True)
    c["name"] = "QtePop"
    c["components"].append({"type": "QtePointsPopup", "fields": {"canvas": {"ref": 60}, "pop": {"ref": 61},
        "pointsLabel": {"ref": 62}, "perfect": {"ref": 63}, "perfectBand": 0.1, "popScale": 0.4, "popTime": 0.18,
        "showTime": 1.4}})
    return c

def fury_callout(main_canvas):
    """"FURY!" across the course below the runner for a moment when the runner's fury starts, clear of
    the enemies ahead and of the boss at the end of the course."""
    callout = {"name": "FuryCallout", "id": 65, "active": False, "components": [rect(BELOW_RUNNER, BELOW_RUNNER, (0, 10), (900, 220))], "children": [
        text("Label", "FURY!", 170, (0, 0), (1, 1), (0, 0), (0, 0), color=[1, 0.3, 0.45, 1])]}
    main_canvas["children"].append(callout)
    main_canvas["components"].append({"type": "FuryCallout", "fields": {"callout": {"ref": 65}, "popScale": 0.4,
                                                                        "popTime": 0.2, "showTime": 1.2}})

fury_callout(main)
gameplay = {"name": "Window_Gameplay", "components": [{"type": "Window_Gameplay", "fields": {
            "windowCanvas": {"ref": 32}, "state": 0, "window": 1, "main": {"ref": 33}, "qte": {"ref": 34},
            "_levelText": {"ref": 36}}}],
            "children": [canvas_root(32, 0, [main, qte, qte_points_pop()])]}

# Result window: a big card, "+N" and the total, one big continue button; confetti on a win. The
# card enters (grows from its start scale and fades in: its declaration) each time the window shows;
# the button answers a press with the shared click.
CARD = (900, 1300)  # fits 1440 units of height with MARGIN and more to spare
def panel(name, oid, title, color, button, bid, label, enter, active=True):
    p = image(name, color, MID, MID, (0, 0), CARD, oid=oid,
              extra=[tween(enter, scripted=True, has_scale=True)], children=[
        text("Title", title, 110, MID, MID, (0, 440), (860, 280)),
        image(button, [1, 0.78, 0.1, 1], MID, MID, (0, -500), (640, 180), target=True,
              extra=[{"type": "Button", "id": bid}, tween(None, scripted=True)],
              children=[text("Label", label, 80, (0, 0), (1, 1), (0, 0), (0, 0), color=[0.15, 0.1, 0.3, 1], effect=0)])])
    if not active: p["active"] = False
    return p
result = {"name": "Window_Result", "components": [{"type": "Window_Result", "fields": {
          "windowCanvas": {"ref": 42}, "state": 1, "window": 2, "hideGameplay": False,
          "_winHolder": {"ref": 43}, "_winButton": {"ref": 45}, "_loseHolder": {"ref": 46}, "_loseButton": {"ref": 48},
          "_scoreTextHolder": {"ref": 50}, "totalScoreLabel": {"ref": 52}}}],
          "children": [canvas_root(42, 20, [
              image("Dim", [0.05, 0.03, 0.12, 0.45], (0, 0), (1, 1), (0, 0), (0, 0)),
              panel("WinPanel", 43, "LEVEL\nCOMPLETE", [0.3, 0.75, 0.55, 1], "ContinueButton", 45, "CONTINUE",
                    "ResultWinEnter"),
              panel("LosePanel", 46, "LEVEL\nFAILED", [0.85, 0.3, 0.35, 1], "RetryButton", 48, "TRY AGAIN",
                    "ResultLoseEnter", active=False),
              text("RunMoney", "+0", 150, MID, MID, (0, 170), (800, 190), tid=50, color=[1, 0.9, 0.3, 1]),
              # The total under "+N": the coin and the number centred together as one line.
              image("TotalBadge", COIN, MID, MID, (-60, -40), (64, 64), oid=51),
              text("TotalMoney", "0", 84, MID, MID, (60, -40), (500, 120), tid=52, align=3)])]}

# ---- Celebration: confetti for the result window ----
# The confetti has a layer of its own that the gameplay camera leaves out and the result camera
# (stacked over it) draws. The emitters ride on the result camera, placed once by PlacingConfetti
# relative to it, so they stay above the picture's top corners wherever the camera frames the finish.
CONFETTI_LAYER = 10
CONFETTI_SECONDS = 2.5  # the confetti keeps falling this long after the card's entrance begins
CONFETTI_COLOURS = ["#ff4d6d", "#ffd23f", "#3ec1ff", "#7cff6b", "#c77dff", "#ffffff"]
def confetti_emitter(name, yaw):
    """One burst of confetti thrown inwards from above a top corner of the screen, falling over it."""
    keys = [{"color": c, "time": i / (len(CONFETTI_COLOURS) - 1)} for i, c in enumerate(CONFETTI_COLOURS)]
    return {"name": name, "id": nid(), "layer": CONFETTI_LAYER, "rotation": [10, yaw, 0], "components": [
        {"type": "ParticleSystem", "id": nid(), "fields": {
            "duration": CONFETTI_SECONDS, "looping": False, "playOnAwake": False, "rateOverTime": 30,
            "bursts": [{"time": 0, "count": 60, "cycles": 1, "interval": 0.01},
                       {"time": 0.25, "count": 30, "cycles": 1, "interval": 0.01}],
            "startLifetime": {"min": 2.5, "max": 3.5}, "startSpeed": {"min": 2.5, "max": 5.5},
            "startSize": {"min": 0.07, "max": 0.13}, "gravityModifier": 0.3, "maxParticles": 300,
            "simulationSpace": 1, "shape": 2, "shapeRadius": 0.05, "shapeAngle": 30,
            "startColor": {"mode": 2, "gradient": {"colorKeys": keys, "alphaKeys": [{"alpha": 1, "time": 0}], "mode": 1}},
            "colorOverLifetimeEnabled": True,
            "colorOverLifetime": {"colorKeys": [{"color": "#ffffff", "time": 0}],
                                  "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 0.8}, {"alpha": 0, "time": 1}]},
            "materials": ["EffectSoft"]}}]}
def confetti():
    left, right = confetti_emitter("ConfettiLeft", 70), confetti_emitter("ConfettiRight", -70)
    holder = {"name": "Confetti", "layer": CONFETTI_LAYER, "components": [{"type": "PlacingConfetti", "fields": {
        "camera": {"ref": 17}, "left": {"ref": left["id"]}, "right": {"ref": right["id"]}, "offset": 0.6}}],
        "children": [left, right]}
    particles = [{"ref": o["components"][0]["id"]} for o in (left, right)]
    return holder, particles
confetti_holder, confetti_particles = confetti()
result["components"][0]["fields"]["winParticles"] = confetti_particles
result["components"][0]["fields"]["loseParticles"] = []

def result_feedback(window):
    """The change to the result: the dim starts dark and clears (a short fade, nothing waits for
    it); the run money and the total count up to the text the window writes."""
    canvas = window["children"][0]
    dim = next(c for c in canvas["children"] if c["name"] == "Dim")
    dim["id"] = 66
    dim["components"].append({"type": "WindowFade", "fields": {"image": {"ref": 66}, "fromAlpha": 0.9,
                                                               "toAlpha": 0.45, "duration": 0.3}})
    for child in canvas["children"]:
        if child["name"] == "RunMoney":
            child["components"].append({"type": "CoinCountUp", "fields": {"label": {"ref": 50}, "duration": 0.45}})
        if child["name"] == "TotalMoney":
            child["components"].append({"type": "CoinCountUp", "fields": {"label": {"ref": 52}, "less": {"ref": 50},
                                                                          "duration": 0.45}})
            child["components"].append({"type": "CentredWithBadge", "fields": {"label": {"ref": 52}, "badge": {"ref": 51},
                                                                               "gap": 20, "centreX": 0}})

result_feedback(result)
ui = {"name": "UI", "children": [menu, gameplay, result]}
event_system = {"name": "EventSystem", "components": [{"type": "EventSystem"}]}
look_down = [35, 0, 0]  # degrees: about 35 down, the course running up the screen
environment = {"name": "Environment", "children": [
    {"name": "Settings", "components": [{"type": "RenderSettings", "fields": {"ambientLight": "#8a8fa8", "fog": True,
        "fogColor": "#c7dfff", "fogStartDistance": 25, "fogEndDistance": 120}}]},
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"color": "#fff4e0", "intensity": 1.0}}]}]}
cameras = [
    {"name": "GameplayCamera", "id": 10, "position": [0, 7, -9], "rotation": look_down,
     "components": [
         {"type": "Camera", "id": 16, "fields": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 300,
                                                 "depth": 0, "backgroundColor": "#c7dfff",
                                                 "cullingMask": 0xffffffff & ~(1 << CONFETTI_LAYER)}},
         {"type": "CameraRenderSettings", "fields": {"renderType": 0, "cameraStack": [{"ref": 17}, {"ref": 19}]}},
         {"type": "CameraBrain"},
         # Pointer rays look only at the input surface's layer: the course, walls and enemies between
         # the camera and the surface must not swallow a tap.
         {"type": "PhysicsRaycaster", "fields": {"eventMask": 1 << INPUT_SURFACE_LAYER}}],
     "children": [{"name": "InputSurface", "id": 11, "layer": INPUT_SURFACE_LAYER, "position": [0, 0, 299], "components": [
         {"type": "SpriteRenderer", "fields": {"color": "#c7dfff", "drawMode": 1, "size": [168.8, 300]}},
         {"type": "BoxCollider2D"},
         {"type": "PointerEventTrigger", "id": 12},
         {"type": "BackgroundController", "id": 15}]}]},
    {"name": "ResultCamera", "id": 13, "position": [0, 7, -9], "rotation": look_down, "components": [
        {"type": "Camera", "id": 17, "enabled": False, "fields": {"fieldOfView": 50, "nearClipPlane": 0.3,
                                                                  "farClipPlane": 100, "depth": 1,
                                                                  "cullingMask": 0xffffffff & ~(1 << CONFETTI_LAYER)}},
        {"type": "CameraRenderSettings", "fields": {"renderType": 1}},
        # Over the finished level: behind and above the finish, looking at the boss platform.
        {"type": "ResultCameraFrame", "fields": {"window": {"ref": 41}, "offset": [0, 6, -6], "lookAt": [0, 0.5, 4]}}],
     # The confetti's own camera, the result camera's view drawn after the windows, so the confetti
     # falls in front of the result card; it draws nothing else.
     "children": [confetti_holder, {"name": "ConfettiCamera", "components": [
         {"type": "Camera", "id": 19, "fields": {"fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 100, "depth": 2,
                                                 "cullingMask": 1 << CONFETTI_LAYER}},
         {"type": "CameraRenderSettings", "fields": {"renderType": 1, "drawOverInterface": True}}]}]},
    {"name": "MainVirtualCamera", "id": 14, "position": [0, 7, -9], "rotation": look_down, "components": [
        {"type": "VirtualCamera", "id": 18, "fields": {"priority": 10, "lens": {"fieldOfView": 60, "nearClipPlane": 0.3,
                                                                                "farClipPlane": 300}}},
        {"type": "Transposer", "fields": {"followOffset": [0, 7, -9]}},
        # The runner in the lower third, the course running up the screen ahead of it.
        {"type": "Composer", "fields": {"screenY": 0.66}}]}]
managers = {"name": "Managers", "id": 1, "components": [
    {"type": "GameManager", "id": 2, "fields": {"targetFrameRate": 60, "_apearsUntil": -1,
      "_apearsOnlyFirstLvlAfterRestart": False, "_showResultOverGamePlay": False, "_restartOnLose": True,
      "_levelsData": "LevelsData"}},
    {"type": "LevelController", "id": 3, "fields": {"vibrator": {"ref": 9}}},
    {"type": "WindowManager", "id": 4, "fields": {"_windows": [{"ref": 22}, {"ref": 31}, {"ref": 41}]}},
    {"type": "InputManager", "id": 5, "fields": {"eventTrigger": {"ref": 12}}},
    {"type": "CameraManager", "id": 6, "fields": {"gameplayCamera": {"ref": 16}, "resultCamera": {"ref": 17},
      "mainVirtualCamera": {"ref": 18}, "backgroundController": {"ref": 15}}},
    {"type": "CamerasManager", "id": 8}]}
analytics = {"name": "Analytics", "components": [{"type": "LvlEvents"}]}
vibrator = {"name": "Vibrator", "components": [{"type": "Vibrator", "id": 9}]}

# Ads: the tweening set-up and the ads component (keys, ids and links come from the ads settings,
# content/ads/AdsSettings.asset.json and the "ads" member of the data directory's settings.json).
def ads_objects():
    return [{"name": "SDKInit", "components": [{"type": "SDKInit"}]},
            {"name": "Ads", "components": [{"type": "AdsEvents", "fields": {"InterTime": 30}}]}]
# The window components carry the ids the manager refers to.
menu["components"][0]["id"] = 22
gameplay["components"][0]["id"] = 31
result["components"][0]["id"] = 41
# Windows come first: they apply their designer state before GameManager's first frame shows the
# start window.
# The game's sounds that the gameplay types raise events for (Feedback/QteSounds, Feedback/UiSounds):
# the quick-time event's, the start tap's, the win's and the buttons' (the runner's, the enemies'
# and the boss's come with their templates).
sounds = {"name": "Sounds", "components": [{"type": "QteSounds"}, {"type": "UiSounds", "fields": {
    "startWindow": {"ref": 22}, "resultWindow": {"ref": 41}, "buttons": [{"ref": 45}, {"ref": 48}]}}]}
scene = {"objects": [environment, ui, event_system] + cameras + [managers, analytics, vibrator, sound_manager(nid)] + ads_objects() + [sounds]}
import os
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "scenes", "Gameplay.scene.json")
open(out, "w").write(json.dumps(scene, indent=2) + "\n")
