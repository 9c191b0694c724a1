"""Writes the palette stage (fragrance slots and their labels, the pouring points, the holder of
the scale marks and the dropper), one fragrance bottle per row of the fragrance table, the scale
mark and the water drop, and the dropper's animator controller. Run it with
scripts/make-content, or alone: python3 assets/prefabs/Tools/make_palette.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import (controller, curve, load_table, mesh, node, rect, state, ui,  # noqa: E402
                            write)


GLASS = dict(opacity=0.3, shininess=110, specular=0.95, flags=["glass", "doubleSided"])
GOLD, PLUM, ROSE, WATER = "#F2C14E", "#3B2A3F", "#E86A92", "#BFE6FF"

# ---------------------------------------------------------------- scene geometry (world)
# The mortar's bowl stands at (-1.2, 1.08, 0.4); its liquid runs from y 1.132 (level 0) to
# 1.308 (level 1) and its rim is at 1.308.
MORTAR = (-1.2, 1.08, 0.4)
SLOT_SCALE = 3.0  # a bottle is modelled 5.6 cm tall and stands 17 cm tall in its slot
# The plate of raw materials stands right of the mortar, so the right-hand bottles wait behind
# it, clear of its tipping edge. Back bottles carry their label over the cap, front ones before
# their foot, so no label covers a bottle.
SLOTS = [(-1.64, 1.08, 0.42), (-1.52, 1.08, 0.66),  # left of the mortar
         (-0.84, 1.08, 0.26), (-0.70, 1.08, 0.06)]  # right of it
LABEL_ABOVE = [True, False, False, True]
# A held bottle's base goes to its pouring point + 3 x (0.079, 0.02) on the left and
# + 3 x (-0.061, 0.011) on the right, lying with its neck 12 cm inside the rim over the bowl.
LEFT_POINT = (-1.725, 1.33, 0.45)
RIGHT_POINT = (-0.729, 1.357, 0.45)
# The marks stand on a measuring scale at the bowl's front right. Their holder's frame puts them
# at (1.576, h, -1.957), h running from the scene's StartPos (fill 0: 1.132, where the liquid
# starts) by 0.0176 a tenth (as the liquid rises); the frame stretches that twice as tall and
# stands the scale on the counter, where it reads at a glance.
SCALE_X, SCALE_Z, SCALE_FOOT = -1.08, 0.70, 1.10
SCALE_START, SCALE_TOP, SCALE_STRETCH = 1.132, 1.308, 2.0
MARK_HOLDER = (SCALE_X - 1.576, SCALE_FOOT - SCALE_START * SCALE_STRETCH, SCALE_Z + 1.957)
MARK_AT = (1.576, -1.957)  # a mark's x and z in the holder's frame
TUBE_RADIUS, FILL_RADIUS = 0.02, 0.016
STRAW_AT = (MORTAR[0], 1.45, MORTAR[2])  # drops fall onto the mortar's drop target below
STRAW_SCALE = 1.5

# ---------------------------------------------------------------- fragrance bottles
GLASS_PROFILE = [[0, 0], [0.02, 0], [0.022, 0.004], [0.022, 0.034], [0.017, 0.042],
                 [0.008, 0.046], [0.008, 0.056], [0, 0.056]]
ESSENCE_PROFILE = [[0, 0.003], [0.019, 0.003], [0.0195, 0.033], [0.0145, 0.04], [0, 0.041]]


def shade(hex_color, f):
    c = [int(hex_color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % max(0, min(255, int(v * f))) for v in c)


def fragrance_bottle(fragrance, colour):
    base = colour[:7]
    stream = {"type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": True,
              "startLifetime": [0.3, 0.4], "startSpeed": [0.15, 0.25], "startSize": [0.005, 0.007],
              "startColor": [base, shade(base, 0.85)], "gravityModifier": 1.0,
              "simulationSpace": "World", "emission": {"rateOverTime": 90},
              "shape": {"type": "Cone", "angle": 6, "radius": 0.001},
              "colorOverLifetime": [[0, base + "FF"], [1, base + "99"]]}
    return node(fragrance["PathName"], comps=[
        {"type": "FragranceControl", "Liquid": "Liquid"},
    ], children=[
        node("Glass", comps=[mesh("Lathe", "#EEF7FF", profile=GLASS_PROFILE, segments=24, **GLASS)]),
        node("jingyouping", comps=[
            mesh("Lathe", base, profile=ESSENCE_PROFILE, segments=24, shininess=60, specular=0.5,
                 emission=shade(base, 0.15)),
            {"type": "LiquidVolume", "level": 0.6, "liquidColor1": base,
             "liquidColor2": shade(base, 0.8), "foamColor": shade(base, 1.15),
             "emissionColor": shade(base, 0.3)},
            {"type": "LiquidControl", "liquidType": 0},
        ]),
        node("Collar", pos=[0, 0.047, 0], comps=[
            mesh("Torus", GOLD, radius=0.0085, minor=0.0022, segments=20, rings=6, shininess=90,
                 specular=1.0, emission="#2A1C06")]),
        node("Collider", pos=[0, 0.028, 0], layer="Fragrance", comps=[
            {"type": "BoxCollider", "size": [0.05, 0.06, 0.05], "isTrigger": True}]),
        node("Liquid", active=False, comps=[stream]),
    ])


raw = {m["Id"]: m for m in load_table("RawMaterial")}
for fragrance in load_table("Fragrance"):
    colour = raw[fragrance["RawMatieralID"]]["FoamColor"]
    write("prefabs/FragranceBottles/%s.json" % fragrance["PathName"],
          fragrance_bottle(fragrance, colour))

# ---------------------------------------------------------------- scale mark and water drop
# A tick in front of the bowl with the raw material's icon beside it (a screen picture kept
# over the tick, since scene meshes carry no pictures).
write("prefabs/Game/RawMat.json", node("RawMat", comps=[
    mesh("Box", PLUM, size=[0.07, 0.005, 0.005], shininess=20, specular=0.2,
         flags=["noShadowCast"]),
], children=[
    ui("Icon", rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 0)), comps=[
        {"type": "Canvas", "sortOrder": -6},
        {"type": "WorldLabels", "offset": [0.07, 0, 0]},
    ], children=[
        ui("Image", rect((0, 0), (0, 0), (0, 0), (52, 52)), comps=[
            {"type": "Image", "sprite": "Sprites/Min/Rose", "preserveAspect": True,
             "raycastTarget": False}]),
    ]),
]))

drop = {"type": "ParticleSystem", "duration": 1, "looping": False, "playOnAwake": False,
        "startLifetime": 1.5, "startSpeed": 0, "startSize": [0.022, 0.026],
        "startColor": [WATER, "#A8DCFF"], "gravityModifier": 0.6, "simulationSpace": "World",
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 1}]},
        "shape": {"type": "Point"},
        # Only the mortar's drop target (layer "Water") stops a drop.
        "collision": {"objects": True, "layerMask": 1 << 4, "bounce": 0, "lifetimeLoss": 1,
                      "sendCollisionMessages": True}}
write("prefabs/Game/shuidi.json", node("shuidi", children=[
    node("shuidi (1)", children=[node("Liquid", comps=[drop])]),
]))

# ---------------------------------------------------------------- dropper animation
RAISED = [0, 0.4, 0]
write("anim/Tools/Straw.json", controller("Straw", [
    state("Straw", 0.6, [curve("Body", "localPosition", [(0, RAISED), (0.6, [0, 0, 0])], "OutCubic")]),
    state("StawBack", 0.45, [curve("Body", "localPosition", [(0, [0, 0, 0]), (0.45, RAISED)], "InCubic")]),
]))

# ---------------------------------------------------------------- the stage
TUBE_PROFILE = [[0, 0], [0.0025, 0], [0.009, 0.035], [0.009, 0.17], [0, 0.17]]
WATER_PROFILE = [[0, 0.004], [0.0022, 0.004], [0.0075, 0.034], [0.0075, 0.09], [0, 0.09]]


def label_point(i):
    x, y, z = SLOTS[i]
    return (x, y + 0.25, z) if LABEL_ABOVE[i] else (x, y - 0.01, z + 0.12)


def label(i):
    # Two short lines fit the longest names ("Juniper Essence") under a bottle.
    return ui("Label_%d" % i, rect((0, 0), (0, 0), (0, 0), (256, 100)), active=False, comps=[
        {"type": "Image", "sprite": "Sprites/UI/PillCream", "imageType": "Sliced",
         "raycastTarget": False},
    ], children=[
        ui("Image", rect((0, 0.5), (0, 0.5), (40, 0), (56, 56)), comps=[
            {"type": "Image", "preserveAspect": True, "raycastTarget": False}]),
        ui("Text", rect((0, 0), (1, 1), (32, 0), (-80, -8)), comps=[
            {"type": "Text", "text": "", "fontSize": 32, "color": PLUM, "alignment": "MiddleCenter",
             "bold": True, "wrap": True, "lineSpacing": 0.9, "raycastTarget": False}]),
    ])


stage = node("PaletteStage", children=[
    node("FragranceBottles", children=[
        *[node("Pos_%d" % i, pos=p, scale=[SLOT_SCALE] * 3) for i, p in enumerate(SLOTS)],
        ui("Canvas", rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 0)), comps=[
            {"type": "Canvas", "sortOrder": -6},
            {"type": "WorldLabels", "anchors": "LabelPoints", "owners": "FragranceBottles"},
        ], children=[label(i) for i in range(len(SLOTS))]),
    ]),
    node("LabelPoints", children=[node("Label_%d" % i, pos=label_point(i)) for i in range(len(SLOTS))]),
    node("LeftPoint", pos=LEFT_POINT),
    node("RightPoint", pos=RIGHT_POINT),
    node("RawMaterialPoss", pos=MARK_HOLDER, scale=[1, SCALE_STRETCH, 1]),
    # The scale itself, in the marks' frame: a glass tube on a foot, filled as the bowl fills.
    node("Scale", pos=MARK_HOLDER, scale=[1, SCALE_STRETCH, 1],
         comps=[{"type": "ScaleGauge", "fill": "Scale/Body/Fill", "body": "Scale/Body"}], children=[
        node("Body", active=False, children=[
            node("Foot", pos=[MARK_AT[0], SCALE_START - 0.004, MARK_AT[1]], comps=[
                mesh("Cylinder", GOLD, radius=0.026, height=0.008, segments=18, shininess=90,
                     specular=1.0, emission="#2A1C06")]),
            node("Tube", pos=[MARK_AT[0], 0, MARK_AT[1]], comps=[
                mesh("Lathe", "#EEF7FF", profile=[[0, SCALE_START], [TUBE_RADIUS, SCALE_START],
                                                  [TUBE_RADIUS, SCALE_TOP + 0.006], [0, SCALE_TOP + 0.006]],
                     segments=18, **GLASS)]),
            node("Fill", pos=[MARK_AT[0], SCALE_START, MARK_AT[1]], comps=[
                mesh("Cylinder", ROSE, radius=FILL_RADIUS, height=1.0, segments=14, shininess=40,
                     specular=0.4, flags=["noShadowCast"])]),
        ]),
    ]),
    node("Straw", pos=STRAW_AT, scale=[STRAW_SCALE] * 3, active=False, comps=[
        {"type": "Animator", "controller": "Tools/Straw"},
        {"type": "StrawControl", "WarterParents": "Straw/Body/Tip"},
    ], children=[
        node("Body", pos=RAISED, children=[
            node("Tube", comps=[mesh("Lathe", "#EEF7FF", profile=TUBE_PROFILE, segments=18, **GLASS)]),
            node("Water", comps=[mesh("Lathe", WATER, profile=WATER_PROFILE, segments=18,
                                      opacity=0.75, shininess=80, specular=0.6,
                                      flags=["noShadowCast"])]),
            node("Bulb", pos=[0, 0.2, 0], comps=[
                mesh("Capsule", ROSE, radius=0.018, height=0.07, segments=18, shininess=40,
                     specular=0.35)]),
            node("Collar", pos=[0, 0.166, 0], comps=[
                mesh("Torus", GOLD, radius=0.0105, minor=0.003, segments=18, rings=6,
                     shininess=90, specular=1.0, emission="#2A1C06")]),
            node("Tip", pos=[0, -0.004, 0]),
        ]),
    ]),
])
write("prefabs/Tools/PaletteStage.json", stage)
