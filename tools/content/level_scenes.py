#!/usr/bin/env python3
"""Writes the ten authored levels: content/scenes/Level_0..Level_9.scene.json, their settings
(LevelSetting_N), accent materials (LevelAccent_N), boss cutscene timelines (BossCutscene_N) and
the catalogue LevelsData that lists them in play order. The palette is tools/common/palette.json.

The whole design is the LEVELS table below; everything else turns a row into a scene. Run it after
editing the table and commit what it writes:  python3 tools/content/level_scenes.py
"""
import json, os, sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The enemy and boss palette (the same ten colours the enemy and boss tools bake), sRGB.
with open(os.path.join(ROOT, "tools", "common", "palette.json")) as f:
    PALETTE = {c["name"]: tuple(c["srgb"]) for c in json.load(f)["colours"]}

# Formations, placed one after another up the course (x across, metres; the course is 6 m wide):
#   ("line", n)         n enemies one behind the other in the middle
#   ("row", n)          n enemies side by side across the course
#   ("zigzag", n)       n enemies alternating left and right: steer back and forth
#   ("group", side, n)  a small cluster of n to one side ("L" or "R"): steer over to take it
#   ("pair", side)      two in a lane off the middle
# The runner's fury threshold is 8 cuts: level 2 is the first whose enemies reach it.
LEVELS = [
    # length (m), enemies, accent (boss, course marks), formations
    (60,  "Red",     "Blue",    [("line", 5)]),
    (75,  "Purple",  "Yellow",  [("line", 2), ("row", 2), ("line", 1), ("pair", "R")]),
    (90,  "Orange",  "Teal",    [("line", 2), ("zigzag", 4), ("row", 2), ("group", "L", 2)]),
    (105, "Blue",    "Orange",  [("row", 3), ("zigzag", 4), ("group", "R", 3), ("line", 3)]),
    (120, "Green",   "Magenta", [("line", 2), ("group", "L", 3), ("zigzag", 5), ("row", 3), ("group", "R", 3)]),
    (135, "Pink",    "Green",   [("row", 3), ("zigzag", 6), ("group", "R", 3), ("pair", "L"), ("row", 3), ("line", 2)]),
    (150, "Teal",    "Crimson", [("zigzag", 5), ("row", 3), ("group", "L", 3), ("group", "R", 3), ("line", 3), ("zigzag", 5)]),
    (165, "Yellow",  "Purple",  [("row", 3), ("zigzag", 6), ("group", "L", 3), ("row", 3), ("group", "R", 4), ("zigzag", 6)]),
    (180, "Magenta", "Red",     [("line", 3), ("zigzag", 6), ("row", 3), ("group", "R", 4), ("group", "L", 4), ("zigzag", 5), ("row", 3)]),
    (195, "Crimson", "Pink",    [("row", 3), ("zigzag", 6), ("group", "L", 4), ("row", 3), ("group", "R", 4), ("zigzag", 7), ("pair", "L"), ("row", 2)]),
]

# The quick-time event: open it this long after the finish, swing over this many seconds; the
# points grow a little with every level.
QTE_DELAY = 0.8
QTE_DURATION = 1.6
QTE_VIBRATE = [0, 60, 40, 120]
def qte_points(n): return 10 + 2 * n, 100 + 10 * n

# Course geometry.
HALF_WIDTH = 3.0        # floor from -3 to 3; walls just outside
TILE = 10.0             # one floor block
FIRST_ENEMY = 10.0      # metres after the start
LAST_GAP = 8.0          # metres kept clear before the finish
BOSS_AHEAD = 4.0        # boss stands this far past the finish, out of the runner's cut volumes
PLATFORM_TOP = 0.4

# The boss cutscene (seconds on the timeline; the cutscene pauses for the quick-time event at
# QTE_DELAY, so everything after it plays once the tap is taken).
BLOW_START = QTE_DELAY + 0.1          # the runner's blow starts right after the tap
BLOW_CLIP = "RunnerAttackC2"
BLOW_HIT = 0.12                       # the moment the attack clip's blade passes (its Hit event)
CUT_TIME = BLOW_START + BLOW_HIT
# The cutscene stops this long after the cut, while the boss's pieces are still falling in view:
# thrown apart they leave the frame in about 0.6 s, and a frame of empty sky must
# never show before the result.
FALL_TIME = 0.55
CUTSCENE_LENGTH = round(CUT_TIME + FALL_TIME, 3)
# The cutscene camera's path around runner (at the finish, local origin) and boss, path space: it
# rises from behind the runner and swings a little to the side, never so far that a portrait
# screen's narrow width loses one of the two.
CAM_WAYPOINTS = [(1.0, 3.8, -6.0), (2.0, 3.4, -4.6), (2.8, 3.1, -3.3), (3.2, 3.0, -2.4)]
CAM_LOOK = (0.0, 1.3, 1.6)            # between the runner's shoulders and the boss's chest
CAM_AT_PAUSE = 0.35                   # normalized cart position when the quick-time event opens


