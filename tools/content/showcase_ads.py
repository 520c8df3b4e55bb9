"""The showcase's ads corner (band 0.0-0.30 of the screen): on the left the ads component with its
status (consent, both ad units with their failures in a row, the cool-down flag) and buttons that
show an interstitial and a rewarded ad; on the right the haptics test panel (the device report,
the timings field, the repeat toggle, play and cancel) over its own vibrator."""

WHITE = [1, 1, 1, 1]
INK = [0.15, 0.1, 0.3, 1]
PLATE = [0.12, 0.12, 0.2, 0.88]
BUTTON = [1, 0.78, 0.1, 1]

from showcase_ui import rect

def label(name, value, size, amin, amax, pos=(0, 0), box=(0, 0), tid=None, align=3, color=WHITE, wrap=True):
    c = {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
         "wrap": wrap, "raycastTarget": False}}
    if tid is not None: c["id"] = tid
    return {"name": name, "components": [rect(amin, amax, pos, box), c]}

def button(name, bid, text, amin, amax, pos=(0, 0), box=(0, 0), flash=None):
    """flash: the id to give the button's image, which then lights up on every press."""
    image = {"type": "Image", "fields": {"color": BUTTON, "raycastTarget": True}}
    comps = [rect(amin, amax, pos, box), image, {"type": "Button", "id": bid}]
    if flash is not None:
        image["id"] = flash
        comps.append({"type": "ClickFlash", "fields": {"button": {"ref": bid}, "image": {"ref": flash},
                                                       "flashColor": [1, 1, 1, 1], "duration": 0.4}})
    return {"name": name, "components": comps, "children": [label("Label", text, 30, (0, 0), (1, 1), align=4, color=INK)]}

# The band's split: the haptics report's lines are the widest, so its plate takes the larger part.
SPLIT = 0.38

def plate(name, amin, amax, children):
    return {"name": name, "components": [rect(amin, amax, (0, 0), (-16, -16)),
            {"type": "Image", "fields": {"color": PLATE, "raycastTarget": False}}], "children": children}

def ads_corner(nid):
    ads = nid()
    consent, inter, rewarded, cool = nid(), nid(), nid(), nid()
    show_inter, show_rewarded = nid(), nid()
    status = {"type": "AdsStatusPanel", "fields": {
        "consentLabel": {"ref": consent}, "interstitialLabel": {"ref": inter}, "rewardedLabel": {"ref": rewarded},
        "coolDownLabel": {"ref": cool}, "showInterstitial": {"ref": show_inter}, "showRewarded": {"ref": show_rewarded}}}
    rows = [label("Title", "ADS", 36, (0, 1), (1, 1), (0, -34), (-40, 50), align=4)]
    for i, (name, tid) in enumerate([("Consent", consent), ("Interstitial", inter), ("Rewarded", rewarded), ("CoolDown", cool)]):
        rows.append(label(name, "", 19, (0, 1), (1, 1), (0, -100 - 54 * i), (-40, 50), tid=tid))
    rows += [button("ShowInterstitial", show_inter, "SHOW INTERSTITIAL", (0, 0), (1, 0), (0, 140), (-60, 84)),
             button("ShowRewarded", show_rewarded, "SHOW REWARDED", (0, 0), (1, 0), (0, 48), (-60, 84))]
    panel = plate("AdsPanel", (0, 0), (SPLIT, 1), rows)
    panel["components"].append(status)
    return ads, panel

def console_label(tid):
    """The device and plug-in report: fifteen lines, as large as the plate lets them be."""
    c = label("Console", "", 18, (0, 0), (1, 1), (0, 56), (-40, -258), tid=tid, align=0, wrap=False)
    c["components"][1]["fields"]["lineSpacing"] = 0.9
    return c

def haptics_corner(nid):
    vib, console, field, field_text, toggle, check, play, cancel = (nid() for _ in range(8))
    controller = {"type": "VibratorController", "fields": {"vibrator": {"ref": vib}, "console": {"ref": console},
        "timingsField": {"ref": field}, "repeat": {"ref": toggle}, "play": {"ref": play}, "cancel": {"ref": cancel}}}
    timings = {"name": "TimingsField", "components": [rect((0, 0), (1, 0), (0, 150), (-40, 56)),
        {"type": "Image", "fields": {"color": [1, 1, 1, 0.92], "raycastTarget": True}},
        {"type": "InputField", "id": field, "fields": {"text": "", "textComponent": {"ref": field_text}}}],
        "children": [label("Text", "", 26, (0, 0), (1, 1), (0, 0), (-20, 0), tid=field_text, color=INK)]}
    repeat = {"name": "Repeat", "components": [rect((0, 0), (0, 0), (44, 60), (56, 56)),
        {"type": "Image", "fields": {"color": [1, 1, 1, 0.92], "raycastTarget": True}},
        {"type": "Toggle", "id": toggle, "fields": {"isOn": False, "graphic": {"ref": check}}}],
        "children": [{"name": "Check", "components": [rect((0, 0), (1, 1), (0, 0), (-18, -18)),
                      {"type": "Image", "id": check, "fields": {"color": INK, "raycastTarget": False}}]},
                     label("Label", "repeat", 24, (1, 0.5), (1, 0.5), (70, 0), (110, 40))]}
    rows = [label("Title", "HAPTICS", 36, (0, 1), (1, 1), (0, -34), (-40, 50), align=4),
            # The device and plug-in report, fifteen lines, as large as the plate lets them be.
            console_label(console),
            timings, repeat,
            button("Play", play, "PLAY", (0.5, 0), (0.5, 0), (10, 60), (150, 70), flash=nid()),
            button("Cancel", cancel, "CANCEL", (1, 0), (1, 0), (-95, 60), (150, 70))]
    panel = plate("HapticsPanel", (SPLIT, 0), (1, 1), rows)
    panel["components"].append(controller)
    return vib, panel

def objects(nid):
    ads, ads_panel = ads_corner(nid)
    vib, haptics_panel = haptics_corner(nid)
    canvas = {"name": "AdsCornerCanvas", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
        {"type": "GraphicRaycaster"}],
        "children": [{"name": "Band", "components": [rect((0, 0), (1, 0.30))], "children": [ads_panel, haptics_panel]}]}
    return [{"name": "SDKInit", "components": [{"type": "SDKInit"}]},
            # The consent dialog's CONTINUE clicks, as in the game (Feedback/UiSounds).
            {"name": "Ads", "id": ads, "position": [8, 0, 0], "components": [{"type": "AdsEvents", "fields": {"InterTime": 10}},
                                                                            {"type": "UiSounds"}]},
            {"name": "ShowcaseVibrator", "id": vib, "position": [8, 0, 0], "components": [{"type": "Vibrator", "id": nid()}]},
            canvas]
