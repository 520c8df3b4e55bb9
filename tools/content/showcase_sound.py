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
PAD = {"position": [-8, 0.05, -9], "size": [7, 0.1, 7]}
CELL_ROW = [-10.5, 0.5, -15]

def row_of_buttons(prefix, labels, y, width, gap, nid, size=40):
    """Buttons centred in a row at y below the panel's top; returns (objects, button ids)."""
    bids = [nid() for _ in labels]
    total = len(labels) * width + (len(labels) - 1) * gap
    x0 = -total / 2 + width / 2
    return [button(prefix + str(i), label, bid, (x0 + i * (width + gap), y), (width, 78), size=size)
            for i, (label, bid) in enumerate(zip(labels, bids))], bids

def objects(nid):
    labels = {k: nid() for k in ("speed", "effect", "pool")}
    sounds1, sid1 = row_of_buttons("Sound", [c.replace("_", " ").upper() for c, _ in GAME_SOUNDS[:4]], -120, 245, 12, nid, 32)
    sounds2, sid2 = row_of_buttons("Sound", [c.replace("_", " ").upper() for c, _ in GAME_SOUNDS[4:]], -210, 245, 12, nid, 32)
    speeds, speed_ids = row_of_buttons("Speed", ["x%g" % s for s in SPEEDS], -300, 150, 12, nid)
    effects, effect_ids = row_of_buttons("Effect", [e for e, _ in EFFECTS], -450, 190, 12, nid)
    gradient_ids = [nid() for _ in GRADIENTS]
    gradients = [button("Gradient" + name, name, gid, (-330 + i * 230, -540), (210, 70), color=swatch, size=34)
                 for i, ((name, swatch, _), gid) in enumerate(zip(GRADIENTS, gradient_ids))]
    take, give = nid(), nid()
    panel = [
        text("SoundsTitle", "SOUNDS", 44, TOP, TOP, (0, -45), (1000, 60)),
        *sounds1, *sounds2, *speeds,
        text("SpeedLabel", "speed 1", 40, TOP, TOP, (400, -300), (240, 70), tid=labels["speed"]),
        text("EffectsTitle", "EFFECTS", 44, TOP, TOP, (0, -375), (1000, 60)),
        *effects, *gradients,
        text("EffectLabel", "tap the pad", 34, TOP, TOP, (0, -615), (1000, 56), tid=labels["effect"]),
        text("PoolTitle", "POOL", 44, TOP, TOP, (-420, -700), (200, 60)),
        button("Take", "TAKE", take, (-170, -700), (220, 78)),
        button("GiveBack", "GIVE BACK", give, (110, -700), (300, 78)),
        text("PoolLabel", "idle: - | out: -", 32, TOP, TOP, (0, -790), (1040, 56), tid=labels["pool"]),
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
                "soundButtons": [{"ref": b} for b in sid1 + sid2], "soundNames": [c for c, _ in GAME_SOUNDS],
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
