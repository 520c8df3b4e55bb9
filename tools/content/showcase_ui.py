"""Interface pieces for the showcase scene's corners, on the 1080x1920 reference canvas."""

WHITE = [1, 1, 1, 1]
INK = [0.12, 0.09, 0.22, 1]
OUTLINE = [0.08, 0.06, 0.16, 0.9]
TOP, MID = (0.5, 1), (0.5, 0.5)

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}

def text(name, value, size, amin, amax, pos, box, tid=None, align=4, color=WHITE, effect=1):
    c = {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
         "effect": effect, "effectColor": OUTLINE, "effectDistance": [3, -3], "raycastTarget": False}}
    if tid is not None: c["id"] = tid
    return {"name": name, "components": [rect(amin, amax, pos, box), c]}

def image(name, color, amin, amax, pos, box, target=False, extra=None, children=None):
    o = {"name": name, "components": [rect(amin, amax, pos, box), {"type": "Image", "fields": {"color": color, "raycastTarget": target}}]
         + (extra or [])}
    if children: o["children"] = children
    return o

def button(name, label, bid, pos, box, color=(1, 1, 1, 0.85), size=40, anchor=TOP):
    """A button with a label; bid is the id of its Button component."""
    return image(name, list(color), anchor, anchor, pos, box, target=True, extra=[{"type": "Button", "id": bid}],
                 children=[text("Label", label, size, (0, 0), (1, 1), (0, 0), (0, 0), color=INK, effect=0)])

def band_canvas(name, y_min, y_max, order, children, backdrop=(0.05, 0.03, 0.12, 0.55)):
    """A canvas whose panel fills the screen band y_min..y_max (0 bottom, 1 top) across the width."""
    panel = image(name + "Panel", list(backdrop), (0, y_min), (1, y_max), (0, 0), (0, 0), children=children)
    return {"name": name, "components": [{"type": "Canvas", "fields": {"sortingOrder": order,
            "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}}, {"type": "GraphicRaycaster"}],
            "children": [panel]}
