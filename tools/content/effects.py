#!/usr/bin/env python3
"""Writes content/effects/Vfx*.template.json: the five pooled particle effects (hair, spray, plus-one,
coin shower, flying coins). Each is a VFX on the root with its particle systems as children; the
systems in `paintable` take the effects pool's current gradient, the others keep their own colours.
Also the soft round shadow the figures stand on (SoftShadowDisc and SoftShadowMaterial)."""
import json, math, os, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "effects")
GOLD = {"colorKeys": [{"color": "#ffd23f", "time": 0}, {"color": "#ffb000", "time": 1}], "alphaKeys": [{"alpha": 1, "time": 0}]}
FADE = {"colorKeys": [{"color": "#ffffff", "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 0.6}, {"alpha": 0, "time": 1}]}
VFX_TYPES = {"hair": 0, "spray": 1, "plusOne": 2, "coinShower": 3, "flyingCoins": 4}

def system(pid, burst, lifetime, speed, size, gravity, shape=2, angle=25, radius=0.1, colour=None, material="EffectSoft"):
    """A one-shot burst: nothing emits until the effect plays it."""
    fields = {"duration": 1, "looping": False, "playOnAwake": False, "rateOverTime": 0,
              "bursts": [{"time": 0, "count": burst, "cycles": 1, "interval": 0.01}],
              "startLifetime": {"min": lifetime[0], "max": lifetime[1]}, "startSpeed": {"min": speed[0], "max": speed[1]},
              "startSize": {"min": size[0], "max": size[1]}, "gravityModifier": gravity, "maxParticles": max(burst, 1) * 2,
              "simulationSpace": 1, "shape": shape, "shapeAngle": angle, "shapeRadius": radius,
              "colorOverLifetimeEnabled": True, "colorOverLifetime": FADE, "materials": [material]}
    if colour is not None: fields["startColor"] = {"mode": 2, "gradient": colour}
    return {"type": "ParticleSystem", "id": pid, "fields": fields}

def effect(name, kind, duration, systems, paintable):
    """systems: (child name, rotation, ParticleSystem component) in play order."""
    children = [{"name": n, "rotation": r, "components": [c]} for n, r, c in systems]
    vfx = {"type": "VFX", "id": 1, "fields": {"type": VFX_TYPES[kind], "duration": duration,
           "PS": [{"ref": c["id"]} for _, _, c in systems], "paintable": [{"ref": p} for p in paintable]}}
    return name, {"root": {"name": name, "components": [vfx], "children": children}}

UP = [-90, 0, 0]  # the cone opens along +Z: pitched up it points at the sky
EFFECTS = [
    # Strands flung out and drifting down: thin, many, tinted by the gradient.
    effect("VfxHair", "hair", 1.2, [("Strands", UP, system(10, 40, (0.6, 1.1), (1.5, 3.5), (0.05, 0.1), 0.6, angle=70))], [10]),
    # A splash thrown up and falling back, in the gradient's colours.
    effect("VfxSpray", "spray", 1.0, [("Drops", UP, system(10, 60, (0.4, 0.8), (3, 6), (0.08, 0.18), 1.2, angle=35)),
                                      ("Mist", UP, system(11, 15, (0.3, 0.5), (0.5, 1.2), (0.3, 0.5), 0, shape=1, radius=0.3))],
           [10, 11]),
    # One big gold mark rising slowly with a few sparkles: the "+1" of a pick-up.
    effect("VfxPlusOne", "plusOne", 0.9, [("Mark", UP, system(10, 1, (0.8, 0.8), (1.2, 1.2), (0.6, 0.6), 0, angle=0, radius=0, colour=GOLD)),
                                          ("Sparkles", UP, system(11, 12, (0.3, 0.6), (1, 2.5), (0.06, 0.12), 0, angle=60))],
           [11]),
    # Gold coins bursting up and raining down.
    effect("VfxCoinShower", "coinShower", 1.6, [("Coins", UP, system(10, 30, (1.0, 1.4), (4, 7), (0.18, 0.26), 1.5, angle=30, colour=GOLD)),
                                                ("Glints", UP, system(11, 20, (0.3, 0.6), (2, 4), (0.05, 0.1), 0.3, angle=50))],
           [11]),
    # Coins streaming upwards and away, as money flying to the counter.
    effect("VfxFlyingCoins", "flyingCoins", 1.2, [("Coins", UP, system(10, 18, (0.8, 1.1), (5, 8), (0.15, 0.22), -0.3, angle=12, colour=GOLD))],
           []),
]

os.makedirs(OUT, exist_ok=True)
for name, doc in EFFECTS:
    open(os.path.join(OUT, name + ".template.json"), "w").write(json.dumps(doc, indent=2) + "\n")

# The soft shadow under the runner, the enemies and the boss: a flat disc of diameter 1 on the
# ground (scaled per figure), dark in the middle and fading to nothing at its rim through its
# vertex colours' alpha, so it needs no texture.
SHADOW_SEGMENTS = 24
SHADOW_RINGS = [(0.0, 0.42), (0.28, 0.34), (0.5, 0.0)]  # (radius, alpha) from the centre out
def shadow_mesh():
    positions, colors, tris = [[0, 0, 0]], [[1, 1, 1, SHADOW_RINGS[0][1]]], []
    for radius, alpha in SHADOW_RINGS[1:]:
        for i in range(SHADOW_SEGMENTS):
            a = 2 * math.pi * i / SHADOW_SEGMENTS
            positions.append([round(radius * math.cos(a), 5), 0, round(radius * math.sin(a), 5)])
            colors.append([1, 1, 1, alpha])
    def ring(r, i): return 1 + r * SHADOW_SEGMENTS + i % SHADOW_SEGMENTS
    # Clockwise seen from above (the front face), ring by ring outwards.
    for i in range(SHADOW_SEGMENTS):
        tris += [0, ring(0, i + 1), ring(0, i)]
    for r in range(len(SHADOW_RINGS) - 2):
        for i in range(SHADOW_SEGMENTS):
            tris += [ring(r, i), ring(r, i + 1), ring(r + 1, i + 1), ring(r, i), ring(r + 1, i + 1), ring(r + 1, i)]
    normals = [[0, 1, 0]] * len(positions)
    return {"positions": positions, "normals": normals, "colors": colors, "submeshes": [tris]}
open(os.path.join(OUT, "SoftShadowDisc.mesh.json"), "w").write(json.dumps(shadow_mesh()) + "\n")
open(os.path.join(OUT, "SoftShadowMaterial.asset.json"), "w").write(json.dumps(
    {"type": "Material", "fields": {"shader": "UnlitTransparent", "color": "#241c3a"}}, indent=2) + "\n")