def hex_colour(rgb): return "#%02x%02x%02x" % tuple(round(c * 255) for c in rgb)


def enemy_positions(formations, length):
    """Lays the formations out from FIRST_ENEMY to length - LAST_GAP, returns (x, z) per enemy."""
    spots = []  # per formation: a list of (x, dz) relative to its start, and its depth
    for f in formations:
        kind = f[0]
        if kind == "line":
            spots.append([(0.0, 4.5 * i) for i in range(f[1])])
        elif kind == "row":
            xs = {1: [0.0], 2: [-0.8, 0.8], 3: [-1.3, 0.0, 1.3]}[f[1]]
            spots.append([(x, 0.0) for x in xs])
        elif kind == "zigzag":
            spots.append([((-1.6 if i % 2 == 0 else 1.6), 5.0 * i) for i in range(f[1])])
        elif kind == "group":
            sx = -1.9 if f[1] == "L" else 1.9
            cluster = [(0.0, 0.0), (0.5 * (1 if sx < 0 else -1), 1.6), (0.0, 3.2), (0.5 * (1 if sx < 0 else -1), 4.8)]
            spots.append([(sx + dx, dz) for dx, dz in cluster[:f[2]]])
        elif kind == "pair":
            sx = -1.5 if f[1] == "L" else 1.5
            spots.append([(sx, 0.0), (sx, 2.0)])
        else:
            sys.exit("unknown formation %r" % (f,))
    depth = sum(max(dz for _, dz in s) for s in spots)
    gap = (length - LAST_GAP - FIRST_ENEMY - depth) / max(len(spots) - 1, 1)
    if gap < 4.0: sys.exit("formations %r do not fit a %g m course" % (formations, length))
    out, z = [], FIRST_ENEMY
    for s in spots:
        out += [(round(x, 2), round(z + dz, 2)) for x, dz in s]
        z += max(dz for _, dz in s) + gap
    return out


def block(name, position, scale, material, collider=None):
    comps = [{"type": "MeshFilter", "fields": {"mesh": "CourseBlock"}},
             {"type": "MeshRenderer", "fields": {"materials": [material]}}]
    if collider: comps.append({"type": "BoxCollider"})
    return {"name": name, "position": list(position), "scale": list(scale), "components": comps}


# Ids in a level scene (unique per file).
LEVEL_ID, LEVEL_COMP, RUNNER, BOSS = 1, 2, 100, 200
DIRECTOR_OBJ, DIRECTOR, PATH, CART, CAM, LOOK = 300, 301, 310, 320, 330, 340
ENEMY_BASE = 1000


