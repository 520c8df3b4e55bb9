"""The props corner of the showcase scene (world x -4..4, screen band y 0.30-0.55): a buoyancy pool
and a force field acting on falling bodies, a bar that spins when clicked (left button: torque,
right button: stop), two pick-up items stacked along the camera's view so one tap picks both (they
hop and report), and a level-table lookup on screen."""
import math

import showcase_scene

ITEM_LAYER = 8  # PickUpAbleManager rays only this layer


def cube(name, position, scale, material, extra=None, oid=None, layer=None):
    o = {"name": name, "position": list(position), "scale": list(scale), "components": [
        {"type": "MeshFilter", "fields": {"mesh": "ShowcaseCube"}},
        {"type": "MeshRenderer", "fields": {"materials": [material]}}] + (extra or [])}
    if oid is not None: o["id"] = oid
    if layer is not None: o["layer"] = layer
    return o


def falling(name, position, size, material):
    return cube(name, position, (size, size, size), material, [
        {"type": "Rigidbody", "fields": {"mass": 1}}, {"type": "BoxCollider"}])


def trigger(name, position, scale, material, field):
    return cube(name, position, scale, material, [{"type": "BoxCollider", "fields": {"isTrigger": True}}, field])


# The pool lifts what falls in: the first push is e^1.5 * (force + 9.81), a little more than gravity,
# and grows while a body stays, so bodies bob up out of it and fall back.
POOL = (-2.6, 0.75, 0)
def pool():
    objects = [trigger("BuoyancyPool", POOL, (2.4, 1.5, 2.4), "ShowcaseWater",
                       {"type": "BuoyancyFIeld", "fields": {"_buoyancyForce": -7.5}})]
    # A glass rim keeps what the water throws up over the pool.
    half, rim = 1.2, 0.15
    for i, (dx, dz, sx, sz) in enumerate([(-half, 0, rim, 2 * half), (half, 0, rim, 2 * half),
                                          (0, -half, 2 * half, rim), (0, half, 2 * half, rim)]):
        objects.append(cube("PoolRim %d" % i, (POOL[0] + dx, 1.0, POOL[2] + dz), (sx, 2.0, sz), "ShowcaseWater",
                            [{"type": "BoxCollider"}]))
    for i, (dx, h) in enumerate([(-0.5, 4), (0.4, 6.5), (0, 9)]):
        objects.append(falling("Floater %d" % i, (POOL[0] + dx, h, POOL[2] + 0.3 * (i - 1)), 0.45, "ShowcaseRed"))
    return objects


# The force field pulls what falls through it towards its vertical axis.
FIELD = (2.6, 3, 0)
def force_field():
    objects = [trigger("ForceField", FIELD, (2.4, 6, 2.4), "ShowcaseField",
                       {"type": "ForceField", "fields": {"_force": 60}})]
    for i, (dx, h) in enumerate([(-1.0, 8), (1.0, 11), (-0.6, 14), (0.8, 17)]):
        objects.append(falling("Faller %d" % i, (FIELD[0] + dx, h, FIELD[2] + 0.2 * (i % 2)), 0.4, "ShowcasePurple"))
    return objects


def spinner(nid):
    sid = nid()
    return cube("Spinner", (0, 2.6, 1.5), (2.2, 0.35, 0.35), "ShowcaseRunner", [
        {"type": "Rigidbody", "id": nid(), "fields": {"useGravity": False, "constraints": 14, "angularDrag": 0.2}},
        {"type": "BoxCollider"},
        {"type": "Toraue", "fields": {"torque": [0, 0, 40], "body": {"ref": sid}}}], oid=sid)


def along_view(point, distance):
    """The point `distance` further along the camera's ray through `point`."""
    d = [p - c for p, c in zip(point, showcase_scene.CAMERA_POSITION)]
    n = math.sqrt(sum(x * x for x in d))
    return [p + x / n * distance for p, x in zip(point, d)]


def item(name, position, nid):
    iid, tid = nid(), nid()
    hop = {"animType": 1, "Ease": 27, "changeVector": [position[0], position[1] + 0.8, position[2]],
           "duration": 0.25, "loopType": 1, "loopsAmoungt": 2}
    turn = {"animType": 3, "Ease": 9, "changeVector": [0, 90, 0], "duration": 0.5, "isIncrimental": True}
    return cube(name, position, (0.8, 0.8, 0.8), "ShowcaseItem", [
        {"type": "BoxCollider"},
        {"type": "TweenAppendSequence", "id": tid, "fields": {
            "controlableByScript": True, "hasMovement": True, "_useDefaultClickAnim": False,
            "_animationsSequence": [{"animationsSimultanious": [hop, turn]}]}},
        {"type": "PickAbleIngredient", "fields": {"_animator": {"ref": tid}}}], oid=iid, layer=ITEM_LAYER)


def label(name, text, pos, size, lid):
    return {"name": name, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.3], "anchorMax": [0.5, 0.3],
                                             "anchoredPosition": list(pos), "sizeDelta": list(size)}},
        {"type": "Text", "id": lid, "fields": {"text": text, "fontSize": 40, "alignment": 4, "effect": 1,
                                               "effectColor": [0.08, 0.06, 0.16, 0.9], "effectDistance": [3, -3],
                                               "raycastTarget": False}}]}


# The corner's place in the world: level with the sound corner's pad, so it shows in its screen band.
CORNER_Z = -9


def objects(nid):
    front = [0, 1.2, -2.2]
    # Behind the front item on the camera's ray through its upper part: the back one peeks out
    # above it, and a tap on that upper part picks both (worked out in world space, then put back
    # under the corner).
    back = along_view([front[0], front[1] + 0.3, front[2] + CORNER_Z], 1.4)
    back[2] -= CORNER_Z
    manager_id, counter_label, table_label = nid(), nid(), nid()
    corner = {"name": "PropsCorner", "id": manager_id, "position": [0, 0, CORNER_Z], "components": [
        {"type": "PickUpAbleManager", "fields": {"_camera": {"ref": showcase_scene.CAMERA_ID}}}],
        "children": pool() + force_field() + [spinner(nid), item("PickUpFront", front, nid), item("PickUpBack", back, nid)]}
    canvas = {"name": "PropsCanvas", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
        {"type": "PickUpCounter", "fields": {"manager": {"ref": manager_id}, "label": {"ref": counter_label}}},
        {"type": "LevelTableReadout", "fields": {
            "levelType": 1, "label": {"ref": table_label}, "prefix": "LEVEL TABLE  ",
            # Out of order on purpose: the readout sorts it before the lookup.
            "_table": {"_level": [{"levelType": 1, "levelData": "LevelsData"}, {"levelType": 0, "levelData": "LevelsData"}]}}}],
        "children": [
            # Above the band's lower edge: the ads and haptics corner fills the screen below it.
            label("PropsHint", "CLICK THE BAR  -  TAP THE GREEN CUBES", (0, 124), (1000, 52), nid()),
            label("PickedLabel", "PICKED 0", (0, 76), (600, 52), counter_label),
            label("LevelTableLabel", "LEVEL TABLE", (0, 28), (1000, 52), table_label)]}
    return [corner, canvas]
