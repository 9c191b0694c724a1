"""Writes the raw material, drawer and plate templates and their animator controllers.

Run it with scripts/make-content, or alone: python3 assets/prefabs/Material/make_materials.py
Every material sits with its base on its slot's origin and fits a 0.18 x 0.18 compartment.
Pieces are convex shapes (their fracture cuts need convex meshes) on the layer "Broken", and
every piece's name holds its material's PathName.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import (controller, curve, node, rect, rounded, shape,  # noqa: E402
                            skin_part, state, view, write, write_skin_kind)


SEEDS = iter(range(11, 100000, 7))


def piece(name, mesh, color, pos, rot=None, scale=None, body=None, **look):
    """A breakable convex piece: its look, a hull collider of the same shape and a fracture."""
    comps = [view(mesh, color, **look),
             {"type": "MeshCollider", "mesh": mesh},
             {"type": "Fracture", "seed": next(SEEDS)}]
    if body:
        comps.insert(2, body)
    return node(name, pos, comps, rot=rot, scale=scale, layer="Broken")


def loose_body(mass):
    # Loose pieces tumble a little and settle rather than roll away.
    return {"type": "Rigidbody", "mass": mass, "isKinematic": True, "drag": 0.6,
            "angularDrag": 3.0}


def material(name, mid, kind, pieces, mass=0.3):
    """kind: 0 pieces under one body, 1 one piece until its first hit, 2 loose pieces."""
    comps = [{"type": "MarkMaterial", "materialType": kind, "materialId": mid}]
    if kind != 2:
        comps.insert(0, {"type": "Rigidbody", "mass": mass, "isKinematic": True, "drag": 0.4,
                         "angularDrag": 0.6})
    return node(name, comps=comps, children=pieces, layer="Broken")


def ring(count, radius, start=0.0):
    for k in range(count):
        a = math.radians(start + 360.0 * k / count)
        yield k, math.degrees(a), radius * math.sin(a), radius * math.cos(a)


# ---------------------------------------------------------------- materials
MATERIALS = {}

# Rose: a cupped bloom of petals round a bud, one leaf.
petal = shape("Sphere", radius=0.04, rings=5, segments=8)
rose = [piece("Rose_%d" % (k + 1), petal, "#F06A8C", [x, 0.032, z], rot=[-28, a, 0],
              scale=[1.0, 0.5, 0.75], shininess=20, specular=0.15)
        for k, a, x, z in ring(5, 0.034)]
rose.append(piece("Rose_6", shape("Sphere", radius=0.03, rings=5, segments=8), "#D9466F",
                  [0, 0.05, 0], scale=[1, 1.15, 1], shininess=20, specular=0.15))
rose.append(piece("Rose_7", shape("Sphere", radius=0.04, rings=4, segments=8), "#5CB870",
                  [0.055, 0.008, 0.05], rot=[0, 40, 0], scale=[0.45, 0.18, 1.0], specular=0.1))
MATERIALS["Rose"] = material("Rose", 0, 0, rose)

# Lemon: a half lemon, cut face up, and a slice leaning on it.
peel = shape("Lathe", segments=10,
             profile=[[0, 0], [0.04, 0.006], [0.062, 0.022], [0.068, 0.044], [0, 0.044]])
lemon = [piece("Lemon_1", peel, "#F2C40F", [-0.015, 0, -0.01], shininess=40, specular=0.35),
         piece("Lemon_2", shape("Cylinder", radius=0.058, height=0.006, segments=10), "#FFF4B8",
               [-0.015, 0.047, -0.01], emission=[0.14, 0.12, 0.04, 1], specular=0.3),
         piece("Lemon_3", shape("Cylinder", radius=0.048, height=0.014, segments=10), "#FFE04A",
               [0.05, 0.026, 0.05], rot=[0, 35, 22], emission=[0.1, 0.08, 0.0, 1],
               shininess=30, specular=0.3)]
MATERIALS["Lemon"] = material("Lemon", 1, 1, lemon)

# Coffee: a little heap of roasted beans.
bean = shape("Sphere", radius=0.022, rings=4, segments=8)
coffee_spots = [[-0.04, 0.013, -0.03, 10], [0.01, 0.013, -0.045, 70], [0.045, 0.013, -0.005, 130],
                [-0.03, 0.013, 0.035, 200], [0.02, 0.013, 0.035, 260], [-0.005, 0.033, -0.005, 320]]
coffee = [piece("Coffee_%d" % (k + 1), bean, "#6B4226", [x, y, z], rot=[0, a, 0],
                scale=[1.0, 0.6, 1.35], body=loose_body(0.02), shininess=60, specular=0.45)
          for k, (x, y, z, a) in enumerate(coffee_spots)]
MATERIALS["Coffee"] = material("Coffee", 2, 2, coffee)

# Quartz: three pointed hexagonal crystals on a pale rock.
point = shape("Lathe", segments=6, profile=[[0, 0], [0.032, 0], [0.032, 0.075], [0, 0.11]])
quartz = [piece("Quartz_1", point, "#DCD6F7", [0, 0.01, 0], rot=[0, 0, -8], opacity=0.85,
                flags=["glass"], emission=[0.1, 0.08, 0.16, 1], shininess=90, specular=0.8),
          piece("Quartz_2", point, "#CFC4F2", [0.04, 0.008, 0.025], rot=[18, 30, 28],
                scale=[0.8, 0.75, 0.8], opacity=0.85, flags=["glass"],
                emission=[0.1, 0.08, 0.16, 1], shininess=90, specular=0.8),
          piece("Quartz_3", point, "#E6E1FA", [-0.04, 0.008, 0.02], rot=[-16, -20, -30],
                scale=[0.75, 0.7, 0.75], opacity=0.85, flags=["glass"],
                emission=[0.1, 0.08, 0.16, 1], shininess=90, specular=0.8),
          piece("Quartz_4", shape("Sphere", radius=0.06, rings=4, segments=7), "#BDB3C9",
                [0, 0.012, 0.005], scale=[1.1, 0.3, 0.9], specular=0.1)]
MATERIALS["Quartz"] = material("Quartz", 3, 1, quartz)

# Mint: a bundle of leaves fanned out from a stem.
leaf = shape("Sphere", radius=0.045, rings=4, segments=8)
mint = [piece("Mint_%d" % (k + 1), leaf, "#5FC98F" if k % 2 else "#46B07A",
              [0.035 * math.sin(math.radians(a)), 0.012 + 0.006 * k,
               0.035 * math.cos(math.radians(a))], rot=[-12, a, 0], scale=[0.5, 0.13, 1.0],
              shininess=30, specular=0.25)
        for k, a in enumerate([-70, -35, 0, 35, 70])]
mint.append(piece("Mint_6", shape("Cylinder", radius=0.006, height=0.09, segments=6), "#3C8C5A",
                  [0, 0.008, -0.035], rot=[90, 0, 0]))
MATERIALS["Mint"] = material("Mint", 4, 0, mint)

# Cedar: a knobbly root of wood chunks, thinning toward its tip.
chunk = shape("Cylinder", radius=0.03, height=0.06, segments=8)
cedar = [piece("Cedar_1", chunk, "#A0683C", [-0.05, 0.03, 0.0], rot=[0, 0, 90], specular=0.05),
         piece("Cedar_2", chunk, "#8C5A3C", [0.008, 0.028, 0.006], rot=[0, 12, 84],
               scale=[0.9, 1, 0.9], specular=0.05),
         piece("Cedar_3", chunk, "#B0784A", [0.058, 0.022, 0.02], rot=[0, 28, 78],
               scale=[0.7, 0.9, 0.7], specular=0.05),
         piece("Cedar_4", shape("Cylinder", radius=0.014, height=0.06, segments=6), "#7A4E33",
               [0.0, 0.02, -0.045], rot=[70, 30, 0], specular=0.05)]
MATERIALS["Cedar"] = material("Cedar", 5, 1, cedar)

# Amber: glowing chunks of resin.
lump = shape("RoundedBox", size=[0.06, 0.05, 0.055], radius=0.014, segments=1)
amber_spots = [[-0.03, 0.025, -0.02, [12, 20, 8], 1.0], [0.035, 0.022, -0.01, [-10, 60, 14], 0.85],
               [0.0, 0.02, 0.04, [6, -30, -12], 0.75]]
amber = [piece("Amber_%d" % (k + 1), lump, "#E89A2E", [x, y, z], rot=rot, scale=[s, s, s],
               opacity=0.9, emission=[0.25, 0.12, 0.0, 1], shininess=80, specular=0.7)
         for k, (x, y, z, rot, s) in enumerate(amber_spots)]
MATERIALS["Amber"] = material("Amber", 6, 1, amber)

# Clove: a pinch of dried buds.
bud = shape("Capsule", radius=0.009, height=0.056, segments=6)
clove_spots = [[-0.04, -0.02, 20], [-0.015, 0.03, 75], [0.02, -0.035, 120], [0.045, 0.015, 160],
               [0.0, 0.0, 40], [-0.03, 0.045, 100], [0.03, 0.05, 10]]
clove = [piece("Clove_%d" % (k + 1), bud, "#8B3A2B", [x, 0.009, z], rot=[90, a, 0],
               body=loose_body(0.01), specular=0.1)
         for k, (x, z, a) in enumerate(clove_spots)]
MATERIALS["Clove"] = material("Clove", 7, 2, clove)

# Juniper: a handful of dusky blue berries.
berry = shape("Sphere", radius=0.017, rings=4, segments=8)
juniper_spots = [[-0.035, 0.017, -0.02], [0.0, 0.017, -0.04], [0.035, 0.017, -0.015],
                 [-0.02, 0.017, 0.025], [0.02, 0.017, 0.03], [0.0, 0.045, -0.005],
                 [0.055, 0.017, 0.03]]
juniper = [piece("Juniper_%d" % (k + 1), berry, "#4B5FA6" if k % 3 else "#3E4F8F", p,
                 body=loose_body(0.01), shininess=12, specular=0.12)
           for k, p in enumerate(juniper_spots)]
MATERIALS["Juniper"] = material("Juniper", 8, 2, juniper)

# Lavender: flower spikes fanned on a stalk.
spike = shape("Capsule", radius=0.012, height=0.085, segments=6)
lavender = [piece("Lavender_%d" % (k + 1), spike, "#A78BDB" if k % 2 else "#9374CF",
                  [0.045 * math.sin(math.radians(a)), 0.014,
                   0.01 + 0.045 * math.cos(math.radians(a))], rot=[90, a, 0],
                  shininess=10, specular=0.1)
            for k, a in enumerate([-40, -14, 14, 40])]
lavender.append(piece("Lavender_5", shape("Cylinder", radius=0.005, height=0.08, segments=6),
                      "#5E8C4E", [0, 0.006, -0.05], rot=[90, 0, 0]))
MATERIALS["Lavender"] = material("Lavender", 9, 0, lavender)

# Vanilla: a few long dark pods.
pod = shape("Capsule", radius=0.009, height=0.15, segments=6)
vanilla = [piece("Vanilla_%d" % (k + 1), pod, "#3E2A1E", [x, 0.009 + dy, z], rot=[90, a, 0],
                 body=loose_body(0.015), shininess=40, specular=0.35)
           for k, (x, z, a, dy) in enumerate([[-0.03, 0, -10, 0], [0.0, 0.005, 6, 0.012],
                                               [0.03, -0.004, 18, 0]])]
MATERIALS["Vanilla"] = material("Vanilla", 10, 2, vanilla)

# Jasmine: a white star-shaped flower with a golden heart.
star = shape("Sphere", radius=0.042, rings=4, segments=8)
jasmine = [piece("Jasmine_%d" % (k + 1), star, "#FFF7E0", [x, 0.014, z], rot=[-8, a, 0],
                 scale=[0.42, 0.22, 1.0], shininess=30, specular=0.3,
                 emission=[0.06, 0.06, 0.05, 1])
           for k, a, x, z in ring(5, 0.036, 18)]
jasmine.append(piece("Jasmine_6", shape("Sphere", radius=0.016, rings=4, segments=8), "#F2C14E",
                     [0, 0.022, 0], emission=[0.2, 0.14, 0.0, 1]))
MATERIALS["Jasmine"] = material("Jasmine", 11, 0, jasmine)

for name, tree in MATERIALS.items():
    write("prefabs/Material/%s.json" % name, tree)

# ---------------------------------------------------------------- drawers
SLIDE = 0.5  # how far the drawer comes out toward the player
COLS = [-0.22, 0.0, 0.22]
ROWS = [-0.35, -0.1275]  # back row, front row (the drawer's front is at z = 0)
FLOOR = -0.11
SLOTS = [[COLS[c], FLOOR, ROWS[r]] for r in range(2) for c in range(3)]

DRAWERS = {
    "Drawer_01": ["Rose", "Lemon", "Mint", "Lavender"],
    "Drawer_02": ["Lemon", "Rose", "Mint", "Lavender"],
    "Drawer_03": ["Lavender", "Rose", "Vanilla", "Lemon", "Mint"],
    "Drawer_04": ["Coffee", "Rose", "Vanilla", "Lavender", "Clove", "Lemon"],
    "Drawer_05": ["Mint", "Coffee", "Lemon", "Clove", "Rose"],
    "Drawer_06": ["Cedar", "Lemon", "Mint", "Clove", "Juniper", "Vanilla"],
    "Drawer_07": ["Amber", "Cedar", "Clove", "Juniper", "Vanilla", "Coffee"],
    "Drawer_08": ["Clove", "Lemon", "Amber", "Vanilla", "Coffee", "Mint"],
    "Drawer_09": ["Quartz", "Lemon", "Jasmine", "Amber", "Rose", "Lavender"],
}

WOOD_LIGHT, WOOD_DARK, WOOD_INSIDE = "#C8956A", "#8C5A3C", "#D8AC84"


def plank(name, size, pos, color, rounded=False):
    mesh = shape("RoundedBox", size=size, radius=0.008, segments=1) if rounded else \
        shape("Box", size=size)
    return node(name, pos, comps=[view(mesh, color, specular=0.0)])


box = node("Box", children=[
    plank("Floor", [0.7, 0.02, 0.47], [0, -0.12, -0.245], WOOD_INSIDE),
    plank("Back", [0.7, 0.13, 0.02], [0, -0.065, -0.47], WOOD_LIGHT),
    plank("Left", [0.02, 0.13, 0.47], [-0.34, -0.065, -0.245], WOOD_LIGHT),
    plank("Right", [0.02, 0.13, 0.47], [0.34, -0.065, -0.245], WOOD_LIGHT),
    plank("DividerA", [0.012, 0.09, 0.45], [-0.11, -0.075, -0.245], WOOD_DARK),
    plank("DividerB", [0.012, 0.09, 0.45], [0.11, -0.075, -0.245], WOOD_DARK),
    plank("DividerC", [0.66, 0.09, 0.012], [0, -0.075, -0.24], WOOD_DARK),
    plank("Front", [0.76, 0.17, 0.03], [0, -0.065, 0.0], WOOD_DARK, rounded=True),
    node("Knob", [0, -0.06, 0.03], comps=[view(shape("Sphere", radius=0.022, rings=5, segments=8),
                                                "#F2C14E", shininess=60, specular=0.6)]),
])


def label(k):
    return node(str(k), rect=rect(size=(260, 70)),
                comps=[{"type": "Image", "sprite": "Sprites/UI/PillCream", "imageType": "Sliced",
                        "raycastTarget": False}],
                children=[node("Text", rect=rect((0, 0), (1, 1), (0, 2), (-16, 0)),
                               comps=[{"type": "Text", "text": "", "fontSize": 32,
                                       "color": "#3B2A3F", "alignment": "MiddleCenter",
                                       "bold": True, "wrap": False, "raycastTarget": False},
                                      {"type": "UIText", "CNFontSize": 32, "ENFontSize": 32}])])


canvas = node("Canvas", active=False, rect=rect(pivot=(0, 0)),
              comps=[{"type": "Canvas", "sortOrder": -5}],
              children=[label(k) for k in range(1, 7)])

for name, items in DRAWERS.items():
    slots = []
    for k, pos in enumerate(SLOTS):
        inside = [{"template": "Prefabs/Material/" + items[k]}] if k < len(items) else None
        slots.append(node(str(k + 1), pos, children=inside))
    write("prefabs/Drawer/%s.json" % name,
          node(name, comps=[{"type": "Animator", "controller": "Drawer"}],
               children=[box] + slots + [canvas]))

# Slides out along +Z toward the player and back in.
write("anim/Drawer.json", controller("Closed", [
    state("Closed", 0.0, [curve("", "localPosition", [(0, [0, 0, 0])], "Linear")]),
    state("In", 0.6, [curve("", "localPosition", [(0, [0, 0, 0]), (0.6, [0, 0, SLIDE])], "OutBack")]),
    state("Out", 0.45, [curve("", "localPosition", [(0, [0, 0, SLIDE]), (0.45, [0, 0, 0])])]),
]))

# ---------------------------------------------------------------- the plate and its stage
PLATE_AT = [-0.5, 1.08, 0.58]   # on the counter top, beside the mortar
MORTAR_AT = [-1.2, 1.08, 0.4]
DRAWER_AT = [-0.5, 0.92, 0.79]  # its front flush with the counter's front panel
# The materials holder is put at this local position on every level reset; its root
# offsets that so the holder lands on the plate's centre.
HOLDER_RESET = [-2.401111, -1.248445, 2.12333]
DISH_R = 0.23

dish = shape("Lathe", segments=20, profile=[
    [0, 0], [0.15, 0], [0.165, 0.006], [0.195, 0.02], [0.222, 0.036], [0.232, 0.042],
    [0.226, 0.047], [0.2, 0.035], [0.165, 0.022], [0.15, 0.018], [0, 0.018]])


def walls(name, count, height=0.12, inner=DISH_R + 0.002, thick=0.06):
    """A ring of boxes whose inner faces stand at radius inner; thick, so that small pieces
    pushed by the moving plate do not slip through them."""
    out = []
    radius = inner + thick / 2
    for k, a, x, z in ring(count, radius):
        out.append(node("%s_%d" % (name, k + 1), [x, height / 2 + 0.01, z], rot=[0, a, 0],
                        comps=[{"type": "BoxCollider",
                                "size": [2 * math.pi * radius / count + 0.02, height, thick]}]))
    return out


# Tilt carries the plate over the mortar and, hinged on the plate's lip on the mortar's side,
# turns it over so the pieces slide off that lip into the bowl.
HINGE = [-DISH_R, 0.04, 0]
OFF = [-h for h in HINGE]
tilt = node("Tilt", HINGE, comps=[{"type": "Rigidbody", "isKinematic": True, "mass": 2.0}], children=[
    # The worn skin's model: the dish, its rim and what dresses it.
    node("Look", OFF, children=[{"template": "Prefabs/Skins/Plate_Round"}]),
    # Thick below the dish, so small fragments do not slip through it.
    node("Base", [OFF[0], OFF[1] - 0.022, 0],
         comps=[{"type": "MeshCollider", "mesh": shape("Cylinder", radius=DISH_R - 0.01,
                                                       height=0.08, segments=12)}]),
    node("Centre", [OFF[0], OFF[1] + 0.02, 0]),
    # The dish's low lip, so what lands does not roll off.
    node("Lip", OFF, children=walls("Lip", 16, height=0.045, inner=DISH_R - 0.018, thick=0.04)),
    node("Border", OFF, active=False, children=walls("Wall", 12)),
    # While tipping, two side walls keep the pieces in the chute to the lip.
    node("PourCollider", OFF, active=False, children=[
        node("Guide_%d" % (k + 1), [0, 0.09, side * (DISH_R + 0.032)],
             comps=[{"type": "BoxCollider", "size": [2 * DISH_R + 0.04, 0.16, 0.06]}])
        for k, side in enumerate([-1, 1])]),
    node("MaterialsRoot", [OFF[0] - HOLDER_RESET[0], OFF[1] + 0.02 - HOLDER_RESET[1],
                           -HOLDER_RESET[2]],
         children=[node("Materials", HOLDER_RESET)]),
])


# Over the mortar, then tipped over the hinge, then back. The rim holds the pieces while the
# plate travels; once the hinge is over the bowl the rim gives way to the guides.
TIP = 115
HINGE_OVER = [MORTAR_AT[0] + 0.04, MORTAR_AT[1] + 0.3, MORTAR_AT[2]]  # above the bowl's rim
POUR_TO = [HINGE_OVER[i] - PLATE_AT[i] - HINGE[i] for i in range(3)]
AT_REST = rounded(HINGE)
OVER = rounded([HINGE[i] + POUR_TO[i] for i in range(3)])
# The pieces ride the plate until the pour lets them go 0.8 s before the clip ends; by then
# it is tipped over the bowl and they drop into it (turning faster than that with loose
# pieces on it would sweep the plate through the small ones).
MOVE, TIPPED, POUR = 0.7, 1.2, 2.1  # arrival over the bowl, fully tipped, clip end
write("anim/Plate.json", controller("Idle", [
    state("Idle", 0.0, [
        curve("Tilt", "localPosition", [(0, AT_REST)], "Linear"),
        curve("Tilt", "localEulerAngles", [(0, [0, 0, 0])], "Linear")]),
    state("Pour", POUR, [
        curve("Tilt", "localPosition", [(0, AT_REST), (MOVE, OVER), (POUR, OVER)]),
        curve("Tilt", "localEulerAngles",
              [(0, [0, 0, 0]), (MOVE, [0, 0, 5]), (TIPPED, [0, 0, TIP]), (POUR, [0, 0, TIP])]),
        curve("Tilt/Border", "active", [(0, 1), (TIPPED, 0)], "Linear"),
        curve("Tilt/PourCollider", "active", [(0, 0), (TIPPED, 1)], "Linear")]),
    state("Back", 0.8, [
        curve("Tilt", "localPosition", [(0, OVER), (0.8, AT_REST)]),
        curve("Tilt", "localEulerAngles", [(0, [0, 0, TIP]), (0.8, [0, 0, 0])]),
        curve("Tilt/PourCollider", "active", [(0, 1), (0.8, 0)], "Linear")]),
]))

stage = node("MaterialStage", children=[
    node("Plate", PLATE_AT, comps=[
        {"type": "Animator", "controller": "Plate"},
        {"type": "Plate", "border": "Plate/Tilt/Border",
         "pourCollider": "Plate/Tilt/PourCollider", "materialParent": "Plate/Tilt/Centre",
         "materialsRoot": "Plate/Tilt/MaterialsRoot", "radius": 0.1}],
         children=[tilt]),
    node("DrawerHolder", DRAWER_AT, comps=[{"type": "Counter"}]),
    node("ControlPoint", [PLATE_AT[0], 1.6, 0.8]),
    # The counter top and the floor catch whatever rolls off the plate.
    node("CounterTop", [0, 1.04, 0.3], comps=[{"type": "BoxCollider", "size": [4.6, 0.08, 1.05]}]),
    node("Catch", [0, -0.1, 0], comps=[{"type": "BoxCollider", "size": [12, 0.1, 12]}]),
])
write("prefabs/Tools/MaterialStage.json", stage)


# ---------------------------------------------------------------- plate skins
# In the dish's space: its foot at the origin, its lip at radius DISH_R.
def dish_and_band(look):
    return [skin_part("Dish", "Lathe", "body", look["body"], flags=["doubleSided"],
                      segments=dish["segments"], profile=dish["profile"]),
            skin_part("Band", "Torus", "trim", look["trim"], [0, 0.026, 0], radius=0.175,
                      minor=0.004, segments=24, rings=4, flags=["noShadowCast"])]


def plate_round(look):
    return node("Plate_Round", children=dish_and_band(look) + [
        skin_part("Rim", "Torus", "accent", look["accent"], [0, 0.044, 0], radius=0.229,
                  minor=0.005, segments=24, rings=4, flags=["noShadowCast"])])


def plate_scallop(look):
    """A ring of round beads for a scalloped edge."""
    beads = [skin_part("Bead%d" % (k + 1), "Sphere", "accent", look["accent"],
                       [0.232 * math.cos(a), 0.044, 0.232 * math.sin(a)], radius=0.02,
                       segments=8, rings=5)
             for k, a in enumerate(2 * math.pi * i / 18 for i in range(18))]
    return node("Plate_Scallop", children=dish_and_band(look) + beads)


def plate_lotus(look):
    """The dish held in a cup of petals."""
    petals = []
    for k in range(8):
        a = 360.0 * k / 8
        r = math.radians(a)
        petals.append(skin_part("Petal%d" % (k + 1), "Sphere", "accent", look["accent"],
                                [0.25 * math.sin(r), 0.06, 0.25 * math.cos(r)], rot=[-35, a, 0],
                                scale=[0.5, 0.14, 1.0], radius=0.1, segments=12, rings=6))
    return node("Plate_Lotus", children=dish_and_band(look) + petals)


def glossy(colour, shine=70, specular=0.55, emission="#000000"):
    return dict(color=colour, shininess=shine, specular=specular, emission=emission)


PLATE_LOOKS = {
    "Plate_Porcelain": dict(body=glossy("#FBF8F4"), accent=glossy("#F2C14E", 60, 0.6),
                            trim=glossy("#6E9BDB", 40, 0.3)),
    "Plate_Marble": dict(body=glossy("#CBC1BB", 48, 0.4), accent=glossy("#857A73", 40, 0.3),
                         trim=glossy("#B9ADA4", 30, 0.2)),
    "Plate_Gold": dict(body=glossy("#F2C14E", 90, 0.9, "#2A1C06"), accent=glossy("#C9922B", 80, 0.8),
                       trim=glossy("#FFE9A8", 60, 0.6)),
    "Plate_Jade": dict(body=glossy("#8FD6B0", 80, 0.7), accent=glossy("#F2A7C6", 40, 0.3),
                       trim=glossy("#5FAE88", 60, 0.5)),
}
porcelain = PLATE_LOOKS["Plate_Porcelain"]
write_skin_kind("Plate", {"Plate_Round": plate_round(porcelain),
                          "Plate_Scallop": plate_scallop(porcelain),
                          "Plate_Lotus": plate_lotus(porcelain)}, PLATE_LOOKS, 0)