def level_scene(n, length, enemy, accent, formations):
    accent_mat = "LevelAccent_%d" % n
    finish = float(length)
    boss_z = finish + BOSS_AHEAD
    course_end = boss_z + 6.0
    floor = [block("Floor", (0, -0.25, z), (2 * HALF_WIDTH, 0.5, TILE), "CoursePale", True)
             for z in [i * TILE for i in range(int((course_end + TILE / 2) // TILE) + 1)]]
    # Walls in tile lengths like the floor: the fog is worked out per vertex, so one long block would
    # take the far end's fog over its whole length.
    walls = [block(name, (sign * (HALF_WIDTH + 0.25), 0.5, z), (0.5, 1, TILE), "CourseWall", True)
             for z in [i * TILE for i in range(int((course_end + TILE / 2) // TILE) + 1)]
             for name, sign in (("WallLeft", -1), ("WallRight", 1))]
    course = {"name": "Course", "children": floor + walls + [
        block("Start", (0, 0.02, 0), (2 * HALF_WIDTH, 0.05, 1), accent_mat),
        block("Finish", (0, 0.02, finish), (2 * HALF_WIDTH, 0.05, 1), accent_mat),
        block("BossPlatform", (0, PLATFORM_TOP / 2, boss_z), (5, PLATFORM_TOP, 5), "CourseWall", True)]}

    enemies = {"name": "Enemies", "children": [
        {"template": "Enemy" + enemy, "id": ENEMY_BASE + i, "name": "Enemy %d" % i, "position": [x, 0, z]}
        for i, (x, z) in enumerate(enemy_positions(formations, length))]}

    boss = {"template": "Boss" + accent, "id": BOSS, "position": [0, PLATFORM_TOP, boss_z]}

    # The cutscene camera rides a cart along a path that swings from behind the runner round to the
    # side of the duel; it looks at a point between the two.
    path = {"name": "BossCamPath", "id": PATH, "position": [0, 0, finish], "components": [
        {"type": "CameraPath", "fields": {"waypoints": [{"position": list(p), "roll": 0} for p in CAM_WAYPOINTS],
                                          "looped": False, "smooth": True}}]}
    look = {"name": "BossCamTarget", "id": LOOK, "position": [CAM_LOOK[0], CAM_LOOK[1], finish + CAM_LOOK[2]]}
    cart = {"name": "BossCamCart", "id": CART, "components": [
        {"type": "PathCart", "fields": {"path": {"ref": PATH}, "position": 0, "positionUnits": 2, "speed": 0}}],
        # Inactive until the cutscene switches it on; then its priority keeps it live over the gameplay
        # camera also while the cutscene is paused for the quick-time event, and behind the result.
        "children": [{"name": "BossCam", "id": CAM, "active": False, "components": [
            {"type": "VirtualCamera", "fields": {"priority": 20, "lookAt": {"ref": LOOK},
                                                 "lens": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 300}}},
            {"type": "HardLookAt"}]}]}
    director = {"name": "BossCutscene", "id": DIRECTOR_OBJ, "components": [
        {"type": "PlayableDirector", "id": DIRECTOR, "fields": {
            "playableAsset": "BossCutscene_%d" % n, "playOnAwake": False, "wrapMode": 2,
            "bindings": [{"track": "Boss", "target": {"ref": BOSS}},
                         {"track": "CameraCart", "target": {"ref": CART}},
                         {"track": "BossCamActive", "target": {"ref": CAM}}],
            "references": [{"name": "BossCam", "value": {"ref": CAM}}]}}]}

    qmin, qmax = qte_points(n)
    level = {"name": "Level", "id": LEVEL_ID, "components": [
        {"type": "Level", "id": LEVEL_COMP, "fields": {
            "startPosition": [0, 0, 0], "finishPosition": [0, 0, finish],
            "characterController": {"ref": RUNNER}, "bossCutscene": {"ref": DIRECTOR},
            "qteDuration": QTE_DURATION, "minQtePoints": qmin, "maxQtePoints": qmax,
            "qteVibratePattern": QTE_VIBRATE, "qteDelay": QTE_DELAY}}],
        "children": [course, {"template": "Runner", "id": RUNNER, "position": [0, 0, 0]},
                     enemies, boss, path, look, cart, director]}
    return {"objects": [level]}


def cutscene(n):
    # Track "Character" is bound to the runner's animator and "Camera" to the gameplay camera's brain
    # by the level when it starts; "Boss" and the cart track keep the director's own bindings.
    cart_dest = 1.0
    return {"type": "TimelineAsset", "fields": {
        "duration": CUTSCENE_LENGTH,
        "tracks": [
            {"name": "Character", "type": "animation",
             "clips": [{"start": BLOW_START, "duration": 0.4, "blendIn": 0.05, "blendOut": 0.1, "clip": BLOW_CLIP}]},
            {"name": "Boss", "type": "signal", "markers": [{"time": round(CUT_TIME, 3), "method": "BossAnimatorController.Cut"}]},
            {"name": "BossCamActive", "type": "activation", "postPlaybackState": 3,
             "clips": [{"start": 0, "duration": CUTSCENE_LENGTH}]},
            {"name": "Camera", "type": "camera",
             "clips": [{"start": 0, "duration": CUTSCENE_LENGTH, "blendIn": 0.5, "virtualCamera": "BossCam"}]},
            {"name": "CameraCart", "type": "CartControlTrack",
             "clips": [{"start": 0, "duration": QTE_DELAY, "sourcePosition": 0, "destinationPosition": CAM_AT_PAUSE},
                       {"start": QTE_DELAY, "duration": round(CUTSCENE_LENGTH - QTE_DELAY, 3),
                        "sourcePosition": CAM_AT_PAUSE, "destinationPosition": cart_dest}]}]}}


def write(rel, data, out_root):
    path = os.path.join(out_root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1) + "\n"
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as f: f.write(text)
    print(("wrote " if old != text else "kept  ") + rel)


def main():
    # The files go into the source tree unless another root is given (the content check's folder).
    out_root = sys.argv[1] if len(sys.argv) > 1 else ROOT
    for n, (length, enemy, accent, formations) in enumerate(LEVELS):
        write("content/scenes/Level_%d.scene.json" % n, level_scene(n, length, enemy, accent, formations), out_root)
        write("content/levels/LevelSetting_%d.asset.json" % n, {"type": "LevelsSetting", "fields": {"sceneName": "Level_%d" % n}}, out_root)
        write("content/levels/LevelAccent_%d.asset.json" % n,
              {"type": "Material", "fields": {"shader": "Lit", "color": hex_colour(PALETTE[accent])}}, out_root)
        write("content/levels/BossCutscene_%d.asset.json" % n, cutscene(n), out_root)
    write("content/levels/LevelsData.asset.json",
          {"type": "LevelsData", "fields": {"_levels": ["LevelSetting_%d" % n for n in range(len(LEVELS))]}}, out_root)


if __name__ == "__main__":
    main()
