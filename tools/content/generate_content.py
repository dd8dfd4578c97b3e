#!/usr/bin/env python3
"""Writes the content tree's skeleton under assets/: the scene list and placeholder scenes, the area,
level and scene data assets, the placeholder templates, materials and AR assets, the folders'
catalogue orders and the English term table.

Files that already exist are left alone, so authored content (a designed level, tuned time limits,
a finished template) is never overwritten; --force rewrites everything this script knows about.
Run from anywhere: python3 tools/content/generate_content.py [--force] [--assets DIR]
"""

import argparse
import json
import pathlib

NUM_AREAS = 17
LEVELS_PER_AREA = 6
NUM_ORIGINAL_AREAS = 10
BLACK_AREAS_START_IDX = 10
REALITY_AREAS_START_IDX = 14
BOSS_LEVEL_INDEX = 4
GOLD_RUN_LEVEL_INDEX = 5

# The order the catalogue lists the area assets in; the game sorts them by name itself.
AREA_CATALOGUE_ORDER = [4, 12, 11, 15, 6, 14, 17, 5, 13, 16, 9, 10, 1, 3, 8, 7, 2]

TEMPLATES = ["Ball", "VolbrinkMovie", "RatingPrompt", "BounceBallParticles", "Decal", "InputManager",
             "iPhoneXDebugGuide", "TutorialCamera", "UI"]
AUDIO_TEMPLATES = ["AudioManager", "PlaylistController", "DynamicSoundGroupCreator"]
# Written by the sound synthesiser's author; only their order is fixed here.
SOUND_GROUPS = ["Flipper", "ElementSlideBack", "SpeedUpPortal", "FanSwoop", "ElementRotate", "GravityPortal",
                "BallOnFrictionPad", "Cannon", "Magnet", "ElementRotateBack", "Portal", "ElementSlide"]
MUSIC = ["GoldRun", "Boss", "UI", "SecondTwo", "FirstTwo"]

RED = [0.86, 0.12, 0.10, 1.0]
BLUE = [0.10, 0.32, 0.90, 1.0]
WHITE = [1.0, 1.0, 1.0, 1.0]
MATERIALS = [
    ("RedInteractiveActive", {"shader": "Standard", "color": RED, "emission": [0.95, 0.18, 0.12, 1.0]}),
    ("BlueInteractiveActive", {"shader": "Standard", "color": BLUE, "emission": [0.16, 0.42, 1.0, 1.0]}),
    ("RedInteractive", {"shader": "Standard", "color": RED}),
    ("AntiGravityMaterial", {"shader": "Standard", "color": WHITE}),
    ("BlueInteractive", {"shader": "Standard", "color": BLUE}),
    ("Decal", {"shader": "Standard", "color": WHITE}),
]

# (name, kind): kind is "template", "material" or a data asset class.
AR_ASSETS = [
    ("ARPlane", "template"),
    ("ARSetupData", "ARSetupData"),
    ("ARFloor", "template"),
    ("AR Default Plane", "template"),
    ("MarkerPlane 1", "material"),
    ("ARSurfaceMarker", "template"),
    ("ARRefPoint", "template"),
    ("LightEstimationLimits", "LightEstimationLimitsData"),
    ("ARComponents", "template"),
    ("ARShadowPlane", "material"),
    ("MarkerPlane", "material"),
    ("AR Default Point Cloud", "template"),
]
AR_DATA_FIELDS = {
    "ARSetupData": {"m_ARComponents": "AR/ARComponents"},
    "LightEstimationLimitsData": {"m_data": {"m_minBrightness": 0.5, "m_additionalBrigtness": 0.1,
                                             "m_pctOfColorTemperatureApplied": 1.0, "m_pctOfColorApplied": 1.0}},
}

# Scene data for scenes no level uses yet: the unused build scenes and six development scenes
# that are not in the build.
SPARE_BUILD_SCENES = ["A_25", "A_26", "A_27"]
SPARE_DEV_SCENES = ["Spare_%02d" % i for i in range(1, 7)]

NICKNAME_ADJECTIVES = ["Gentle", "Tilted", "Hollow", "Spinning", "Crooked", "Quiet", "Restless", "Lofty",
                       "Sunken", "Amber", "Winding", "Brass"]
NICKNAME_NOUNS = ["Drop", "Chute", "Cascade", "Orbit", "Relay", "Funnel", "Spiral", "Ridge", "Harbour",
                  "Pendulum"]

ENGLISH_TERMS = {
    "AREA": "Area",
    "TEXT_ONE": "One",
    "TEXT_TWO": "Two",
    "TEXT_THREE": "Three",
    "TEXT_FOUR": "Four",
    "TEXT_FIVE": "Five",
    "TEXT_SIX": "Six",
    "TEXT_SEVEN": "Seven",
    "TEXT_EIGHT": "Eight",
    "TEXT_NINE": "Nine",
    "TEXT_TEN": "Ten",
    "LEVEL": "Level",
    "GOLD_RUN": "Gold Run",
    "LOCKED_BY_AREA": "Finish {AREA_NAME} to unlock",
}


