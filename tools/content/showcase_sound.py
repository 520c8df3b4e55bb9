"""The showcase's sound, effects and pool corner: a button per game sound and per sound speed, the
five pooled effects spawned with a chosen gradient where the pad is tapped, and the object pool's
units taken and handed back with its lists shown. Screen band 0.55-1.0, world x -12..-4."""
from game_sounds import GAME_SOUNDS, sound_manager
from showcase_ui import button, text, band_canvas, TOP

SPEEDS = [0.5, 1, 1.5, 2]
EFFECTS = [("HAIR", "VfxHair"), ("SPRAY", "VfxSpray"), ("+1", "VfxPlusOne"), ("COINS", "VfxCoinShower"), ("FLYING", "VfxFlyingCoins")]
GRADIENTS = [
    ("WARM", [0.95, 0.35, 0.2, 1], [{"color": "#ff4d2e", "time": 0}, {"color": "#ffd23f", "time": 1}]),
    ("COOL", [0.25, 0.6, 1, 1], [{"color": "#2e7dff", "time": 0}, {"color": "#5ef2ff", "time": 1}]),
    ("RAINBOW", [0.7, 0.45, 1, 1], [{"color": c, "time": i / 5} for i, c in
                                    enumerate(["#ff4d6d", "#ffd23f", "#7cff6b", "#3ec1ff", "#c77dff", "#ff4d6d"])]),
]
# The pad sits back from the props corner's labels, and the pool's cells line up beyond it, under
# the panel above: neither is covered by a label or by the ads and haptics panels below.
PAD = {"position": [-8, 0.05, -6], "size": [6, 0.1, 5]}
CELL_ROW = [-11, 0.5, -3]

ROW = 64  # a button row's height
def row_of_buttons(prefix, labels, y, width, gap, nid, size=40, first=0):
    """Buttons centred in a row at y below the panel's top; returns (objects, button ids)."""
    bids = [nid() for _ in labels]
    total = len(labels) * width + (len(labels) - 1) * gap
    x0 = -total / 2 + width / 2
    return [button(prefix + str(first + i), label, bid, (x0 + i * (width + gap), y), (width, ROW), size=size)
            for i, (label, bid) in enumerate(zip(labels, bids))], bids

def objects(nid):
    labels = {k: nid() for k in ("speed", "effect", "pool")}
    # Four game sounds a row, as many rows as it takes.
    names = [c.replace("_", " ").upper() for c, _ in GAME_SOUNDS]
    sounds, sound_ids = [], []
    for r in range(0, len(names), 4):
        objs, ids = row_of_buttons("Sound", names[r:r + 4], -100 - 74 * (r // 4), 245, 12, nid, 30, first=r)
        sounds += objs
        sound_ids += ids
    below = -100 - 74 * ((len(names) + 3) // 4)  # the first row below the sounds
    speeds, speed_ids = row_of_buttons("Speed", ["x%g" % s for s in SPEEDS], below, 150, 12, nid)
    effects, effect_ids = row_of_buttons("Effect", [e for e, _ in EFFECTS], below - 135, 190, 12, nid)
    gradient_ids = [nid() for _ in GRADIENTS]
    gradients = [button("Gradient" + name, name, gid, (-330 + i * 230, below - 210), (210, 60), color=swatch, size=34)
                 for i, ((name, swatch, _), gid) in enumerate(zip(GRADIENTS, gradient_ids))]
    take, give = nid(), nid()
    panel = [
        text("SoundsTitle", "SOUNDS", 44, TOP, TOP, (0, -40), (1000, 60)),
        *sounds, *speeds,
        text("SpeedLabel", "speed 1", 40, TOP, TOP, (400, below), (240, 70), tid=labels["speed"]),
        text("EffectsTitle", "EFFECTS", 44, TOP, TOP, (0, below - 70), (1000, 60)),
        *effects, *gradients,
        text("EffectLabel", "tap the pad", 34, TOP, TOP, (0, below - 270), (1000, 50), tid=labels["effect"]),
        text("PoolTitle", "POOL", 44, TOP, TOP, (-420, below - 340), (200, 60)),
        button("Take", "TAKE", take, (-170, below - 340), (220, ROW)),
        button("GiveBack", "GIVE BACK", give, (110, below - 340), (300, ROW)),
        text("PoolLabel", "idle: - | out: -", 32, TOP, TOP, (0, below - 410), (1040, 50), tid=labels["pool"]),
    ]
    canvas = band_canvas("FeedbackCanvas", 0.55, 1.0, 30, panel)

    holder, row = nid(), nid()
    cell_template = {"name": "CellTemplate", "scale": 0.9, "components": [
        {"type": "MeshFilter", "fields": {"mesh": "ShowcaseCube"}},
        {"type": "MeshRenderer", "fields": {"materials": ["ShowcaseRed"]}},
        {"type": "ShowcaseCell", "id": nid()}]}
    effect_templates = [{"template": name, "id": nid()} for _, name in EFFECTS]
    world = {"name": "FeedbackCorner", "children": [
        sound_manager(nid),
        {"name": "Effects", "components": [{"type": "VFXController", "id": nid(), "fields": {
            "VFXPullHolder": {"ref": holder}, "VFXs": [{"ref": t["id"]} for t in effect_templates],
            "DefaultGradient": {"colorKeys": GRADIENTS[0][2], "alphaKeys": [{"alpha": 1, "time": 0}]}}}],
         "children": [{"name": "EffectsPool", "id": holder},
                      {"name": "EffectTemplates", "active": False, "children": effect_templates}]},
        {"name": "Pool", "components": [{"type": "Pool", "fields": {"IPullablePrefabs": [{"ref": cell_template["components"][2]["id"]}]}}],
         "children": [{"name": "Templates", "active": False, "children": [cell_template]}]},
        {"name": "CellRow", "id": row, "position": CELL_ROW},
        {"name": "EffectsPad", "position": PAD["position"], "scale": PAD["size"], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "ShowcaseCube"}},
            {"type": "MeshRenderer", "fields": {"materials": ["ShowcasePurple"]}},
            {"type": "BoxCollider"},
            {"type": "FeedbackShowcase", "fields": {
                "soundButtons": [{"ref": b} for b in sound_ids], "soundNames": [c for c, _ in GAME_SOUNDS],
                "speedButtons": [{"ref": b} for b in speed_ids], "speeds": SPEEDS, "speedLabel": {"ref": labels["speed"]},
                "effectButtons": [{"ref": b} for b in effect_ids],
                "gradientButtons": [{"ref": b} for b in gradient_ids],
                "gradients": [{"colorKeys": keys, "alphaKeys": [{"alpha": 1, "time": 0}]} for _, _, keys in GRADIENTS],
                "effectLabel": {"ref": labels["effect"]}, "takeButton": {"ref": take}, "giveBackButton": {"ref": give},
                "poolLabel": {"ref": labels["pool"]}, "cellRow": {"ref": row}}}]}]}
    # The pad's component refers to the controller made above.
    controller = world["children"][1]["components"][0]
    world["children"][-1]["components"][-1]["fields"]["effects"] = {"ref": controller["id"]}
    return [world, canvas]
