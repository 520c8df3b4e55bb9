#!/usr/bin/env python3
"""Writes content/showcase/Showcase.scene.json (bladeway --scene Showcase): the common camera,
light, ground and event system, then the objects of each corner in CORNERS. A corner is the module
showcase_<corner>.py beside this script; its objects(nid) returns a list of root scene objects
(nid() hands out ids unique in the scene). Screen bands of the 1080x1920 reference canvas (anchor
y): sound, effects and pool 0.55-1.0, props 0.30-0.55, ads and haptics 0.0-0.30; world x: sound,
effects and pool -12..-4, props -4..4, ads and haptics 4..12."""
import importlib, json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
CORNERS = ["ads"]

ids = iter(range(100, 100000))
def nid(): return next(ids)

def common():
    return [
        {"name": "Settings", "components": [{"type": "RenderSettings", "fields": {"ambientLight": "#8a8fa8",
            "fog": True, "fogColor": "#cfe3f5", "fogStartDistance": 30, "fogEndDistance": 90}}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"color": "#fff4e0", "intensity": 1.0}}]},
        {"name": "Camera", "position": [0, 9, -14], "rotation": [30, 0, 0], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": "#cfe3f5", "farClipPlane": 120}}]},
        {"name": "Ground", "position": [0, 0, 10], "scale": [26, 1, 40], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "ShowcaseGround"}},
            {"type": "MeshRenderer", "fields": {"materials": ["ShowcasePale"]}}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "SDKInit", "components": [{"type": "SDKInit"}]},
    ]

def scene():
    objects = common()
    for corner in CORNERS:
        objects += importlib.import_module("showcase_" + corner).objects(nid)
    return {"objects": objects}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content", "showcase", "Showcase.scene.json")
    open(out, "w").write(json.dumps(scene(), indent=2) + "\n")
