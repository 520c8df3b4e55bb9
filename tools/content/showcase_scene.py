#!/usr/bin/env python3
"""Writes content/showcase/Showcase.scene.json (`bladeway --scene Showcase`): a scene where a
developer sees and tries the framework pieces the game itself does not use. This script makes the
common parts (camera, light, ground, event system); each corner is a module showcase_<corner>.py in
this folder listed in CORNERS, whose objects(nid) returns its root objects (nid() hands out ids
unique in the file).

Screen bands of the 1080x1920 reference canvas (anchor y): sound, effects and pool 0.55-1.0, props
0.30-0.55, ads and haptics 0.0-0.30. World x ranges of 3D things: sound/effects/pool -12..-4, props
-4..4, ads/haptics 4..12."""
import importlib, json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

# Ids below 100 are the common objects' own; corners take theirs from nid().
CAMERA_ID = 1
# Far and high enough to see x -12..12; pointer rays reach colliders so corners can take taps in the world.
CAMERA_POSITION = [0, 34, -26]
CAMERA_ROTATION = [58, 0, 0]
CORNERS = ["sound", "props", "ads"]

ids = iter(range(100, 100000))
def nid(): return next(ids)

def common():
    return [
        {"name": "Settings", "components": [{"type": "RenderSettings", "fields": {"ambientLight": "#8a8fa8", "fog": True,
            "fogColor": "#cfe3f5", "fogStartDistance": 40, "fogEndDistance": 120}}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"color": "#fff4e0", "intensity": 1.0}}]},
        {"name": "Camera", "id": CAMERA_ID, "position": CAMERA_POSITION, "rotation": CAMERA_ROTATION, "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": "#cfe3f5", "farClipPlane": 150}},
            {"type": "PhysicsRaycaster"},
            {"type": "AudioListener"}]},
        {"name": "Ground", "position": [0, 0, 0], "scale": [60, 1, 60], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "ShowcaseGround"}},
            {"type": "MeshRenderer", "fields": {"materials": ["ShowcasePale"]}}]},
        # What the props corner's falling bodies land on.
        {"name": "GroundCollider", "position": [0, -0.5, 0], "scale": [60, 1, 60], "components": [{"type": "BoxCollider"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    ]

def build():
    objects = common()
    for corner in CORNERS:
        objects += importlib.import_module("showcase_" + corner).objects(nid)
    return {"objects": objects}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content", "showcase", "Showcase.scene.json")
    open(out, "w").write(json.dumps(build(), indent=2) + "\n")
