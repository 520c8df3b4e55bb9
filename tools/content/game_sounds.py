"""The sound manager with one template per game sound (made by tools/sounds at build time), as the
gameplay and showcase scenes hold it. The templates sit under an inactive holder, so they never
sound themselves; each plays when the manager copies it (playOnAwake), which is how every play of a
sound starts."""

# Clip names (the files tools/sounds writes) and their volumes.
GAME_SOUNDS = [("blade_swish", 0.45), ("enemy_cut", 0.6), ("coin", 0.5), ("fury_start", 0.55), ("qte_tap", 0.6),
               ("boss_slice", 0.7), ("win_jingle", 0.6), ("button_click", 0.5), ("qte_open", 0.5), ("level_start", 0.5),
               ("footstep", 0.3)]

def sound_manager(nid):
    templates = [{"name": clip, "components": [{"type": "AudioSource", "id": nid(), "fields": {
                  "clip": clip, "volume": volume, "playOnAwake": True, "spatialBlend": 0}}]} for clip, volume in GAME_SOUNDS]
    return {"name": "SoundManager", "components": [{"type": "SoundManager", "fields": {
                "audioSources": [{"ref": t["components"][0]["id"]} for t in templates], "soundSpeed": 1}}],
            "children": [{"name": "Templates", "active": False, "children": templates}]}
