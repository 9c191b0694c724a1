"""Writes the hammer and the grinding stage templates, their animator controllers and the
hit effects of every raw material. Run it with scripts/make-content, or alone:
python3 assets/prefabs/Tools/make_tools.py"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import (controller, curve, lathe, mesh, node, skin_part, state,  # noqa: E402
                            write, write_skin_kind)


# ---------------------------------------------------------------- hammer
# The rig's origin is the striking spot over the plate's centre. The hammer rests beside the
# plate with its grip on a little stand; "MoveIn" brings it over the plate; "Pivot" is the grip,
# the head swings about it.
REST = [0.36, 0.05, -0.12]
RAISED, STRUCK = 32, -9          # pivot pitch in degrees: head up, head on the plate
GRIP = 0.3                       # from the pivot to the head's centre

hammer_move = controller("Rest", [
    state("Rest", 0.1, [
        curve("", "localPosition", [(0, REST)]),
        curve("Pivot", "localEulerAngles", [(0, [RAISED, 0, 0])]),
    ]),
    state("MoveIn", 0.65, [
        curve("", "localPosition", [(0, REST), (0.3, [0.2, 0.16, -0.07]), (0.65, [0, 0, 0])]),
        curve("Pivot", "localEulerAngles",
              [(0, [RAISED, 0, 0]), (0.3, [RAISED + 14, 0, 0]), (0.65, [RAISED, 0, 0])]),
    ], events=[(0.65, "CanKnock")]),
])

hammer_knock = controller("Empty", [
    state("Empty", 0.2, [
        curve("Pivot", "localEulerAngles", [(0, [STRUCK + 10, 0, 0]), (0.2, [RAISED, 0, 0])], "OutQuad"),
    ]),
    state("Knock", 0.42, [
        curve("Pivot", "localEulerAngles",
              [(0, [RAISED, 0, 0]), (0.13, [STRUCK, 0, 0]), (0.2, [STRUCK + 4, 0, 0]), (0.42, [RAISED, 0, 0])],
              "InOutQuad"),
        curve("Pivot/Head", "localScale",
              [(0.12, [1, 1, 1]), (0.15, [1.08, 0.9, 1.08]), (0.22, [1, 1, 1])], "OutQuad"),
    ], loop=True, events=[(0.13, "KnockSound")]),
])

WOOD, WOOD_DARK, METAL = "#C8956A", "#8C5A3C", "#9AA4AE"
STRIKE_HEIGHT = 0.08  # of the rig's origin above the counter top
STAND = STRIKE_HEIGHT + REST[1] - 0.021  # up to the resting grip
hammer = node("HammerRig", children=[
    # The stand the grip rests on, standing on the counter.
    node("Stand", pos=[REST[0], -STRIKE_HEIGHT + STAND / 2, REST[2] + GRIP],
         comps=[mesh("RoundedBox", WOOD_DARK, size=[0.07, STAND, 0.06], radius=0.012, segments=3,
                     specular=0.1)]),
    node("Hammer", pos=REST, comps=[
        {"type": "Animator", "controller": "Tools/HammerMove"},
        {"type": "Hammer", "animMove": "Tools/HammerMove", "animKnock": "Tools/HammerKnock",
         "collider": "Hammer/Pivot/Head", "hammerHorSpeed": 0.002, "hammerVerSpeed": -0.001},
    ], children=[
        node("Pivot", pos=[0, 0, GRIP], rot=[RAISED, 0, 0], children=[
            node("Head", pos=[0, 0, -GRIP], comps=[
                {"type": "SphereCollider", "radius": 0.065, "isTrigger": True},
            ], children=[
                # The worn skin's model: the head at the origin, the handle up to the grip.
                node("Look", children=[{"template": "Prefabs/Skins/Hammer_Mallet"}]),
            ]),
        ]),
    ]),
])


# ---------------------------------------------------------------- hammer skins
# In the head's space: the head at the origin, the handle along +Z up to the grip at GRIP.
def hammer_handle(look):
    return [
        skin_part("Handle", "Cylinder", "handle", look["handle"], [0, 0, GRIP / 2 + 0.01],
                  rot=[90, 0, 0], radius=0.017, height=GRIP, segments=14),
        skin_part("Grip", "Capsule", "grip", look["grip"], [0, 0, GRIP], rot=[90, 0, 0],
                  radius=0.021, height=0.1, segments=14),
    ]


def hammer_mallet(look):
    return node("Hammer_Mallet", children=hammer_handle(look) + [
        skin_part("Head", "Cylinder", "body", look["body"], rot=[0, 0, 90], radius=0.05,
                  height=0.17, segments=20),
        skin_part("BandLeft", "Torus", "accent", look["accent"], [-0.062, 0, 0], rot=[0, 0, 90],
                  radius=0.051, minor=0.009, segments=20, rings=6),
        skin_part("BandRight", "Torus", "accent", look["accent"], [0.062, 0, 0], rot=[0, 0, 90],
                  radius=0.051, minor=0.009, segments=20, rings=6),
    ])


def hammer_round(look):
    """A candy ball on a stick, wound with stripes."""
    stripes = [skin_part("Stripe%d" % (k + 1), "Torus", "accent", look["accent"],
                         rot=[tilt, turn, 0], radius=0.063, minor=0.01, segments=24, rings=6)
               for k, (tilt, turn) in enumerate(((30, 0), (30, 120), (30, 240)))]
    return node("Hammer_Round", children=hammer_handle(look) + [
        skin_part("Head", "Sphere", "body", look["body"], radius=0.065, segments=20, rings=12),
    ] + stripes)


def hammer_star(look):
    """A five-pointed crystal: two pentagonal slabs turned against each other."""
    return node("Hammer_Star", children=hammer_handle(look) + [
        skin_part("Star", "Cylinder", "body", look["body"], rot=[0, 0, 90], radius=0.085,
                  height=0.06, segments=5),
        skin_part("Star2", "Cylinder", "body", look["body"], rot=[36, 0, 90], radius=0.085,
                  height=0.06, segments=5),
        skin_part("Core", "Sphere", "accent", look["accent"], radius=0.04, segments=12, rings=8),
    ])


def metal(colour, emission="#000000"):
    return dict(color=colour, shininess=90, specular=0.9, emission=emission)


HAMMER_LOOKS = {
    "Hammer_Oak": dict(body=dict(color=WOOD, specular=0.1), accent=dict(color=WOOD_DARK),
                       handle=dict(color="#D8AC84", specular=0.1), grip=dict(color=WOOD_DARK)),
    "Hammer_Copper": dict(body=metal("#E07B4A", "#2A0E04"), accent=metal("#A65A36"),
                          handle=dict(color=WOOD_DARK, specular=0.1),
                          grip=dict(color="#3B2A3F", specular=0.2)),
    "Hammer_Candy": dict(body=dict(color="#FF8FB1", shininess=60, specular=0.5),
                         accent=dict(color="#FFFFFF", shininess=60, specular=0.5),
                         handle=dict(color="#FFF6EE", specular=0.3),
                         grip=dict(color="#E86A92", specular=0.3)),
    "Hammer_Crystal": dict(body=dict(color="#CDE8FA", opacity=0.85, shininess=120, specular=1.0,
                                     emission="#1C3850", flags=["glass"]),
                           accent=dict(color="#B79CE0", emission="#4A3470", shininess=90,
                                       specular=0.9),
                           handle=metal("#DDE2EA"), grip=dict(color="#B79CE0", specular=0.4)),
}

# ---------------------------------------------------------------- grinding stage
# World placement: the root sits on the counter top where the mortar stands. The mortar's
# own scale makes its local heights those the tunables speak of (the drop target from
# -1.36 to -0.15 below the rim, the liquid from its bottom to the rim).
MORTAR_Y, MORTAR_SCALE = 0.22, 0.08


def to_local(points):
    return [[x / MORTAR_SCALE, (y - MORTAR_Y) / MORTAR_SCALE] for x, y in points]


# (radius, height above the counter) of the bowl: outside up, over the rim, inside down.
BOWL = to_local([(0, 0), (0.19, 0), (0.255, 0.04), (0.3, 0.12), (0.315, 0.2), (0.3, 0.225),
                 (0.268, 0.228), (0.252, 0.2), (0.232, 0.13), (0.19, 0.08), (0.12, 0.055),
                 (0, 0.05)])
LIQUID = to_local([(0, 0.052), (0.12, 0.057), (0.188, 0.082), (0.23, 0.132), (0.249, 0.2),
                   (0.255, 0.228), (0, 0.228)])
STONE = "#A79C93"

def shell():
    """The bowl's colliders: a floor slab and a ring of wall slabs leaning out with the bowl,
    thick and convex, so small pieces neither slip through nor cost a triangle mesh."""
    # The floor reaches well below the counter top, so a piece pressed into it is pushed up.
    parts = [node("Floor", pos=[0, (-0.02 - MORTAR_Y) / MORTAR_SCALE, 0], comps=[
        {"type": "MeshCollider", "mesh": {"shape": "Cylinder", "radius": 0.2 / MORTAR_SCALE,
                                          "height": 0.15 / MORTAR_SCALE, "segments": 16}}])]
    lean, thick, count = 33.0, 0.04, 16
    mid_r, mid_y = 0.205, 0.145
    for k in range(count):
        a = 360.0 * k / count
        d = (math.sin(math.radians(a)), math.cos(math.radians(a)))
        nr, ny = math.cos(math.radians(lean)), -math.sin(math.radians(lean))
        cr, cy = mid_r + nr * thick / 2, mid_y + ny * thick / 2
        parts.append(node("Wall_%d" % (k + 1),
                          pos=[d[0] * cr / MORTAR_SCALE, (cy - MORTAR_Y) / MORTAR_SCALE,
                               d[1] * cr / MORTAR_SCALE],
                          rot=[lean, a, 0], comps=[
                              {"type": "BoxCollider",
                               "size": [0.095 / MORTAR_SCALE, 0.26 / MORTAR_SCALE,
                                        thick / MORTAR_SCALE]}]))
    return parts


mortar_anim = controller("Ideal", [
    state("Ideal", 0.1, [
        curve("", "localPosition", [(0, [0, MORTAR_Y, 0])]),
        curve("", "localEulerAngles", [(0, [0, 0, 0])]),
    ]),
    state("importliquid", 1.3, [
        curve("", "localPosition", [(0, [0, MORTAR_Y, 0]), (0.6, [0.12, MORTAR_Y + 0.2, 0]),
                                    (1.3, [0.22, MORTAR_Y + 0.26, 0])]),
        curve("", "localEulerAngles", [(0, [0, 0, 0]), (0.6, [0, 0, -20]), (1.3, [0, 0, -62])]),
    ]),
    state("Back", 0.9, [
        curve("", "localPosition", [(0, [0.22, MORTAR_Y + 0.26, 0]), (0.9, [0, MORTAR_Y, 0])]),
        curve("", "localEulerAngles", [(0, [0, 0, -62]), (0.9, [0, 0, 0])]),
    ]),
])

# The rod's own scale makes the capsule radii the rod works with (1.35 at rest) a pestle's.
ROD_SCALE, ROD_HEIGHT = 0.04, 1.425 - 1.08
PESTLE = [(0, -6.6), (0.8, -6.45), (1.25, -5.9), (1.3, -5.0), (1.0, -3.6), (0.78, -1.5),
          (0.74, 4.8), (0.95, 6.0), (1.05, 6.9), (0.8, 7.5), (0, 7.65)]

stage = node("GrindStage", children=[
    node("Mortar", pos=[0, MORTAR_Y, 0], scale=[MORTAR_SCALE] * 3, comps=[
        {"type": "Animator", "controller": mortar_anim},
        mesh("Lathe", STONE, profile=BOWL, segments=28, shininess=18, specular=0.15),
    ], children=[
        node("Shell", children=shell()),
        node("Kedu", active=False, children=[
            node("Best", pos=[0, -1.2, 0], comps=[
                mesh("Torus", "#7FD1B9", radius=2.92, minor=0.07, segments=40, rings=6,
                     emission="#2F6B5A", flags=["noShadowCast"])]),
            node("Over", pos=[0, -0.86, 0], comps=[
                mesh("Torus", "#E86A92", radius=3.06, minor=0.07, segments=40, rings=6,
                     emission="#6B2F42", flags=["noShadowCast"])]),
        ]),
        node("WterDropCollider", pos=[0, -1.36, 0], active=False, layer="Water", comps=[
            {"type": "SphereCollider", "radius": 1.3, "isTrigger": True},
            {"type": "ColliderHit", "colliderType": 2},
        ]),
        node("Liquid", comps=[
            mesh("Lathe", "#F3D9C8", profile=LIQUID, segments=28, shininess=40, specular=0.35,
                 flags=["noShadowCast"]),
            {"type": "LiquidVolume", "level": 0.0, "liquidColor1": "#FFE3D3",
             "liquidColor2": "#F6C2B0", "foamColor": "#FFF6EE", "emissionColor": "#000000",
             "liquidRaySteps": 10, "foamRaySteps": 7},
            {"type": "LiquidControl", "liquidType": 1},
        ]),
        node("YMCover", pos=[0, (0.118 - MORTAR_Y) / MORTAR_SCALE, 0], comps=[
            {"type": "BoxCollider", "size": [5.9, 0.236 / MORTAR_SCALE, 5.9], "isTrigger": True},
            {"type": "ColliderHit", "colliderType": 1},
        ]),
    ]),
    node("GrindingRod", pos=[0, ROD_HEIGHT, 0], scale=[ROD_SCALE] * 3, active=False, comps=[
        {"type": "Rigidbody", "mass": 1.2, "drag": 7, "useGravity": False,
         "constraints": ["FreezeRotation"]},
        {"type": "CapsuleCollider", "radius": 1.35, "height": 14.4, "center": [0, 0.6, 0]},
        {"type": "GrindingRodControl", "dragZ": -1},
    ], children=[
        node("Bottom", pos=[0, -6.6, 0]),
        node("YanmoCollider", pos=[0, -5.75, 0], scale=[2.5] * 3, active=False, comps=[
            {"type": "CapsuleCollider", "radius": 0.0, "height": 0.0},
            {"type": "ColliderHit", "colliderType": 0},
        ]),
        # The worn skin's model, in the rod's own scale.
        node("Look", children=[{"template": "Prefabs/Skins/Rod_Pestle"}]),
    ]),
])


# ---------------------------------------------------------------- rod skins
def rod_pestle(look):
    return node("Rod_Pestle", children=[
        skin_part("Pestle", "Lathe", "body", look["body"], **lathe(PESTLE, 22)),
        skin_part("Band", "Torus", "accent", look["accent"], [0, 4.4, 0], radius=0.78, minor=0.12,
                  segments=24, rings=6),
    ])


SLIM = [(r * 0.72, y) for r, y in PESTLE]


def rod_slim(look):
    """A slender wand with two fine rings and a knob."""
    return node("Rod_Slim", children=[
        skin_part("Pestle", "Lathe", "body", look["body"], **lathe(SLIM, 22)),
        skin_part("RingLow", "Torus", "accent", look["accent"], [0, 3.6, 0], radius=0.56,
                  minor=0.08, segments=24, rings=6),
        skin_part("RingHigh", "Torus", "accent", look["accent"], [0, 5.0, 0], radius=0.6,
                  minor=0.08, segments=24, rings=6),
        skin_part("Knob", "Sphere", "trim", look.get("trim", look["body"]), [0, 7.8, 0], radius=0.7, segments=14,
                  rings=8),
    ])


def rod_swirl(look):
    """The pestle wound with coloured rings from the grip to the head."""
    slots = ["accent", "trim", "glow"]
    rings = [skin_part("Swirl%d" % (k + 1), "Torus", slots[k % 3], look.get(slots[k % 3], look["body"]),
                       [0, y, 0], rot=[16, 40 * k, 0], radius=r, minor=0.3, segments=24, rings=6)
             for k, (y, r) in enumerate(((-5.2, 1.2), (-3.7, 1.18), (-2.2, 0.98), (-0.7, 0.84),
                                         (0.8, 0.8), (2.3, 0.8), (3.8, 0.8), (5.3, 0.88)))]
    return node("Rod_Swirl", children=[
        skin_part("Pestle", "Lathe", "body", look["body"], **lathe(PESTLE, 22))] + rings)


ROD_LOOKS = {
    "Rod_Granite": dict(body=dict(color="#A9A2A6", shininess=18, specular=0.15),
                        accent=dict(color="#6F676C", specular=0.1)),
    "Rod_Bamboo": dict(body=dict(color="#9CCB6B", shininess=30, specular=0.2),
                       accent=dict(color="#5E8F3A", specular=0.1)),
    "Rod_Silver": dict(body=metal("#DDE2EA"), accent=metal("#A9B2C0"),
                       trim=metal("#F2C14E", "#2A1C06")),
    "Rod_Rainbow": dict(body=dict(color="#FFF6EE", shininess=60, specular=0.5),
                        accent=dict(color="#E86A92", specular=0.4),
                        trim=dict(color="#F2C14E", specular=0.5),
                        glow=dict(color="#7FD1B9", specular=0.4)),
}


# ---------------------------------------------------------------- skin stage
# The skin screen's little studio, away from the shop: three pedestals with the display
# models and the skin camera that moves between them. The scene switches it on only while
# the skin screen is open.
PEDESTAL_TOP = 0.7
STAGE_AT = {"Plate": -0.8, "Hammer": 0.0, "Rod": 0.8}
STUDIO_FLOOR = "#FFF6EE"


def pedestal(name, x):
    return node(name, pos=[x, 0, 0], children=[
        node("Column", pos=[0, PEDESTAL_TOP / 2, 0], comps=[
            mesh("Cylinder", dict(color="#F6E3D8", specular=0.1), radius=0.26,
                 height=PEDESTAL_TOP, segments=28)]),
        node("Cap", pos=[0, PEDESTAL_TOP - 0.01, 0], comps=[
            mesh("Cylinder", dict(color="#F2C14E", shininess=80, specular=0.8), radius=0.29,
                 height=0.03, segments=28)]),
    ])


skin_stage = node("SkinStage", active=False, children=[
    node("SkinCam", pos=[-0.8, 2.13, 2.9], rot=[-15.37, 0, 0], comps=[
        {"type": "Camera", "fieldOfView": 35, "nearClipPlane": 0.05, "farClipPlane": 12,
         "depth": 1},
        {"type": "CameraControl", "cameraType": 1, "poses": "scene/camera_rig.json"}]),
    node("Studio", children=[
        node("Floor", pos=[0, -0.01, 0], comps=[
            mesh("Cylinder", dict(color=STUDIO_FLOOR, specular=0.05), radius=2.4, height=0.02,
                 segments=40, flags=["noShadowCast"])]),
        node("Backdrop", pos=[0, 1.5, -1.2], comps=[
            mesh("Box", dict(color="#EBDDF3", specular=0.0), size=[5, 3, 0.1],
                 flags=["noShadowCast"])]),
    ] + [pedestal(name + "Pedestal", x) for name, x in STAGE_AT.items()]),
    # The plate leans towards the camera so its well shows.
    node("Plate", pos=[STAGE_AT["Plate"], PEDESTAL_TOP + 0.02, 0], rot=[18, 0, 0], scale=[1.3] * 3,
         children=[node("Look", children=[{"template": "Prefabs/Skins/Plate_Round"}])]),
    # The hammer stands on its grip, head up, turned a little towards the camera.
    node("Hammer", pos=[STAGE_AT["Hammer"], PEDESTAL_TOP + 1.3 * (GRIP + 0.06), 0],
         rot=[90, 0, -25], scale=[1.3] * 3,
         children=[node("Look", children=[{"template": "Prefabs/Skins/Hammer_Mallet"}])]),
    # The rod drops into a little mortar from its holder above it.
    # The bowl's foot on the pedestal: its profile starts MORTAR_Y below its origin.
    node("Mortar", pos=[STAGE_AT["Rod"], PEDESTAL_TOP + MORTAR_Y / MORTAR_SCALE * 0.05, 0],
         scale=[0.05] * 3, comps=[
        mesh("Lathe", STONE, profile=BOWL, segments=28, shininess=18, specular=0.15)], children=[
        node("Bottom", pos=[0, LIQUID[0][1] - 0.25, 0],
             comps=[{"type": "BoxCollider", "size": [5, 0.5, 5]}])]),
    node("RodDrop", pos=[STAGE_AT["Rod"], PEDESTAL_TOP + 0.6, 0], children=[
        node("Body", scale=[ROD_SCALE] * 3, comps=[
            {"type": "Rigidbody", "mass": 1.0, "drag": 0.5, "useGravity": True,
             "constraints": ["FreezeRotation"]},
            {"type": "CapsuleCollider", "radius": 1.35, "height": 14.4, "center": [0, 0.6, 0]},
        ], children=[node("Look", children=[{"template": "Prefabs/Skins/Rod_Pestle"}])]),
    ]),
])


# ---------------------------------------------------------------- hit effects
# Every raw material's BrokenEffect: a puff of dust and a spray of chips in its colours.
EFFECTS = {
    "PetalBurst":   (["#F7C6D3", "#FFFFFF"], ["#F06A8C", "#A78BDB"], 0.06, 0.0),
    "JuiceSplash":  (["#FFF3A8", "#FFFFFF"], ["#F7E04A", "#FFB38A"], 0.05, 0.0),
    "BeanDust":     (["#B08C6E", "#D9C3AE"], ["#6B4226", "#3E2514"], 0.035, 1.0),
    "CrystalSpark": (["#FFFFFF", "#E8E4FF"], ["#D9D4F5", "#B79CE0"], 0.035, 1.0),
    "LeafBurst":    (["#CDEFD9", "#FFFFFF"], ["#6CD4A1", "#3E9B6E"], 0.055, 0.0),
    "WoodChips":    (["#D9BFA3", "#F1E2D0"], ["#A0683C", "#C8956A"], 0.04, 1.0),
    "ResinShards":  (["#F8D9A8", "#FFF1D6"], ["#E89A2E", "#C9922B"], 0.035, 1.0),
    "SpiceDust":    (["#C98A7C", "#E8C6B8"], ["#8B3A2B", "#5A2218"], 0.03, 1.0),
    "BerrySplash":  (["#C9D0F2", "#FFFFFF"], ["#4B5FA6", "#7B4BA6"], 0.05, 0.0),
}


def effect(name, dust, chips, chipSize, hard):
    def ps(**kw):
        p = {"type": "ParticleSystem", "duration": 0.6, "looping": False,
             "simulationSpace": "World"}
        p.update(kw)
        return p
    return node(name, comps=[ps(
        startLifetime=[0.5, 0.9], startSpeed=[0.15, 0.45], startSize=[0.04, 0.09],
        startColor=dust, gravityModifier=-0.02, drag=2.0,
        emission={"rateOverTime": 0, "bursts": [{"time": 0, "count": 18}]},
        shape={"type": "Sphere", "radius": 0.03},
        colorOverLifetime=[[0, dust[0] + "C0"], [1, dust[0] + "00"]],
        sizeOverLifetime=[[0, 0.6], [1, 1.4]])],
        children=[node("Chips", comps=[ps(
            startLifetime=[0.45, 0.8], startSpeed=[0.5, 1.1] if hard else [0.35, 0.8],
            startSize=[chipSize * 0.6, chipSize], startRotation=[0, 360],
            startColor=chips, gravityModifier=1.0 if hard else 0.5,
            emission={"rateOverTime": 0, "bursts": [{"time": 0, "count": 12 if hard else 9}]},
            shape={"type": "Cone", "angle": 55, "radius": 0.02, "direction": [0, 1, 0]},
            collision={"planes": [{"point": [0, 0, 0], "normal": [0, 1, 0]}], "bounce": 0.3,
                       "dampen": 0.4},
            colorOverLifetime=[[0, chips[0] + "FF"], [0.7, chips[0] + "FF"], [1, chips[0] + "00"]])])])


def main():
    write("anim/Tools/HammerMove.json", hammer_move)
    write("anim/Tools/HammerKnock.json", hammer_knock)
    write("prefabs/Tools/Hammer.json", hammer)
    write("prefabs/Tools/GrindStage.json", stage)
    write("prefabs/Skins/SkinStage.json", skin_stage)
    oak, granite = HAMMER_LOOKS["Hammer_Oak"], ROD_LOOKS["Rod_Granite"]
    write_skin_kind("Hammer", {"Hammer_Mallet": hammer_mallet(oak), "Hammer_Round": hammer_round(oak),
                               "Hammer_Star": hammer_star(oak)}, HAMMER_LOOKS, 1)
    write_skin_kind("Rod", {"Rod_Pestle": rod_pestle(granite), "Rod_Slim": rod_slim(granite),
                            "Rod_Swirl": rod_swirl(granite)}, ROD_LOOKS, 2)
    for name, (dust, chips, size, hard) in EFFECTS.items():
        write("prefabs/Fx/%s.json" % name, effect(name, dust, chips, size, hard))


if __name__ == "__main__":
    main()
