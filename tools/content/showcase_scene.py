#!/usr/bin/env python3
"""Writes content/showcase/Showcase.scene.json (`bladeway --scene Showcase`): the common camera,
light, ground and event system, then every corner listed in CORNERS. A corner is a module
tools/content/showcase_<corner>.py with `def objects(nid)` returning its root scene objects (the
dicts of the scene format; nid() hands out unique local ids)."""
import importlib, itertools, json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

# Ids below 100 are the common objects' own; corners take theirs from nid().
CAMERA_ID = 1
# Camera: in front of the ground, looking down on it, wide enough for x -4..4 at z 0.
CAMERA_POSITION = [0, 8, -20]
CAMERA_ROTATION = [22, 0, 0]
CORNERS = ["props"]


def common():
    return [
        {"name": "Settings", "components": [{"type": "RenderSettings", "fields": {
            "ambientLight": "#8a8fa8", "fog": True, "fogColor": "#cfe3f5", "fogStartDistance": 40, "fogEndDistance": 120}}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"color": "#fff4e0", "intensity": 1.0}}]},
        {"name": "Camera", "id": CAMERA_ID, "position": CAMERA_POSITION, "rotation": CAMERA_ROTATION, "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": "#cfe3f5", "farClipPlane": 150}},
            # Clicks on 3D props reach their receivers through the camera's rays.
            {"type": "PhysicsRaycaster"}]},
        {"name": "Ground", "position": [0, -0.5, 10], "scale": [40, 1, 80], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "ShowcaseCube"}},
            {"type": "MeshRenderer", "fields": {"materials": ["ShowcasePale"]}},
            {"type": "BoxCollider"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    ]


def build():
    ids = itertools.count(100)
    nid = lambda: next(ids)
    objects = common()
    for corner in CORNERS:
        objects += importlib.import_module("showcase_" + corner).objects(nid)
    return {"objects": objects}


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content", "showcase", "Showcase.scene.json")
    open(out, "w").write(json.dumps(build(), indent=2) + "\n")