def build_scenes():
    """The 106 scenes by build index."""
    dev = ["L%02d_%02d" % (i // LEVELS_PER_AREA + 1, i % LEVELS_PER_AREA + 1) for i in range(59)]
    black = ["A_%02d" % i for i in range(1, 28)]
    reality = ["NewARUpdate_%02d" % i for i in range(1, 16)]
    gold_runs = ["NewARUpdate_GR%02d" % i for i in range(1, 4)]
    scenes = ["Systems"] + dev + ["Z01_L01"] + black + reality + gold_runs
    assert len(scenes) == 106 and len(set(scenes)) == 106
    return scenes


def level_scene(scenes, area, slot):
    """The scene of a level: ORIGINAL levels on build indices 1-60 in order, BLACK on A_01-A_24, REALITY
    slots 0-4 on NewARUpdate_01-15 and its gold runs on NewARUpdate_GR01-03."""
    if area < BLACK_AREAS_START_IDX:
        return scenes[1 + area * LEVELS_PER_AREA + slot]
    if area < REALITY_AREAS_START_IDX:
        return "A_%02d" % ((area - BLACK_AREAS_START_IDX) * LEVELS_PER_AREA + slot + 1)
    in_section = area - REALITY_AREAS_START_IDX
    if slot == GOLD_RUN_LEVEL_INDEX:
        return "NewARUpdate_GR%02d" % (in_section + 1)
    return "NewARUpdate_%02d" % (in_section * GOLD_RUN_LEVEL_INDEX + slot + 1)


def time_limits(slot):
    """Placeholders for the designers to tune: (countdown, least time left for gold, silver, bronze)."""
    if slot == BOSS_LEVEL_INDEX:
        return 75, 35, 22, 10
    return 60, 30, 20, 10


def nickname(k):
    # With k = 12q + r, the pair (r, (3q + r) % 10) is one-to-one for k below 120 (3 is prime to 10),
    # so names never repeat.
    q, r = divmod(k, 12)
    return "%s %s" % (NICKNAME_ADJECTIVES[r], NICKNAME_NOUNS[(3 * q + r) % 10])


class Writer:
    def __init__(self, root, force):
        self.root = root
        self.force = force
        self.written = 0
        self.kept = 0

    def text(self, relative, text):
        path = self.root / relative
        if path.exists() and not self.force:
            self.kept += 1
            return
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        self.written += 1

    def json(self, relative, value):
        self.text(relative, json.dumps(value, indent=2, ensure_ascii=False) + "\n")

    def lines(self, relative, names):
        self.text(relative, "".join(name + "\n" for name in names))


def template(name):
    return {"objects": [{"id": 1, "name": name}]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--force", action="store_true", help="overwrite files that already exist")
    parser.add_argument("--assets", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parents[2] / "assets")
    args = parser.parse_args()
    out = Writer(args.assets, args.force)

    scenes = build_scenes()
    out.lines("Scenes/build-order.txt", scenes)
    for name in scenes:
        out.json("Scenes/%s.scene.json" % name, {"objects": []})
    for name in SPARE_DEV_SCENES:
        out.json("Scenes/Spare/%s.scene.json" % name, {"objects": []})

    # Levels in area and slot order; their scene data in the same order, then the spares.
    scene_data_names = []
    for area in range(NUM_AREAS):
        folder = "Gameplay/LevelData/Area%d" % (area + 1)
        level_names = []
        for slot in range(LEVELS_PER_AREA):
            number = area * LEVELS_PER_AREA + slot + 1
            scene = level_scene(scenes, area, slot)
            scene_data_names.append((scene, slot))
            level_names.append("Level%dData" % number)
            out.json("%s/Level%dData.asset.json" % (folder, number),
                     {"type": "LevelData", "fields": {"m_sceneData": "Gameplay/SceneData/" + scene}})
        out.lines(folder + "/catalogue-order.txt", level_names)
        out.json("Gameplay/Area%02d.asset.json" % (area + 1),
                 {"type": "LevelAreaData",
                  "fields": {"m_levels": ["%s/%s" % (folder, name) for name in level_names]}})
    out.lines("Gameplay/catalogue-order.txt", ["Area%02d" % n for n in AREA_CATALOGUE_ORDER])

    scene_data_names += [(name, None) for name in SPARE_BUILD_SCENES + SPARE_DEV_SCENES]
    assert len(scene_data_names) == 111 and len({s for s, _ in scene_data_names}) == 111
    for k, (scene, slot) in enumerate(scene_data_names):
        total, gold, silver, bronze = time_limits(slot)
        out.json("Gameplay/SceneData/%s.asset.json" % scene,
                 {"type": "SceneData",
                  "fields": {"m_nickName": nickname(k), "m_scene": {"Name": scene}, "m_timeLimit": total,
                             "m_goldTimeLimit": gold, "m_silverTimeLimit": silver,
                             "m_bronzeTimeLimit": bronze}})

    for name in TEMPLATES:
        out.json("Templates/%s.template.json" % name, template(name))
    out.lines("Templates/catalogue-order.txt", TEMPLATES)
    for name in AUDIO_TEMPLATES:
        out.json("Templates/Audio/%s.template.json" % name, template(name))
    out.lines("Templates/Audio/catalogue-order.txt", AUDIO_TEMPLATES)
    out.lines("Templates/Audio/SoundGroups/catalogue-order.txt", SOUND_GROUPS)
    out.lines("Music/catalogue-order.txt", MUSIC)

    for name, material in MATERIALS:
        out.json("Materials/%s.material.json" % name, material)
    out.lines("Materials/catalogue-order.txt", [name for name, _ in MATERIALS])

    for name, kind in AR_ASSETS:
        if kind == "template":
            out.json("AR/%s.template.json" % name, template(name))
        elif kind == "material":
            out.json("AR/%s.material.json" % name, {"shader": "Standard", "color": WHITE})
        else:
            out.json("AR/%s.asset.json" % name, {"type": kind, "fields": AR_DATA_FIELDS[kind]})
    out.lines("AR/catalogue-order.txt", [name for name, _ in AR_ASSETS])

    out.json("Localisation/English.terms.json", {"language": "English", "code": "en", "terms": ENGLISH_TERMS})

    print("content: %d files written, %d already there" % (out.written, out.kept))


if __name__ == "__main__":
    main()
