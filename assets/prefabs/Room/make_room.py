"""Writes the shop's upgradable room parts, one template per level of each store line:
the reception desk (Room/Desk1..), the furniture of the back wall (Room/Furniture1..) and
the decoration (Room/Decor1..). Each level is a whole set that replaces the one before and
is visibly richer. Every child of a level's root is one piece whose first child is its
sparkle, shown for a moment when the level is bought. Run it with scripts/make-content, or
alone: python3 assets/prefabs/Room/make_room.py"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import lathe, load_table, mesh, node, part, write  # noqa: E402

# ---------------------------------------------------------------- looks
WOOD_LIGHT = dict(color="#C8956A", specular=0.05)
WOOD_PALE = dict(color="#DDB48C", specular=0.05)
WOOD_DARK = dict(color="#8C5A3C", specular=0.08)
WOOD_RICH = dict(color="#6E4430", shininess=40, specular=0.25)
CREAM = dict(color="#FFF6EE", specular=0.1)
MARBLE = dict(color="#F4F1EC", shininess=48, specular=0.4)
VEIN = dict(color="#D9D2CC", flags=["noShadowCast"])
GOLD = dict(color="#F2C14E", shininess=90, specular=0.9, emission="#2A1C06")
GOLD_RIM = dict(color="#C9922B", shininess=80, specular=0.8)
BLUSH = dict(color="#F6E3D8", specular=0.05)
GLASS = dict(color="#EEF7FF", opacity=0.25, shininess=110, specular=0.95,
             flags=["glass", "doubleSided", "noShadowCast"])
SHADE = dict(color="#FFF1DC", emission="#B8925A", flags=["doubleSided"])
BULB = dict(color="#FFE9B8", emission="#FFD98A", flags=["unlit", "noShadowCast"])
POT = dict(color="#FFB38A", specular=0.1)
POT_ROSE = dict(color="#E86A92", specular=0.15)
LEAF = dict(color="#7FD1B9", specular=0.05)
LEAF_DARK = dict(color="#5CC98A", specular=0.05)
BOTTLE_COLOURS = ["#E86A92", "#B79CE0", "#7FD1B9", "#FFB38A", "#F2C14E", "#F7A1B8", "#9AD0F0"]
BOTTLE_PROFILE = [(0, 0), (0.09, 0), (0.1, 0.02), (0.1, 0.16), (0.06, 0.22), (0.035, 0.24),
                  (0.035, 0.3), (0, 0.3)]


def bottle_look(colour, glow):
    return dict(color=colour, emission=colour if glow else "#000000", opacity=0.85,
                shininess=64, specular=0.6, flags=["glass"])


# ---------------------------------------------------------------- pieces and sparkles
def sparkle(size, centre, count=18):
    """A short gold and white glitter over a piece, hidden until the piece is bought."""
    return node("Sparkle", pos=centre, active=False, comps=[{
        "type": "ParticleSystem", "duration": 2.0, "looping": True,
        "startLifetime": [0.5, 1.0], "startSpeed": [0.05, 0.25], "startSize": [0.08, 0.16],
        "startRotation": [0, 360], "startColor": ["#FFE08A", "#FFFFFF"],
        "gravityModifier": -0.02,
        "emission": {"rateOverTime": count, "bursts": [{"time": 0, "count": count}]},
        "shape": {"type": "Box", "size": list(size)},
        "colorOverLifetime": [[0, "#FFE08A00"], [0.2, "#FFE08AFF"], [1, "#FFFFFF00"]],
        "sizeOverLifetime": [[0, 0.4], [0.3, 1.0], [1, 0.2]],
        "renderer": {"additive": True, "sprite": "Sprites/Fx/Sparkle"}}])


def piece(name, parts, size, centre):
    """One piece of a level: its sparkle first, then its parts."""
    return node(name, children=[sparkle(size, centre)] + parts)


def box(name, look, pos, size, rot=None, radius=None):
    if radius:
        return part(name, "RoundedBox", look, pos, rot=rot, size=size, radius=radius, segments=2)
    return part(name, "Box", look, pos, rot=rot, size=size)


def bottle(name, x, colour, glow=False, scale=1.3, y=0.04):
    return part(name, "Lathe", bottle_look(colour, glow), [x, y, 0], scale=[scale] * 3,
                **lathe(BOTTLE_PROFILE, 14))


# ---------------------------------------------------------------- the reception desk
# Local to the counter's place: the body stands on the floor, the top surface is at 1.08
# (the tools stand there), the front panel faces the player at z 0.45; the drawer slides out
# of the front above 0.83, so nothing is put in front of it.
TOP = [0, 1.04, 0]
TOP_SIZE = [4.6, 0.08, 1.05]
BODY = [0, 0.5, 0]
BODY_SIZE = [4.4, 1.0, 0.9]
COUNTER_FX = ([4.4, 1.0, 0.9], [0, 0.6, 0.1])
TOP_FX = ([4.4, 0.15, 0.9], [0, 1.12, 0])


def marble_top(veins):
    parts = [box("Top", MARBLE, TOP, TOP_SIZE, radius=0.03)]
    for k, (x, z, turn, length) in enumerate(veins):
        parts.append(box("Vein%d" % (k + 1), VEIN, [x, 1.081, z], [length, 0.002, 0.02],
                         rot=[0, turn, 0]))
    return parts


def carved_front(body, frame, field, plinth, pilaster):
    """A body with a plinth, three raised panels and pilasters between them."""
    parts = [box("Body", body, BODY, BODY_SIZE, radius=0.05),
             box("Plinth", plinth, [0, 0.06, 0.01], [4.5, 0.12, 0.94], radius=0.02)]
    for k, x in enumerate((-1.45, 0, 1.45)):
        parts.append(box("Panel%d" % (k + 1), frame, [x, 0.45, 0.455], [1.25, 0.56, 0.03],
                         radius=0.015))
        parts.append(box("Field%d" % (k + 1), field, [x, 0.45, 0.47], [1.05, 0.42, 0.03],
                         radius=0.02))
    for k, x in enumerate((-2.18, -0.725, 0.725, 2.18)):
        parts.append(box("Pilaster%d" % (k + 1), pilaster, [x, 0.43, 0.46], [0.1, 0.66, 0.05],
                         radius=0.02))
    return parts


def lamp(name, x, z, metal, shade_look):
    return node(name, pos=[x, 1.08, z], children=[
        part("Base", "Cylinder", metal, [0, 0.02, 0], radius=0.08, height=0.04, segments=16),
        part("Stem", "Cylinder", metal, [0, 0.2, 0], radius=0.012, height=0.34, segments=8),
        part("Shade", "Lathe", shade_look, [0, 0.34, 0],
             **lathe([(0.17, 0), (0.15, 0.04), (0.09, 0.2), (0.0, 0.2)], 18)),
        part("Bulb", "Sphere", BULB, [0, 0.37, 0], radius=0.045, segments=10, rings=6),
    ])


LAMPS_FX = ([4.3, 0.6, 0.4], [0, 1.35, -0.2])


def desks():
    plain = [
        piece("Counter", [box("Body", WOOD_PALE, BODY, BODY_SIZE, radius=0.04)], *COUNTER_FX),
        piece("Top", [box("Top", CREAM, TOP, TOP_SIZE, radius=0.02)], *TOP_FX),
    ]
    panelled = [
        piece("Counter", [box("Body", WOOD_LIGHT, BODY, BODY_SIZE, radius=0.05),
                          box("Panel", WOOD_DARK, [0, 0.48, 0.46], [4.0, 0.7, 0.04],
                              radius=0.02)], *COUNTER_FX),
        piece("Top", marble_top([(0.6, 0.1, 20, 1.4)]), *TOP_FX),
    ]
    carved_top = marble_top([(0.6, 0.1, 20, 1.4), (-1.6, -0.15, -14, 1.1)]) + [
        box("Edge", GOLD, [0, 0.993, 0.51], [4.5, 0.025, 0.02])]
    carved = [
        piece("Counter", carved_front(WOOD_LIGHT, WOOD_DARK, WOOD_LIGHT, WOOD_DARK, WOOD_DARK),
              *COUNTER_FX),
        piece("Top", carved_top, *TOP_FX),
    ]
    lamps = piece("Lamps", [lamp("LampLeft", -2.05, -0.25, GOLD_RIM, SHADE),
                            lamp("LampRight", 2.05, -0.25, GOLD_RIM, SHADE)], *LAMPS_FX)
    glowing = dict(SHADE, emission="#E0B070")
    vase = node("Vase", pos=[2.02, 1.08, 0.28], children=[
        part("Glass", "Lathe", GLASS, [0, 0, 0],
             **lathe([(0, 0), (0.06, 0), (0.08, 0.06), (0.05, 0.16), (0.06, 0.2), (0, 0.2)],
                     16)),
        part("Stems", "Cylinder", LEAF_DARK, [0, 0.22, 0], radius=0.01, height=0.16, segments=6),
    ] + [part("Rose%d" % (k + 1), "Sphere", dict(color=c, specular=0.2),
              [0.06 * math.cos(a), 0.32 + 0.02 * (k % 2), 0.06 * math.sin(a)], radius=0.045,
              segments=10, rings=6)
         for k, (a, c) in enumerate(zip((0.3, 2.4, 4.5), ("#E86A92", "#FFB38A", "#F7A1B8")))])
    luxe = [
        piece("Counter", carved_front(WOOD_RICH, GOLD_RIM, WOOD_DARK, WOOD_RICH, GOLD) + [
            box("Rail", GOLD, [0, 0.16, 0.5], [4.3, 0.03, 0.03])], *COUNTER_FX),
        piece("Top", carved_top, *TOP_FX),
        piece("Lamps", [lamp("LampLeft", -2.05, -0.25, GOLD, glowing),
                        lamp("LampRight", 2.05, -0.25, GOLD, glowing)], *LAMPS_FX),
        piece("Flowers", [vase], [0.3, 0.4, 0.3], [2.02, 1.3, 0.28]),
    ]
    return [plain, panelled, carved, carved + [lamps], luxe]


# ---------------------------------------------------------------- the back wall's furniture
# In the room's space: the back wall's face is at z -4.1; shelves stand out from it.
SHELF_Z = -3.85
SHELF_YS = [1.75, 2.6, 3.45]


def shelf(name, y, width, count, board, bracket, glow=False, offset=0):
    parts = [box("Board", board, [0, 0, 0], [width, 0.08, 0.45], radius=0.03)]
    for k, x in enumerate((-width / 2 + 0.3, width / 2 - 0.3)):
        parts.append(box("Bracket%d" % (k + 1), bracket, [x, -0.12, -0.12], [0.06, 0.18, 0.2]))
    step = (width - 0.8) / max(count - 1, 1)
    for k in range(count):
        colour = BOTTLE_COLOURS[(k + offset) % len(BOTTLE_COLOURS)]
        parts.append(bottle("Bottle%d" % (k + 1), -width / 2 + 0.4 + k * step, colour, glow,
                            scale=1.3 if k % 3 else 1.5))
    return node(name, pos=[0, y, SHELF_Z], children=parts)


def case(name, x):
    """A tall glass display case on the floor beside the cabinet."""
    parts = [box("Plinth", WOOD_RICH, [0, 0.1, 0], [0.7, 0.2, 0.5], radius=0.02),
             box("Glass", GLASS, [0, 1.2, 0], [0.66, 2.0, 0.46]),
             box("Crown", GOLD, [0, 2.24, 0], [0.72, 0.06, 0.52])]
    for k, y in enumerate((0.75, 1.45)):
        parts.append(box("Shelf%d" % (k + 1), WOOD_DARK, [0, y, 0], [0.6, 0.03, 0.4]))
        for j, dx in enumerate((-0.15, 0.15)):
            colour = BOTTLE_COLOURS[(2 * k + j + 3) % len(BOTTLE_COLOURS)]
            parts.append(part("Bottle%d%d" % (k + 1, j + 1), "Lathe", bottle_look(colour, True),
                              [dx, y + 0.015, 0], scale=[1.2] * 3, **lathe(BOTTLE_PROFILE, 12)))
    return node(name, pos=[x, 0, -3.6], children=parts)


def furniture():
    one = [piece("Shelves", [shelf("Shelf0", SHELF_YS[0], 2.6, 4, WOOD_PALE, WOOD_PALE)],
                 [2.6, 0.5, 0.4], [0, 1.95, SHELF_Z])]
    two = [piece("Shelves", [shelf("Shelf%d" % k, SHELF_YS[k], 4.6, 6, WOOD_DARK, WOOD_DARK, offset=k)
                             for k in range(2)], [4.6, 1.3, 0.4], [0, 2.3, SHELF_Z])]
    three = [piece("Shelves", [shelf("Shelf%d" % k, SHELF_YS[k], 4.6, 7, WOOD_DARK, GOLD_RIM, offset=k)
                               for k in range(3)], [4.6, 2.1, 0.4], [0, 2.7, SHELF_Z])]
    cabinet = node("Cabinet", children=[
        box("Back", BLUSH, [0, 2.45, -4.08], [4.9, 2.5, 0.04]),
        box("SideLeft", WOOD_RICH, [-2.45, 2.45, -3.85], [0.12, 2.6, 0.5], radius=0.02),
        box("SideRight", WOOD_RICH, [2.45, 2.45, -3.85], [0.12, 2.6, 0.5], radius=0.02),
        box("Crown", WOOD_RICH, [0, 3.82, -3.82], [5.1, 0.16, 0.56], radius=0.03),
        box("CrownTrim", GOLD, [0, 3.72, -3.54], [5.0, 0.04, 0.03]),
        box("Base", WOOD_RICH, [0, 1.18, -3.82], [5.0, 0.14, 0.54], radius=0.03),
    ] + [box("Light%d" % (k + 1), BULB, [0, y - 0.06, -3.9], [4.2, 0.02, 0.04])
         for k, y in enumerate(SHELF_YS)])
    rich = [
        piece("Cabinet", [cabinet], [5.0, 2.6, 0.5], [0, 2.45, SHELF_Z]),
        piece("Shelves", [shelf("Shelf%d" % k, SHELF_YS[k], 4.6, 7, WOOD_RICH, GOLD, True, k)
                          for k in range(3)], [4.6, 2.1, 0.4], [0, 2.7, SHELF_Z]),
        piece("Cases", [case("CaseLeft", -2.8), case("CaseRight", 2.8)], [6.0, 2.2, 0.5],
              [0, 1.2, -3.6]),
    ]
    return [one, two, three, rich]


# ---------------------------------------------------------------- decoration
def plant(name, x, pot=POT, big=False):
    k = 1.2 if big else 1.0
    return node(name, pos=[x, 0, -3.2], children=[
        part("Pot", "Cylinder", pot, [0, 0.27 * k, 0], radius=0.28 * k, height=0.55 * k,
             segments=16),
        part("Leaves", "Sphere", LEAF, [0, 0.95 * k, 0], radius=0.45 * k, segments=12, rings=8),
        part("Leaves2", "Sphere", LEAF_DARK, [0.15, 1.3 * k, 0.05], radius=0.3 * k, segments=12,
             rings=8),
    ])


def frame(name, x, y, canvas, w=0.9, h=0.65):
    return node(name, pos=[x, y, -4.07], children=[
        box("Frame", GOLD_RIM, [0, 0, 0], [w, h, 0.04], radius=0.015),
        box("Canvas", dict(color=canvas, specular=0.0), [0, 0, 0.02], [w - 0.12, h - 0.12, 0.02]),
        part("Sun", "Sphere", dict(color="#FFF6EE", specular=0.0), [w * 0.2, h * 0.12, 0.03],
             scale=[1, 1, 0.2], radius=0.07, segments=12, rings=6),
        box("Hill", dict(color="#7FD1B9", specular=0.0), [-w * 0.1, -h * 0.2, 0.032],
            [w * 0.55, h * 0.18, 0.01], rot=[0, 0, 12]),
    ])


def mirror():
    return node("Mirror", pos=[0, 4.3, -4.07], children=[
        part("Ring", "Torus", GOLD, [0, 0, 0], rot=[90, 0, 0], radius=0.36, minor=0.04,
             segments=28, rings=6),
        part("Glass", "Cylinder", dict(color="#DCEBF2", shininess=110, specular=1.0),
             [0, 0, 0], rot=[90, 0, 0], radius=0.34, height=0.02, segments=28),
    ])


def sconce(name, x):
    return node(name, pos=[x, 2.9, -4.05], children=[
        box("Plate", GOLD_RIM, [0, 0, 0], [0.12, 0.24, 0.03], radius=0.01),
        part("Arm", "Cylinder", GOLD, [0, 0.02, 0.1], rot=[90, 0, 0], radius=0.012, height=0.2,
             segments=8),
        part("Shade", "Lathe", dict(SHADE, emission="#E0B070"), [0, 0.05, 0.2],
             **lathe([(0.1, 0), (0.08, 0.03), (0.05, 0.16), (0.0, 0.16)], 14)),
    ])


def rug():
    return node("Rug", pos=[0, 0.005, -1.9], children=[
        part("Cloth", "Cylinder", dict(color="#E86A92", specular=0.0), [0, 0, 0],
             scale=[1.6, 1, 1], radius=1.1, height=0.01, segments=32),
        part("Border", "Torus", dict(color="#F2C14E", specular=0.0), [0, 0.006, 0],
             scale=[1.6, 1, 1], radius=1.0, minor=0.03, segments=40, rings=4),
        part("Middle", "Cylinder", dict(color="#F7A1B8", specular=0.0), [0, 0.004, 0],
             scale=[1.6, 1, 1], radius=0.7, height=0.01, segments=28),
    ])


def chandelier():
    arms = []
    for k in range(6):
        a = 2 * math.pi * k / 6
        x, z = 0.45 * math.cos(a), 0.45 * math.sin(a)
        arms += [
            part("Candle%d" % (k + 1), "Cylinder", CREAM, [x, 0.09, z], radius=0.025,
                 height=0.14, segments=8),
            part("Flame%d" % (k + 1), "Sphere", BULB, [x, 0.2, z], scale=[0.7, 1.2, 0.7],
                 radius=0.03, segments=8, rings=4),
            part("Drop%d" % (k + 1), "Sphere", dict(GLASS, color="#DDEBFF"),
                 [x * 0.7, -0.12, z * 0.7], scale=[0.7, 1.2, 0.7], radius=0.04, segments=8,
                 rings=6),
        ]
    return node("Chandelier", pos=[0, 3.9, -1.6], children=[
        part("Chain", "Cylinder", GOLD_RIM, [0, 0.55, 0], radius=0.012, height=1.1, segments=6),
        part("Ring", "Torus", GOLD, [0, 0, 0], radius=0.45, minor=0.03, segments=36, rings=6),
        part("Hub", "Sphere", GOLD, [0, 0, 0], radius=0.09, segments=12, rings=8),
    ] + arms)


def decor():
    left = plant("PlantLeft", -2.6)
    right = plant("PlantRight", 2.6)
    plants = piece("Plants", [left, right], [5.6, 1.6, 0.8], [0, 0.8, -3.2])
    frames = piece("Frames", [frame("FrameLeft", -1.4, 4.3, "#B79CE0"),
                              frame("FrameRight", 1.4, 4.3, "#FFB38A"), mirror()],
                   [3.8, 0.8, 0.2], [0, 4.3, -4.0])
    sconces = piece("Sconces", [sconce("SconceLeft", -2.6), sconce("SconceRight", 2.6)],
                    [5.4, 0.4, 0.3], [0, 2.95, -3.95])
    carpet = piece("Rug", [rug()], [3.4, 0.2, 2.2], [0, 0.1, -1.9])
    big_plants = piece("Plants", [plant("PlantLeft", -2.6, POT_ROSE, True),
                                  plant("PlantRight", 2.6, POT_ROSE, True)],
                       [5.6, 1.8, 0.9], [0, 0.9, -3.2])
    return [
        [piece("Plants", [left], [1.0, 1.6, 0.8], [-2.6, 0.8, -3.2])],
        [plants],
        [plants, frames],
        [plants, frames, sconces, carpet],
        [big_plants, frames, sconces, carpet,
         piece("Chandelier", [chandelier()], [1.2, 1.2, 1.2], [0, 3.9, -1.6])],
    ]


def main():
    lines = load_table("Shop")
    kinds = [("Desk", desks()), ("Furniture", furniture()), ("Decor", decor())]
    for row, (name, levels) in zip(lines, kinds):
        # One object per reachable level: the first, and one per price in the line.
        if len(levels) != len(row["Cost"]) + 1:
            sys.exit("make_room: %s has %d levels but Shop.json row %d reaches %d" % (
                name, len(levels), row["Id"], len(row["Cost"]) + 1))
        for k, pieces in enumerate(levels):
            write("prefabs/Room/%s%d.json" % (name, k + 1), node("%s%d" % (name, k + 1),
                                                                 children=pieces))


if __name__ == "__main__":
    main()
