"""Writes the bottle templates: bodies (Body/), caps (Cap/), the tray's candidate bottles
(Bottles/, one per perfume picture), the bottle stage (Tools/BottleStage.json) and the two
animator controllers they use (assets/anim/). Run it with scripts/make-content, or alone:
python3 assets/prefabs/Bottles/make_bottles.py"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import (controller, curve, lathe, load_table, node, part, state,  # noqa: E402
                            write)

# ---------------- materials ----------------
GLASS = dict(color="#EEF7FF", opacity=0.3, shininess=110, specular=0.95,
             flags=["glass", "doubleSided"])
GOLD = dict(color="#F2C14E", shininess=90, specular=1.0, emission="#2A1C06")
GOLD_DARK = dict(color="#C9922B", shininess=80, specular=0.9)
CHROME = dict(color="#DADDE6", shininess=120, specular=1.0)
ROSE = dict(color="#E86A92", shininess=70, specular=0.7, emission="#200810")
LILAC_GEM = dict(color="#B79CE0", opacity=0.8, shininess=120, specular=1.0,
                 emission="#1E1430", flags=["glass"])
MARBLE = dict(color="#F4F1EC", shininess=48, specular=0.4)
CREAM = dict(color="#FFF6EE", shininess=40, specular=0.3)
WOOD_DARK = dict(color="#8C5A3C", specular=0.0)
VELVET = dict(color="#E86A92", specular=0.0)
# The liquid's surface is shiny; its colours come from the liquid volume on the same object.
LIQUID = dict(color="#F7A1B8", shininess=60, specular=0.5)


def liquid_volume(level, colour, bottom, foam):
    return {"type": "LiquidVolume", "level": level, "liquidColor1": colour,
            "liquidColor2": bottom, "foamColor": foam, "emissionColor": colour}


# ---------------- animator controllers ----------------
# The cap pops and twists onto the neck; the body itself holds still.
BODY_CONTROLLER = controller("Idle", [
    state("Idle"),
    state("Enter", 0.45, [
        curve("CapParent", "localScale",
              [(0, [0.2, 0.2, 0.2]), (0.28, [1.15, 1.15, 1.15]), (0.45, [1, 1, 1])], "OutQuad"),
        curve("CapParent", "localEulerAngles", [(0, [0, -140, 0]), (0.45, [0, 0, 0])], "OutCubic"),
    ]),
])

TURNTABLE_CONTROLLER = controller("Rotate", [
    state("Rotate", 6.0, [
        curve("", "localEulerAngles", [(0, [0, 0, 0]), (6.0, [0, 360, 0])], "Linear"),
    ], loop=True),
])


# ---------------- bottle bodies ----------------
def scaled(profile, k):
    return [(r * k, y * k) for r, y in profile]


def body(name, glass, liquid, cap_y, extras=()):
    """glass and liquid are (shape, kwargs, pos, rot, scale) of the PingShen glass and its
    Liquid child (the Liquid's placement is local to PingShen)."""
    g_shape, g_kw, g_pos, g_rot, g_scale = glass
    l_shape, l_kw, l_pos = liquid
    liquid_node = part("Liquid", l_shape, LIQUID, pos=l_pos, **l_kw)
    # Empty until bottling pours the level's perfume in and colours it.
    liquid_node["components"] += [liquid_volume(0.0, "#F7A1B8", "#E86A92", "#FFF1F5"),
                                  {"type": "LiquidControl", "liquidType": 2}]
    ping = part("PingShen", g_shape, GLASS, pos=g_pos, rot=g_rot, scale=g_scale,
                children=[liquid_node] + list(extras), **g_kw)
    return {
        "name": name,
        "components": [{"type": "Animator", "controller": "Bottle/Body"}],
        "children": [ping, node("CapParent", pos=[0, cap_y, 0])],
    }


ROUND = [(0, 0), (0.05, 0), (0.062, 0.012), (0.068, 0.05), (0.062, 0.09), (0.045, 0.112),
         (0.018, 0.122), (0.016, 0.126), (0.016, 0.142), (0.019, 0.145), (0, 0.145)]
ROUND_LIQ = [(0, 0.008), (0.047, 0.008), (0.058, 0.019), (0.063, 0.05), (0.057, 0.088),
             (0.041, 0.106), (0, 0.11)]
TALL = [(0, 0), (0.032, 0), (0.038, 0.01), (0.038, 0.15), (0.03, 0.17), (0.013, 0.18),
        (0.013, 0.195), (0.016, 0.198), (0, 0.198)]
TALL_LIQ = [(0, 0.006), (0.031, 0.006), (0.033, 0.014), (0.033, 0.148), (0.026, 0.162),
            (0, 0.165)]
# Two lobes either side of the neck and a point below: a heart seen from the front.
HEART = [(0, 0), (0.012, 0.002), (0.04, 0.03), (0.066, 0.064), (0.075, 0.092), (0.068, 0.118),
         (0.047, 0.132), (0.028, 0.126), (0.015, 0.118), (0.015, 0.136), (0.018, 0.139),
         (0, 0.139)]
HEART_LIQ = [(0, 0.008), (0.01, 0.009), (0.036, 0.033), (0.06, 0.065), (0.068, 0.092),
             (0.061, 0.112), (0, 0.114)]
CRYSTAL = [(0, 0), (0.04, 0), (0.068, 0.04), (0.068, 0.082), (0.04, 0.12), (0.016, 0.13),
           (0.016, 0.145), (0.019, 0.148), (0, 0.148)]
CRYSTAL_LIQ = [(0, 0.008), (0.036, 0.008), (0.06, 0.042), (0.06, 0.08), (0.036, 0.112),
               (0, 0.114)]


def collar(y, radius):
    return part("Collar", "Torus", GOLD, pos=[0, y, 0], radius=radius, minor=0.0035,
                segments=24, rings=8)


BODIES = {
    "Body_Round": body(
        "Body_Round",
        ("Lathe", lathe(ROUND), None, None, None),
        ("Lathe", lathe(ROUND_LIQ), None),
        0.126, [collar(0.123, 0.019)]),
    "Body_Square": body(
        "Body_Square",
        ("RoundedBox", dict(size=[0.11, 0.12, 0.06], radius=0.014, segments=3), [0, 0.06, 0],
         None, None),
        ("RoundedBox", dict(size=[0.098, 0.106, 0.048], radius=0.011, segments=3),
         [0, -0.002, 0]),
        0.124,
        [part("Neck", "Lathe", GLASS, pos=[0, 0.06, 0],
              **lathe([(0, 0), (0.017, 0), (0.017, 0.02), (0.02, 0.023), (0, 0.023)])),
         collar(0.062, 0.019)]),
    "Body_Tall": body(
        "Body_Tall",
        ("Lathe", lathe(TALL), None, None, None),
        ("Lathe", lathe(TALL_LIQ), None),
        0.181, [collar(0.178, 0.016)]),
    "Body_Heart": body(
        "Body_Heart",
        ("Lathe", lathe(HEART), None, None, [1, 1, 0.62]),
        ("Lathe", lathe(HEART_LIQ), None),
        0.12, [collar(0.118, 0.018)]),
    "Body_Crystal": body(
        "Body_Crystal",
        ("Lathe", lathe(CRYSTAL, 6), None, [0, 30, 0], None),
        ("Lathe", lathe(CRYSTAL_LIQ, 6), None),
        0.132, [collar(0.129, 0.019)]),
}


# ---------------- caps ----------------
def cap(name, parts):
    return {"name": name, "children": parts}


def petals(look, count, ring, y, size):
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count
        out.append(part("Petal%d" % i, "Sphere", look,
                        pos=[round(ring * math.cos(a), 4), y, round(ring * math.sin(a), 4)],
                        scale=[1, 0.6, 1], radius=size, rings=8, segments=12))
    return out


CAPS = {
    "Cap_Dome": cap("Cap_Dome", [
        part("Dome", "Lathe", GOLD, **lathe([(0, 0), (0.025, 0), (0.027, 0.012), (0.024, 0.026),
                                             (0.014, 0.036), (0, 0.039)])),
    ]),
    "Cap_Flat": cap("Cap_Flat", [
        part("Sleeve", "Cylinder", CHROME, pos=[0, 0.014, 0], radius=0.024, height=0.028,
             segments=24),
        part("Lid", "Cylinder", GOLD, pos=[0, 0.03, 0], radius=0.026, height=0.006,
             segments=24),
    ]),
    "Cap_Flower": cap("Cap_Flower", [
        part("Stem", "Cylinder", GOLD_DARK, pos=[0, 0.009, 0], radius=0.02, height=0.018,
             segments=20),
        part("Heart", "Sphere", GOLD, pos=[0, 0.03, 0], radius=0.011, rings=8, segments=12),
    ] + petals(ROSE, 5, 0.016, 0.028, 0.012)),
    "Cap_Crown": cap("Cap_Crown", [
        part("Band", "Cylinder", GOLD, pos=[0, 0.011, 0], radius=0.024, height=0.022,
             segments=24),
        part("Rim", "Torus", GOLD_DARK, pos=[0, 0.022, 0], radius=0.024, minor=0.003,
             segments=24, rings=8),
        part("Jewel", "Sphere", ROSE, pos=[0, 0.03, 0], radius=0.009, rings=8, segments=12),
    ] + [dict(p, name="Point%d" % i) for i, p in
         enumerate(petals(GOLD, 5, 0.021, 0.027, 0.005))]),
    "Cap_Gem": cap("Cap_Gem", [
        part("Collar", "Cylinder", GOLD, pos=[0, 0.006, 0], radius=0.02, height=0.012,
             segments=20),
        part("Gem", "Lathe", LILAC_GEM, pos=[0, 0.012, 0],
             **lathe([(0, 0), (0.019, 0), (0.028, 0.016), (0.017, 0.036), (0, 0.04)], 8)),
    ]),
}


# ---------------- the tray's candidate bottles ----------------
def mix(hex_colour, amount, towards=(255, 255, 255)):
    """hex_colour moved `amount` of the way to `towards`, as #RRGGBB."""
    h = hex_colour.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    out = [round(c + (t - c) * amount) for c, t in zip(rgb, towards)]
    return "#%02X%02X%02X" % tuple(out)


# Candidate silhouettes, about 0.075 tall: glass profile, liquid profile, segments, turn.
CANDIDATE_SHAPES = [
    # round flask
    ([(0, 0), (0.028, 0), (0.034, 0.007), (0.037, 0.026), (0.034, 0.046), (0.024, 0.058),
      (0.01, 0.063), (0.009, 0.075), (0, 0.075)],
     [(0, 0.005), (0.026, 0.005), (0.032, 0.011), (0.034, 0.027), (0.031, 0.044),
      (0, 0.053)], 24, 0),
    # squat drum
    ([(0, 0), (0.034, 0), (0.038, 0.006), (0.038, 0.04), (0.03, 0.05), (0.011, 0.056),
      (0.01, 0.068), (0, 0.068)],
     [(0, 0.005), (0.033, 0.005), (0.034, 0.01), (0.034, 0.039), (0.027, 0.046), (0, 0.048)],
     24, 0),
    # slender column
    ([(0, 0), (0.02, 0), (0.024, 0.006), (0.024, 0.06), (0.016, 0.07), (0.008, 0.073),
      (0.008, 0.082), (0, 0.082)],
     [(0, 0.004), (0.02, 0.004), (0.021, 0.009), (0.021, 0.059), (0.014, 0.066),
      (0, 0.067)], 24, 0),
    # square flacon
    ([(0, 0), (0.036, 0), (0.038, 0.004), (0.038, 0.05), (0.03, 0.058), (0.011, 0.062),
      (0.01, 0.072), (0, 0.072)],
     [(0, 0.005), (0.033, 0.005), (0.034, 0.01), (0.034, 0.048), (0.026, 0.054), (0, 0.055)],
     4, 45),
    # cone
    ([(0, 0), (0.036, 0), (0.038, 0.005), (0.03, 0.035), (0.016, 0.058), (0.009, 0.062),
      (0.009, 0.074), (0, 0.074)],
     [(0, 0.005), (0.033, 0.005), (0.034, 0.01), (0.027, 0.035), (0.014, 0.054),
      (0, 0.055)], 24, 0),
    # hexagon
    ([(0, 0), (0.032, 0), (0.035, 0.005), (0.035, 0.05), (0.026, 0.058), (0.01, 0.062),
      (0.009, 0.073), (0, 0.073)],
     [(0, 0.005), (0.03, 0.005), (0.031, 0.01), (0.031, 0.048), (0.023, 0.054), (0, 0.055)],
     6, 30),
    # faceted gem
    ([(0, 0), (0.02, 0), (0.037, 0.02), (0.037, 0.04), (0.022, 0.058), (0.009, 0.063),
      (0.009, 0.074), (0, 0.074)],
     [(0, 0.005), (0.018, 0.005), (0.032, 0.021), (0.032, 0.039), (0.019, 0.053),
      (0, 0.054)], 8, 22.5),
    # onion bulb
    ([(0, 0), (0.022, 0), (0.035, 0.014), (0.039, 0.03), (0.032, 0.046), (0.014, 0.06),
      (0.008, 0.066), (0.008, 0.076), (0, 0.076)],
     [(0, 0.005), (0.02, 0.005), (0.031, 0.016), (0.035, 0.03), (0.028, 0.043), (0, 0.051)],
     24, 0),
]

CANDIDATE_CAPS = [
    lambda: [part("Top", "Lathe", GOLD, **lathe([(0, 0), (0.012, 0), (0.013, 0.008),
                                                 (0.008, 0.015), (0, 0.017)]))],
    lambda: [part("Top", "Cylinder", CHROME, pos=[0, 0.007, 0], radius=0.012, height=0.014,
                  segments=20)],
    lambda: [part("Top", "Sphere", GOLD, pos=[0, 0.008, 0], radius=0.011, rings=8,
                  segments=14)],
    lambda: [part("Top", "RoundedBox", GOLD, pos=[0, 0.008, 0], size=[0.024, 0.016, 0.024],
                  radius=0.004, segments=2, rot=None)],
    lambda: [part("Top", "Lathe", CHROME, **lathe([(0, 0), (0.011, 0), (0.011, 0.01),
                                                   (0.005, 0.02), (0, 0.022)]))],
    lambda: [part("Top", "Cylinder", GOLD_DARK, pos=[0, 0.008, 0], radius=0.012, height=0.016,
                  segments=6)],
    lambda: [part("Top", "Lathe", LILAC_GEM, **lathe([(0, 0), (0.01, 0), (0.014, 0.008),
                                                      (0.008, 0.018), (0, 0.02)], 8))],
    lambda: [part("Top", "Sphere", ROSE, pos=[0, 0.009, 0], radius=0.012, rings=8,
                  segments=14)],
]


def candidate(perfume, index):
    glass_profile, liquid_profile, segments, turn = CANDIDATE_SHAPES[index % len(CANDIDATE_SHAPES)]
    colour = perfume["LiquidColor"][:7]
    glass = dict(GLASS, color=mix(colour, 0.8))
    liquid_part = part("Liquid", "Lathe", LIQUID, **lathe(liquid_profile, segments))
    liquid_part["components"].append(
        liquid_volume(0.8, colour, mix(colour, 0.3, (40, 10, 30)), mix(colour, 0.7)))
    height = glass_profile[-1][1]
    neck = [p for p in glass_profile if p[0] > 0][-1]
    ping = part("PingShen", "Lathe", glass, rot=[0, turn, 0] if turn else None,
                children=[liquid_part],
                **lathe(glass_profile, segments))
    top = node("Cap", pos=[0, round(height - 0.006, 4), 0],
               children=CANDIDATE_CAPS[index % len(CANDIDATE_CAPS)]())
    return {
        "name": perfume["Sprite"],
        "layer": "Broken",
        "components": [
            {"type": "BottleControl", "m_Tops": ["Cap"], "liquidRenderer": "PingShen/Liquid"},
            # Larger than the glass so a quick tap on a small bottle still lands.
            {"type": "BoxCollider", "size": [0.085, 0.1, 0.085], "center": [0, 0.045, 0]},
        ],
        "children": [ping, top],
    }


# ---------------- the bottle stage ----------------
SLOT_X = [-0.17, 0.0, 0.17]


def stage(perfumes, slots):
    turntable = node("Turntable", pos=[-0.2, 0, -0.45], comps=[
        {"type": "BottleControl", "bottleParent": "Turntable/Disc/Point",
         "trayAnim": "Turntable/Disc"},
    ], children=[
        part("Base", "Cylinder", GOLD_DARK, pos=[0, 0.007, 0], radius=0.088, height=0.014,
             segments=32),
        node("Disc", pos=[0, 0.014, 0],
             comps=[{"type": "Animator", "controller": "Bottle/Turntable"}],
             children=[
                 part("Top", "Cylinder", MARBLE, pos=[0, 0.005, 0], radius=0.082, height=0.01,
                      segments=32),
                 part("Marker", "Sphere", GOLD, pos=[0.068, 0.011, 0], radius=0.005, rings=6,
                      segments=10),
                 node("Point", pos=[0, 0.01, 0]),
             ]),
    ])
    glow = {
        "type": "ParticleSystem", "duration": 2, "looping": True, "playOnAwake": True,
        "startLifetime": [0.9, 1.5], "startSpeed": [0.02, 0.06], "startSize": [0.01, 0.026],
        "startColor": ["#FFF1C4", "#F2C14E"], "emission": {"rateOverTime": 28},
        "shape": {"type": "Sphere", "radius": 0.09}, "gravityModifier": -0.01,
        "colorOverLifetime": [[0, "#FFFFFF00"], [0.25, "#FFFFFFFF"], [1, "#FFFFFF00"]],
        "sizeOverLifetime": [[0, 0.5], [0.4, 1], [1, 0.2]],
        "renderer": {"additive": True},
    }
    parents = node("BottleParents", pos=[0.2, 0, -0.45], children=[
        part("Stand", "Cylinder", CREAM, pos=[0, 0.012, 0], radius=0.075, height=0.024,
             segments=32),
        part("Rim", "Torus", GOLD, pos=[0, 0.024, 0], radius=0.075, minor=0.004, segments=32,
             rings=8),
        node("Perfume", pos=[0, 0.024, 0]),
        node("BottleEffect", pos=[0, 0.11, 0], comps=[glow], active=False),
    ])
    templates = node("BottleTemplates", active=False, children=[
        node(p["Sprite"], template="Prefabs/Bottles/" + p["Sprite"]) for p in perfumes])
    xs = SLOT_X[:slots] if slots == 3 else [(i - (slots - 1) / 2) * 0.17 for i in range(slots)]
    tray = node("Tray", pos=[0, 0, -0.1], comps=[
        {"type": "Tray", "targetPoint": "TrayTarget",
         "poses": ["Tray/Pos%d" % i for i in range(slots)]},
    ], children=[
        part("Board", "RoundedBox", WOOD_DARK, pos=[0, 0.012, 0], size=[0.56, 0.024, 0.2],
             radius=0.01, segments=2),
        part("Velvet", "RoundedBox", VELVET, pos=[0, 0.025, 0], size=[0.52, 0.006, 0.164],
             radius=0.003, segments=1),
    ] + [part("Coaster%d" % i, "Cylinder", CREAM, pos=[x, 0.029, 0], radius=0.044,
              height=0.004, segments=28) for i, x in enumerate(xs)]
      + [node("Pos%d" % i, pos=[x, 0.031, 0]) for i, x in enumerate(xs)])
    return {
        "name": "BottleStage",
        "children": [turntable, parents, templates, tray, node("TrayTarget", pos=[0, 0, 0.1])],
    }


def main():
    write("anim/Bottle/Body.json", BODY_CONTROLLER)
    write("anim/Bottle/Turntable.json", TURNTABLE_CONTROLLER)
    for row in load_table("Body"):
        write("prefabs/Body/%s.json" % row["Name"], BODIES[row["Name"]])
    for row in load_table("Cap"):
        write("prefabs/Cap/%s.json" % row["Name"], CAPS[row["Name"]])
    perfumes = load_table("Perfume")
    for i, p in enumerate(perfumes):
        write("prefabs/Bottles/%s.json" % p["Sprite"], candidate(p, i))
    slots = min(3, max(len(level["Choose"]) for level in load_table("Level")))
    write("prefabs/Tools/BottleStage.json", stage(perfumes, slots))


if __name__ == "__main__":
    main()
