"""Writes the hammer and the grinding stage templates, their animator controllers and the
hit effects of every raw material. Run it with scripts/make-content, or alone:
python3 assets/prefabs/Tools/make_tools.py"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import controller, curve, mesh, node, state, write  # noqa: E402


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
            node("Handle", pos=[0, 0, -0.14], rot=[90, 0, 0],
                 comps=[mesh("Cylinder", WOOD, radius=0.017, height=0.3, segments=14, specular=0.1)]),
            node("Grip", pos=[0, 0, 0.0], rot=[90, 0, 0],
                 comps=[mesh("Capsule", WOOD_DARK, radius=0.021, height=0.1, segments=14, specular=0.1)]),
            node("Head", pos=[0, 0, -GRIP], comps=[
                {"type": "SphereCollider", "radius": 0.065, "isTrigger": True},
            ], children=[
                node("Mesh", rot=[0, 0, 90], comps=[
                    mesh("Capsule", METAL, radius=0.042, height=0.17, segments=18, shininess=64,
                         specular=0.7)]),
                node("Band", rot=[0, 0, 90], comps=[
                    mesh("Cylinder", WOOD_DARK, radius=0.045, height=0.03, segments=18)]),
            ]),
        ]),
    ]),
])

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
CERAMIC, CERAMIC_BAND = "#FFF6EE", "#B79CE0"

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
        node("Pestle", comps=[
            mesh("Lathe", CERAMIC, profile=PESTLE, segments=22, shininess=60, specular=0.55)]),
        node("Band", pos=[0, 4.4, 0], comps=[
            mesh("Torus", CERAMIC_BAND, radius=0.78, minor=0.12, segments=24, rings=6)]),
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
    for name, (dust, chips, size, hard) in EFFECTS.items():
        write("prefabs/Fx/%s.json" % name, effect(name, dust, chips, size, hard))


if __name__ == "__main__":
    main()
