"""Writes the customers: the six figures (People/), their hair, clothes and shoes (Hair/, Cloth/,
Shoe/), the moods and perfume effects over their heads (Fx/), the reaction icons (Emoj/), the
queue stage the shop scene nests (People/CustomerQueue) and the two animator controllers they
share: the figure's (anim/People/Customer.json), which every figure and every garment and pair
of shoes plays in step, and the icons' (anim/Emoj/Float.json).
Run it with scripts/make-content, or alone: python3 assets/prefabs/People/make_customers.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import (component, controller, curve, mesh, node, part, rect, state, ui,  # noqa: E402
                            write)

# Triangles cost a software rasteriser dearly, the more so the smaller they are on screen, so
# small parts get few. Steps over each rounded edge of a box (every step adds triangles on all
# twelve edges), and sides around a thin ring's tube.
ROUNDED_STEPS = 2
THIN_RING_SIDES = 6

# ---------------- animation ----------------
def eul(x=0, y=0, z=0): return [x, y, z]
def clip(name, length, curves, loop=False): return state(name, length, curves, loop)

def states():
    S = []
    # idle: gentle breathing sway
    S.append(clip("ani_Idle", 2.4, [
        curve("", "localPosition.y", [(0, 0), (1.2, 0.02), (2.4, 0)]),
        curve("", "localEulerAngles", [(0, eul(0, 0, -1.5)), (1.2, eul(0, 0, 1.5)), (2.4, eul(0, 0, -1.5))]),
        curve("Head", "localEulerAngles", [(0, eul(0, 0, 2)), (1.2, eul(2, 0, -2)), (2.4, eul(0, 0, 2))]),
        curve("ArmL", "localEulerAngles", [(0, eul(0, 0, -6)), (1.2, eul(0, 0, -9)), (2.4, eul(0, 0, -6))]),
        curve("ArmR", "localEulerAngles", [(0, eul(0, 0, 6)), (1.2, eul(0, 0, 9)), (2.4, eul(0, 0, 6))]),
    ], loop=True))
    # walk: bounce, legs and arms swing
    S.append(clip("ani_Walk", 0.6, [
        curve("", "localPosition.y", [(0, 0), (0.15, 0.06), (0.3, 0), (0.45, 0.06), (0.6, 0)]),
        curve("", "localEulerAngles", [(0, eul(0, 0, -3)), (0.3, eul(0, 0, 3)), (0.6, eul(0, 0, -3))]),
        curve("LegL", "localEulerAngles", [(0, eul(22)), (0.3, eul(-22)), (0.6, eul(22))]),
        curve("LegR", "localEulerAngles", [(0, eul(-22)), (0.3, eul(22)), (0.6, eul(-22))]),
        curve("ArmL", "localEulerAngles", [(0, eul(-20, 0, -6)), (0.3, eul(20, 0, -6)), (0.6, eul(-20, 0, -6))]),
        curve("ArmR", "localEulerAngles", [(0, eul(20, 0, 6)), (0.3, eul(-20, 0, 6)), (0.6, eul(20, 0, 6))]),
        curve("Head", "localEulerAngles", [(0, eul(0, 0, 3)), (0.3, eul(0, 0, -3)), (0.6, eul(0, 0, 3))]),
    ], loop=True))
    # talk: head bobs and a hand gesture; six variants differ in rhythm and gesture
    def talk(name, length, nods, arm, lift, tilt):
        hk = [(0, eul())]
        step = length / (nods * 2 + 1)
        for i in range(nods):
            hk.append((step * (2 * i + 1), eul(8, 0, tilt)))
            hk.append((step * (2 * i + 2), eul(-2, 0, -tilt)))
        hk.append((length, eul()))
        side = 1 if arm == "ArmR" else -1
        rest = 6 * side
        ak = [(0, eul(0, 0, rest)), (length * 0.25, eul(-lift, 0, rest + 25 * side)),
              (length * 0.6, eul(-lift * 0.7, 0, rest + 15 * side)), (length, eul(0, 0, rest))]
        return clip(name, length, [
            curve("Head", "localEulerAngles", hk),
            curve(arm, "localEulerAngles", ak),
            curve("", "localPosition.y", [(0, 0), (length / 2, 0.02), (length, 0)]),
        ])
    S.append(talk("ani_Talk", 2.2, 3, "ArmR", 50, 3))
    for i, (n, arm, lift, tilt, l) in enumerate([(2, "ArmR", 70, 5, 2.0), (4, "ArmL", 45, -4, 2.4),
                                                 (3, "ArmL", 80, 2, 2.2), (2, "ArmR", 30, -6, 1.8),
                                                 (5, "ArmR", 60, 4, 2.6), (3, "ArmL", 55, 0, 2.0)]):
        S.append(talk("ani_Talk_%02d" % (i + 1), l, n, arm, lift, tilt))
    # happy: hops with arms up, a clap, a twirl
    def hop(name, spin=False, clap=False):
        L = 1.6
        c = [curve("", "localPosition.y", [(0, 0), (0.2, 0.28), (0.4, 0), (0.6, 0.28), (0.8, 0), (1.6, 0)], "OutQuad")]
        if spin:
            c.append(curve("", "localEulerAngles", [(0, eul()), (0.8, eul(0, 180, 0)), (1.6, eul(0, 360, 0))]))
        if clap:
            c.append(curve("ArmL", "localEulerAngles", [(0, eul(0, 0, -6)), (0.3, eul(-80, 0, 25)), (0.45, eul(-80, 0, 8)), (0.6, eul(-80, 0, 25)), (0.75, eul(-80, 0, 8)), (1.6, eul(0, 0, -6))]))
            c.append(curve("ArmR", "localEulerAngles", [(0, eul(0, 0, 6)), (0.3, eul(-80, 0, -25)), (0.45, eul(-80, 0, -8)), (0.6, eul(-80, 0, -25)), (0.75, eul(-80, 0, -8)), (1.6, eul(0, 0, 6))]))
        else:
            c.append(curve("ArmL", "localEulerAngles", [(0, eul(0, 0, -6)), (0.2, eul(0, 0, -150)), (1.2, eul(0, 0, -140)), (1.6, eul(0, 0, -6))]))
            c.append(curve("ArmR", "localEulerAngles", [(0, eul(0, 0, 6)), (0.2, eul(0, 0, 150)), (1.2, eul(0, 0, 140)), (1.6, eul(0, 0, 6))]))
        c.append(curve("Head", "localEulerAngles", [(0, eul()), (0.4, eul(-12)), (1.2, eul(-8)), (1.6, eul())]))
        return clip(name, L, c)
    S.append(hop("ani_Happy"))
    S.append(hop("ani_Happy_01"))
    S.append(hop("ani_Happy_02", clap=True))
    S.append(hop("ani_Happy_03", spin=True))
    # special: little idle fidgets
    def look(name):
        return clip(name, 2.4, [
            curve("Head", "localEulerAngles", [(0, eul()), (0.5, eul(0, 30, 4)), (1.2, eul(0, 30, 4)), (1.7, eul(0, -30, -4)), (2.1, eul(0, -30, -4)), (2.4, eul())]),
            curve("", "localEulerAngles", [(0, eul()), (0.5, eul(0, 8, 0)), (1.7, eul(0, -8, 0)), (2.4, eul())]),
        ])
    def stretch(name):
        return clip(name, 2.0, [
            curve("ArmL", "localEulerAngles", [(0, eul(0, 0, -6)), (0.6, eul(0, 0, -170)), (1.3, eul(0, 0, -165)), (2.0, eul(0, 0, -6))]),
            curve("ArmR", "localEulerAngles", [(0, eul(0, 0, 6)), (0.6, eul(0, 0, 170)), (1.3, eul(0, 0, 165)), (2.0, eul(0, 0, 6))]),
            curve("", "localPosition.y", [(0, 0), (0.8, 0.06), (1.3, 0.06), (2.0, 0)]),
            curve("Head", "localEulerAngles", [(0, eul()), (0.8, eul(-15)), (1.3, eul(-15)), (2.0, eul())]),
        ])
    def wave(name):
        return clip(name, 2.0, [
            curve("ArmR", "localEulerAngles", [(0, eul(0, 0, 6)), (0.3, eul(0, 0, 140)), (0.6, eul(0, 0, 110)), (0.9, eul(0, 0, 140)), (1.2, eul(0, 0, 110)), (1.5, eul(0, 0, 140)), (2.0, eul(0, 0, 6))]),
            curve("Head", "localEulerAngles", [(0, eul()), (0.4, eul(0, 0, -8)), (1.6, eul(0, 0, -8)), (2.0, eul())]),
        ])
    S.append(look("ani_Specially"))
    S.append(stretch("ani_Specially_01"))
    S.append(wave("ani_Specially_02"))
    # change: sniffs the perfume, leans back in delight
    S.append(clip("ani_Change_01", 2.4, [
        curve("Head", "localEulerAngles", [(0, eul()), (0.3, eul(10)), (0.6, eul(4)), (0.9, eul(10)), (1.4, eul(-18, 0, 6)), (2.0, eul(-14, 0, -6)), (2.4, eul())]),
        curve("", "localEulerAngles", [(0, eul()), (0.9, eul(5)), (1.4, eul(-6)), (2.4, eul())]),
        curve("ArmL", "localEulerAngles", [(0, eul(0, 0, -6)), (1.4, eul(-60, 0, 20)), (2.0, eul(-60, 0, 20)), (2.4, eul(0, 0, -6))]),
        curve("ArmR", "localEulerAngles", [(0, eul(0, 0, 6)), (1.4, eul(-60, 0, -20)), (2.0, eul(-60, 0, -20)), (2.4, eul(0, 0, 6))]),
    ]))
    # angry: hands on hips, head shake, a stomp
    S.append(clip("ani_Angry", 1.8, [
        curve("Head", "localEulerAngles", [(0, eul()), (0.2, eul(0, 18, 0)), (0.4, eul(0, -18, 0)), (0.6, eul(0, 18, 0)), (0.8, eul(0, -18, 0)), (1.0, eul(0, 0, 0)), (1.8, eul())]),
        curve("ArmL", "localEulerAngles", [(0, eul(0, 0, -6)), (0.2, eul(0, 0, -40)), (1.4, eul(0, 0, -40)), (1.8, eul(0, 0, -6))]),
        curve("ArmR", "localEulerAngles", [(0, eul(0, 0, 6)), (0.2, eul(0, 0, 40)), (1.4, eul(0, 0, 40)), (1.8, eul(0, 0, 6))]),
        curve("", "localPosition.y", [(0, 0), (1.0, 0), (1.15, 0.08), (1.3, 0), (1.8, 0)], "OutQuad"),
        curve("LegR", "localEulerAngles", [(0, eul()), (1.0, eul()), (1.15, eul(-25)), (1.3, eul()), (1.8, eul())]),
    ]))
    return S

CONTROLLER = "People/Customer"
write("anim/%s.json" % CONTROLLER, controller("ani_Idle", states()))
def animator():
    return {"type": "Animator", "controller": CONTROLLER}

# ---------------- body ----------------
SHOULDER = 1.42; HIP = 0.78; NECK = 1.6
def arm(side, skin, sleeve=None, sleeveLen=0.0):
    x = 0.34 * side
    ch = [part("Arm", "Capsule", skin, [0, -0.27, 0], radius=0.075, height=0.55, segments=8),
          part("Hand", "Sphere", skin, [0, -0.56, 0], radius=0.085, segments=8, rings=4)]
    return node("ArmL" if side < 0 else "ArmR", [x, SHOULDER, 0], children=ch, rot=[0, 0, 6 * side])

def leg(side, skin):
    return node("LegL" if side < 0 else "LegR", [0.13 * side, HIP, 0],
                children=[part("Leg", "Capsule", skin, [0, -0.36, 0], radius=0.09, height=0.72, segments=8)])

def body(name, skin, extras, male):
    torso_w = 0.25 if male else 0.23
    face = [part("Face", "Sphere", skin, [0, 0.4, 0], radius=0.42, segments=22, rings=16),
            part("EarL", "Sphere", skin, [-0.41, 0.38, 0], radius=0.08, segments=8, rings=4),
            part("EarR", "Sphere", skin, [0.41, 0.38, 0], radius=0.08, segments=8, rings=4),
            part("EyeL", "Sphere", "#3B2A3F", [-0.14, 0.43, 0.38], radius=0.05, segments=8, rings=4),
            part("EyeR", "Sphere", "#3B2A3F", [0.14, 0.43, 0.38], radius=0.05, segments=8, rings=4),
            part("ShineL", "Sphere", "#FFFFFF", [-0.125, 0.45, 0.425], radius=0.015, segments=6, rings=4, flags=["unlit", "noShadowCast"]),
            part("ShineR", "Sphere", "#FFFFFF", [0.155, 0.45, 0.425], radius=0.015, segments=6, rings=4, flags=["unlit", "noShadowCast"]),
            part("CheekL", "Sphere", "#E86A92", [-0.24, 0.32, 0.33], radius=0.06, segments=8, rings=4, opacity=0.55),
            part("CheekR", "Sphere", "#E86A92", [0.24, 0.32, 0.33], radius=0.06, segments=8, rings=4, opacity=0.55),
            part("Mouth", "Capsule", "#B0485E", [0, 0.27, 0.4], rot=[0, 0, 90], radius=0.022, height=0.09, segments=6),
            part("Nose", "Sphere", skin, [0, 0.35, 0.42], radius=0.035, segments=6, rings=4),
            node("HairParent", [0, 0.4, 0])] + extras
    rig = node("Rig", children=[
        part("Neck", "Cylinder", skin, [0, 1.56, 0], radius=0.09, height=0.12, segments=8),
        part("Torso", "Capsule", skin, [0, 1.14, 0], radius=torso_w, height=0.62, segments=8),
        leg(-1, skin), leg(1, skin), arm(-1, skin), arm(1, skin),
        node("Head", [0, NECK, 0], children=face),
    ], comps=[animator()])
    return node(name, comps=[{"type": "RoleControl", "hairParent": "Rig/Head/HairParent",
                              "roleAnimator": "Rig"}], children=[rig])

BODIES = {
    # name: skin, male, extras on the head
    "Man_A": ("#FFDCC4", True, [part("BrowL", "Capsule", "#5A3A28", [-0.14, 0.55, 0.37], rot=[0, 0, 80], radius=0.018, height=0.1, segments=6), part("BrowR", "Capsule", "#5A3A28", [0.14, 0.55, 0.37], rot=[0, 0, 100], radius=0.018, height=0.1, segments=6)]),
    "Man_B": ("#8D5A3B", True, [node("Glasses", [0, 0.43, 0.41], children=[
        part("LensL", "Torus", "#3B2A3F", [-0.14, 0, 0], rot=[90, 0, 0], radius=0.09, minor=0.014, rings=THIN_RING_SIDES, segments=16),
        part("LensR", "Torus", "#3B2A3F", [0.14, 0, 0], rot=[90, 0, 0], radius=0.09, minor=0.014, rings=THIN_RING_SIDES, segments=16),
        part("Bridge", "Box", "#3B2A3F", [0, 0.01, 0], size=[0.1, 0.02, 0.02])])]),
    "Man_C": ("#D9A67E", True, [part("Moustache", "Capsule", "#4A2E20", [0, 0.31, 0.4], rot=[0, 0, 90], radius=0.035, height=0.2, segments=12),
                               part("BrowL", "Box", "#4A2E20", [-0.14, 0.55, 0.37], size=[0.12, 0.03, 0.03]), part("BrowR", "Box", "#4A2E20", [0.14, 0.55, 0.37], size=[0.12, 0.03, 0.03])]),
    "Woman_A": ("#FFE3D3", False, [part("LashL", "Box", "#3B2A3F", [-0.19, 0.47, 0.36], rot=[0, 0, 25], size=[0.06, 0.015, 0.02]), part("LashR", "Box", "#3B2A3F", [0.19, 0.47, 0.36], rot=[0, 0, -25], size=[0.06, 0.015, 0.02])]),
    "Woman_B": ("#E8B48C", False, [part("LashL", "Box", "#3B2A3F", [-0.19, 0.47, 0.36], rot=[0, 0, 25], size=[0.06, 0.015, 0.02]), part("LashR", "Box", "#3B2A3F", [0.19, 0.47, 0.36], rot=[0, 0, -25], size=[0.06, 0.015, 0.02]), part("Freckles", "Sphere", "#C98A62", [0.22, 0.38, 0.35], radius=0.02, segments=6, rings=4)]),
    "Woman_C": ("#6B4230", False, [part("EarringL", "Sphere", "#F2C14E", [-0.42, 0.26, 0.02], radius=0.04, segments=8, rings=6, emission=[0.3, 0.22, 0.05, 1]), part("EarringR", "Sphere", "#F2C14E", [0.42, 0.26, 0.02], radius=0.04, segments=8, rings=6, emission=[0.3, 0.22, 0.05, 1]), part("LashL", "Box", "#1E1420", [-0.19, 0.47, 0.36], rot=[0, 0, 25], size=[0.06, 0.015, 0.02]), part("LashR", "Box", "#1E1420", [0.19, 0.47, 0.36], rot=[0, 0, -25], size=[0.06, 0.015, 0.02])]),
}

def template(folder, name, tree):
    write("prefabs/%s/%s.json" % (folder, name), tree)

for name, (skin, male, extras) in BODIES.items():
    template("People", name, body(name, skin, extras, male))

# ---------------- hair (under the head's HairParent, head centre at 0) ----------------
# The face is a sphere of 0.42; each cap's front (centre z + radius * z scale) stays near 0.40,
# behind it, so the cap frames the face instead of covering it.
def hair(name, color, pieces):
    template("Hair", name, node(name, children=pieces))
H = lambda n, shape, c, pos, **kw: part(n, shape, c, pos, **kw)
hair("Hair_Bob", "#3B2A3F", [H("Cap", "Sphere", "#3B2A3F", [0, 0.06, -0.08], scale=[1.1, 1.0, 1.08], radius=0.44, segments=22, rings=14),
                            H("Fringe", "RoundedBox", "#3B2A3F", [0, 0.28, 0.3], size=[0.7, 0.16, 0.2], radius=0.07, segments=ROUNDED_STEPS),
                            H("SideL", "RoundedBox", "#3B2A3F", [-0.38, -0.15, 0.02], size=[0.18, 0.5, 0.6], radius=0.08, segments=ROUNDED_STEPS),
                            H("SideR", "RoundedBox", "#3B2A3F", [0.38, -0.15, 0.02], size=[0.18, 0.5, 0.6], radius=0.08, segments=ROUNDED_STEPS)])
hair("Hair_Bun", "#C8956A", [H("Cap", "Sphere", "#C8956A", [0, 0.1, -0.08], scale=[1.06, 0.95, 1.06], radius=0.43, segments=22, rings=14),
                            H("Bun", "Sphere", "#C8956A", [0, 0.5, -0.12], radius=0.2, segments=12, rings=8),
                            H("Band", "Torus", "#E86A92", [0, 0.38, -0.1], rot=[10, 0, 0], radius=0.14, minor=0.03, rings=THIN_RING_SIDES, segments=16)])
hair("Hair_Curly", "#7A3B2E", [H("Cap", "Sphere", "#7A3B2E", [0, 0.08, -0.07], scale=[1.08, 0.95, 1.08], radius=0.43, segments=20, rings=12)] +
     [H("Curl%d" % i, "Sphere", "#7A3B2E", [x, y, z], radius=r, segments=8, rings=5) for i, (x, y, z, r) in enumerate([
         (-0.35, 0.25, 0.1, 0.16), (0.35, 0.25, 0.1, 0.16), (-0.2, 0.42, 0.15, 0.16), (0.2, 0.42, 0.15, 0.16), (0, 0.48, 0.05, 0.17),
         (-0.42, -0.05, -0.05, 0.15), (0.42, -0.05, -0.05, 0.15), (-0.38, -0.3, -0.1, 0.14), (0.38, -0.3, -0.1, 0.14), (0, 0.2, -0.38, 0.2)])])
hair("Hair_Long", "#2B1B14", [H("Cap", "Sphere", "#2B1B14", [0, 0.07, -0.08], scale=[1.08, 0.98, 1.08], radius=0.44, segments=22, rings=14),
                             H("Back", "RoundedBox", "#2B1B14", [0, -0.45, -0.22], size=[0.86, 0.95, 0.3], radius=0.14, segments=ROUNDED_STEPS),
                             H("Part", "Capsule", "#2B1B14", [0.1, 0.3, 0.3], rot=[0, 0, 70], radius=0.08, height=0.5, segments=12),
                             H("Flower", "Sphere", "#FFB38A", [0.36, 0.3, 0.2], radius=0.07, segments=8, rings=6)])
hair("Hair_Ponytail", "#E0B35A", [H("Cap", "Sphere", "#E0B35A", [0, 0.07, -0.06], scale=[1.06, 0.96, 1.06], radius=0.43, segments=22, rings=14),
                                 H("Tie", "Torus", "#7FD1B9", [0, 0.3, -0.44], rot=[80, 0, 0], radius=0.07, minor=0.03, rings=THIN_RING_SIDES, segments=12),
                                 H("Tail", "Capsule", "#E0B35A", [0, 0.0, -0.55], rot=[-20, 0, 0], radius=0.1, height=0.6, segments=12)])
hair("Hair_Short", "#5A3A28", [H("Cap", "Sphere", "#5A3A28", [0, 0.12, -0.06], scale=[1.04, 0.8, 1.04], radius=0.44, segments=20, rings=12),
                              H("Quiff", "RoundedBox", "#5A3A28", [0, 0.38, 0.22], rot=[-15, 0, 0], size=[0.5, 0.14, 0.22], radius=0.06, segments=ROUNDED_STEPS)])
hair("Hair_Slick", "#1E1420", [H("Cap", "Sphere", "#1E1420", [0, 0.1, -0.07], scale=[1.04, 0.82, 1.06], radius=0.44, segments=22, rings=14, shininess=80, specular=0.8),
                              H("Wave", "Capsule", "#1E1420", [-0.05, 0.4, 0.12], rot=[0, 0, 80], radius=0.1, height=0.56, segments=12, shininess=80, specular=0.8)])
hair("Hair_Spiky", "#E86A3A", [H("Cap", "Sphere", "#E86A3A", [0, 0.1, -0.06], scale=[1.04, 0.82, 1.04], radius=0.44, segments=20, rings=12)] +
     [H("Spike%d" % i, "Cylinder", "#E86A3A", [x, y, z], rot=[rx, 0, rz], radius=0.06, height=0.3, segments=4, scale=[1, 1, 1]) for i, (x, y, z, rx, rz) in enumerate([
         (0, 0.5, 0.05, 10, 0), (-0.2, 0.45, 0.1, 15, 25), (0.2, 0.45, 0.1, 15, -25), (-0.33, 0.3, 0, 0, 50), (0.33, 0.3, 0, 0, -50), (0, 0.42, -0.2, -30, 0), (-0.15, 0.4, -0.25, -35, 20), (0.15, 0.4, -0.25, -35, -20)])])

# ---------------- clothes (children of the figure; same rig names as the body) ----------------
def garment(name, children):
    template("Cloth", name, node(name, comps=[animator()], children=children))

def sleeves(color, length=0.3, r=0.095):
    out = []
    for side in (-1, 1):
        out.append(node("ArmL" if side < 0 else "ArmR", [0.34 * side, SHOULDER, 0], rot=[0, 0, 6 * side],
                        children=[part("Sleeve", "Capsule", color, [0, -length / 2 + 0.02, 0], radius=r, height=length, segments=8)]))
    return out

def trouser_legs(color, length=0.7, r=0.11):
    out = []
    for side in (-1, 1):
        out.append(node("LegL" if side < 0 else "LegR", [0.13 * side, HIP, 0],
                        children=[part("Pant", "Capsule", color, [0, -length / 2 + 0.04, 0], radius=r, height=length, segments=8)]))
    return out

def lathed(name, color, profile, pos, **kw):
    return part(name, "Lathe", color, pos, profile=profile, segments=24, **kw)

garment("Top_Blouse", [part("Shirt", "Capsule", "#FFF6EE", [0, 1.2, 0], radius=0.31, height=0.62, segments=16),
                       part("Collar", "Torus", "#E86A92", [0, 1.5, 0], radius=0.13, minor=0.035, rings=THIN_RING_SIDES, segments=16),
                       part("Bow", "Sphere", "#E86A92", [0, 1.43, 0.28], scale=[1.6, 0.8, 0.6], radius=0.05, segments=8, rings=6)] + sleeves("#FFF6EE", 0.34))
garment("Top_Hoodie", [part("Body", "Capsule", "#7FD1B9", [0, 1.2, 0], radius=0.33, height=0.66, segments=16),
                       part("Hood", "Torus", "#6BBBA4", [0, 1.52, -0.08], rot=[-20, 0, 0], radius=0.2, minor=0.07, segments=16),
                       part("Pocket", "RoundedBox", "#6BBBA4", [0, 1.02, 0.29], size=[0.36, 0.16, 0.06], radius=0.03, segments=ROUNDED_STEPS),
                       part("StringL", "Cylinder", "#FFFFFF", [-0.06, 1.36, 0.31], radius=0.012, height=0.14, segments=6),
                       part("StringR", "Cylinder", "#FFFFFF", [0.06, 1.36, 0.31], radius=0.012, height=0.14, segments=6)] + sleeves("#7FD1B9", 0.55, 0.1))
garment("Top_Sweater", [part("Knit", "Capsule", "#B79CE0", [0, 1.2, 0], radius=0.33, height=0.64, segments=16),
                        part("Stripe1", "Torus", "#FFF6EE", [0, 1.15, 0], rot=[0, 0, 0], radius=0.335, minor=0.025, rings=THIN_RING_SIDES, segments=24),
                        part("Stripe2", "Torus", "#FFF6EE", [0, 1.25, 0], radius=0.335, minor=0.025, rings=THIN_RING_SIDES, segments=24),
                        part("Neck", "Torus", "#9A80C8", [0, 1.5, 0], radius=0.12, minor=0.045, segments=16)] + sleeves("#B79CE0", 0.55, 0.1))
garment("Top_Tshirt", [part("Tee", "Capsule", "#FFB38A", [0, 1.2, 0], radius=0.31, height=0.62, segments=16),
                       part("Star", "Sphere", "#F2C14E", [0, 1.25, 0.3], scale=[1, 1, 0.4], radius=0.09, segments=5, rings=4)] + sleeves("#FFB38A", 0.2))
garment("Bottom_Jeans", [part("Waist", "Cylinder", "#4A6FA5", [0, 0.8, 0], radius=0.29, height=0.14, segments=16),
                         part("Belt", "Torus", "#8C5A3C", [0, 0.86, 0], radius=0.29, minor=0.02, rings=THIN_RING_SIDES, segments=20)] + trouser_legs("#4A6FA5"))
garment("Bottom_Shorts", [part("Waist", "Cylinder", "#5C8F6E", [0, 0.8, 0], radius=0.29, height=0.14, segments=16)] + trouser_legs("#5C8F6E", 0.3, 0.12))
garment("Bottom_Skirt", [lathed("Skirt", "#E86A92", [[0.0, 0.38], [0.42, 0.38], [0.3, 0.9], [0.0, 0.9]], [0, 0, 0]),
                         part("Hem", "Torus", "#FFF6EE", [0, 0.4, 0], radius=0.41, minor=0.02, rings=THIN_RING_SIDES, segments=24)])
garment("Bottom_Trousers", [part("Waist", "Cylinder", "#8C5A3C", [0, 0.8, 0], radius=0.29, height=0.14, segments=16)] + trouser_legs("#8C5A3C"))

garment("Cloth_Dress", [lathed("Dress", "#FFB38A", [[0.0, 0.35], [0.5, 0.35], [0.3, 0.95], [0.3, 1.45], [0.0, 1.55]], [0, 0, 0]),
                        part("Sash", "Torus", "#B79CE0", [0, 0.98, 0], radius=0.31, minor=0.04, rings=THIN_RING_SIDES, segments=24),
                        part("Dots", "Sphere", "#FFF6EE", [0.2, 0.6, 0.36], radius=0.04, segments=6, rings=4)] + sleeves("#FFB38A", 0.14, 0.1))
garment("Cloth_Gown", [lathed("Gown", "#B0486E", [[0.0, 0.04], [0.58, 0.04], [0.42, 0.6], [0.29, 1.0], [0.3, 1.45], [0.0, 1.52]], [0, 0, 0], shininess=60, specular=0.6),
                       part("Necklace", "Torus", "#F2C14E", [0, 1.48, 0.02], rot=[-15, 0, 0], radius=0.14, minor=0.02, rings=THIN_RING_SIDES, segments=16, emission=[0.3, 0.22, 0.05, 1]),
                       part("Gem", "Sphere", "#7FD1B9", [0, 1.4, 0.15], radius=0.04, segments=8, rings=6, emission=[0.1, 0.3, 0.25, 1])])
garment("Cloth_Kimono", [lathed("Robe", "#E04F5F", [[0.0, 0.08], [0.38, 0.08], [0.34, 0.8], [0.32, 1.45], [0.0, 1.55]], [0, 0, 0]),
                         part("Obi", "Cylinder", "#F2C14E", [0, 1.0, 0], radius=0.335, height=0.16, segments=24),
                         part("Knot", "RoundedBox", "#F2C14E", [0, 1.0, -0.36], size=[0.3, 0.2, 0.12], radius=0.04, segments=ROUNDED_STEPS),
                         part("Collar", "Box", "#FFF6EE", [0, 1.3, 0.29], rot=[0, 0, 45], size=[0.05, 0.34, 0.04])] + sleeves("#E04F5F", 0.45, 0.14))
garment("Cloth_Overalls", [part("Shirt", "Capsule", "#F6E3D8", [0, 1.2, 0], radius=0.31, height=0.62, segments=16),
                           part("Bib", "RoundedBox", "#3E6FB0", [0, 1.12, 0.22], size=[0.4, 0.38, 0.16], radius=0.05, segments=ROUNDED_STEPS),
                           part("StrapL", "Box", "#3E6FB0", [-0.15, 1.38, 0.18], rot=[-10, 0, 0], size=[0.07, 0.3, 0.2]),
                           part("StrapR", "Box", "#3E6FB0", [0.15, 1.38, 0.18], rot=[-10, 0, 0], size=[0.07, 0.3, 0.2]),
                           part("ButtonL", "Sphere", "#F2C14E", [-0.15, 1.26, 0.31], radius=0.03, segments=6, rings=4),
                           part("ButtonR", "Sphere", "#F2C14E", [0.15, 1.26, 0.31], radius=0.03, segments=6, rings=4),
                           part("Waist", "Cylinder", "#3E6FB0", [0, 0.86, 0], radius=0.3, height=0.2, segments=16)] + sleeves("#F6E3D8", 0.22) + trouser_legs("#3E6FB0"))
garment("Cloth_Suit", [part("Jacket", "Capsule", "#3B2A3F", [0, 1.18, 0], radius=0.33, height=0.7, segments=16),
                       part("Shirt", "Box", "#FFFFFF", [0, 1.33, 0.27], rot=[0, 0, 45], size=[0.16, 0.16, 0.08]),
                       part("Tie", "Box", "#E5534B", [0, 1.2, 0.31], size=[0.06, 0.24, 0.04]),
                       part("Rose", "Sphere", "#E86A92", [0.18, 1.34, 0.27], radius=0.04, segments=8, rings=6)] + sleeves("#3B2A3F", 0.55, 0.1) + trouser_legs("#3B2A3F"))

# ---------------- shoes (on the legs, the sole at the floor) ----------------
def shoes(name, color, sole, height=0.09, length=0.3, heel=False, boot=False):
    out = []
    for side in (-1, 1):
        ch = [part("Shoe", "RoundedBox", color, [0, -HIP + height / 2 + 0.01, 0.05], size=[0.19, height, length], radius=min(0.045, height / 2), segments=ROUNDED_STEPS),
              part("Sole", "Box", sole, [0, -HIP + 0.012, 0.05], size=[0.2, 0.024, length + 0.01])]
        if heel:
            ch.append(part("Heel", "Cylinder", sole, [0, -HIP + 0.06, -0.08], radius=0.03, height=0.12, segments=8))
        if boot:
            ch.append(part("Shaft", "Cylinder", color, [0, -HIP + 0.22, 0], radius=0.11, height=0.3, segments=12))
        out.append(node("LegL" if side < 0 else "LegR", [0.13 * side, HIP, 0], children=ch))
    template("Shoe", name, node(name, comps=[animator()], children=out))
shoes("Shoe_Boots", "#8C5A3C", "#3B2A3F", boot=True)
shoes("Shoe_Flats", "#E86A92", "#FFF6EE", height=0.06)
shoes("Shoe_Heels", "#C9922B", "#3B2A3F", height=0.07, heel=True)
shoes("Shoe_Loafers", "#5A2E1E", "#1E1420")
shoes("Shoe_Sandals", "#F2C14E", "#C8956A", height=0.04)
shoes("Shoe_Sneakers", "#FFFFFF", "#5CC98A", height=0.11)

# ---------------- effects ----------------
def fx_ps(**kw):
    d = {"type": "ParticleSystem"}; d.update(kw); return d
def fx(name, comps, children=None, active=True):
    template("Fx", name, node(name, comps=comps, children=children, active=active))

fx("Vip", [fx_ps(duration=2, looping=True, startLifetime=[1.2, 1.8], startSpeed=[0.2, 0.5], startSize=[0.08, 0.16],
                 startColor=["#FFE9A8", "#F2C14E"], emission={"rateOverTime": 26},
                 shape={"type": "Box", "size": [1.0, 2.2, 0.6]}, gravityModifier=-0.03,
                 colorOverLifetime=[[0, "#F2C14E00"], [0.2, "#F2C14EFF"], [1, "#F2C14E00"]],
                 sizeOverLifetime=[[0, 0.4], [0.3, 1], [1, 0.2]], renderer={"additive": True})],
   [node("Halo", [0, 0.06, 0], [mesh("Torus", "#F2C14E", radius=0.62, minor=0.03, segments=32, emission=[0.9, 0.7, 0.2, 1], opacity=0.85, flags=["noShadowCast"])]),
    node("Crown", [0, 2.72, 0], [mesh("Torus", "#F2C14E", radius=0.16, minor=0.03, segments=5, emission=[0.6, 0.45, 0.1, 1], flags=["noShadowCast"])])])

def burst(color1, color2, speed=(1.0, 2.0), count=24, size=(0.08, 0.16), gravity=0.2, shape=None, additive=True, loop=False, rate=0):
    d = fx_ps(duration=1.5, looping=loop, startLifetime=[0.8, 1.4], startSpeed=list(speed), startSize=list(size),
              startColor=[color1, color2], gravityModifier=gravity, emission={"rateOverTime": rate, "bursts": [{"time": 0, "count": count}]},
              shape=shape or {"type": "Sphere", "radius": 0.3},
              colorOverLifetime=[[0, color1 + "FF"], [1, color1 + "00"]], renderer={"additive": additive})
    return d
fx("ClientHappy", [burst("#F2C14E", "#FFB38A", count=30, gravity=0.3)], [node("Hearts", [0, 0, 0], [burst("#E86A92", "#FF9EC0", speed=(0.4, 0.8), count=10, gravity=-0.1, size=(0.12, 0.2))])])
fx("ClientSad", [fx_ps(duration=2, looping=True, startLifetime=[0.6, 1.0], startSpeed=[0.2, 0.4], startSize=[0.05, 0.09],
                       startColor=["#8FB8E8", "#6A8FC8"], gravityModifier=0.5, emission={"rateOverTime": 14},
                       shape={"type": "Box", "size": [0.7, 0.05, 0.3]}, renderer={"additive": False})],
   [node("Cloud", [0, 0.25, 0], [mesh("Sphere", "#9AA3B8", radius=0.22, segments=12, rings=8, opacity=0.85, flags=["noShadowCast"])])])
fx("Sick", [burst("#A6D86A", "#7FB04A", speed=(0.2, 0.5), count=16, gravity=-0.15, size=(0.1, 0.2), additive=False, loop=True, rate=6)])
fx("Helpless", [burst("#B7C2D6", "#8C96AA", speed=(0.2, 0.4), count=10, gravity=-0.1, size=(0.12, 0.2), additive=False, loop=True, rate=4)],
   [node("Sweat", [0.35, 0.1, 0.2], [mesh("Sphere", "#8FC8F0", radius=0.07, segments=10, rings=8, opacity=0.9, flags=["noShadowCast"])], scale=[0.8, 1.2, 0.8])])
fx("Heart", [burst("#E86A92", "#FF9EC0", speed=(0.5, 1.0), count=24, gravity=-0.2, size=(0.12, 0.22), loop=True, rate=10)])

# ---------------- reaction icons ----------------
# A reaction is a picture that faces the player, of one size on screen wherever it pops up: a
# screen label kept over the icon's point, under the screen's own panels. The icons are shown
# at ten times their authored size, so the float up is authored a tenth of what is seen.
REACTION_SIZE = 112  # canvas units
ICON_CONTROLLER = "Emoj/Float"
write("anim/%s.json" % ICON_CONTROLLER, controller("Float", [state("Float", 1.6, [
    curve("Icon", "localPosition.y", [(0, 0), (1.6, 0.012)], "OutQuad"),
    curve("Icon/Label/Picture", "localScale", [(0, [0.2, 0.2, 0.2]), (0.2, [1.15, 1.15, 1.15]),
                                               (0.35, [1, 1, 1]), (1.3, [1, 1, 1]),
                                               (1.6, [0.6, 0.6, 0.6])], "OutQuad")])]))
def icon(name, sprite):
    label = ui("Label", rect(), comps=[component("Canvas", sortOrder=-5), component("WorldLabels")],
               children=[ui("Picture", rect(size=(REACTION_SIZE, REACTION_SIZE)), comps=[
                   component("Image", sprite="Sprites/UI/" + sprite, preserveAspect=True,
                             raycastTarget=False)])])
    template("Emoj", name, node(name, comps=[{"type": "Animator", "controller": ICON_CONTROLLER}],
                                children=[node("Icon", children=[label])]))
for name, sprite in (("Emoj_Heart", "Heart"), ("Emoj_Star", "Star"), ("Emoj_Smile", "FaceHappy"),
                     ("Emoj_Cross", "Cross"), ("Emoj_Frown", "FaceSad"), ("Emoj_Drop", "Drop"),
                     ("Emoj_Question", "Question")):
    icon(name, sprite)

# ---------------- the queue stage the shop scene nests ----------------
stage = node("Customers", comps=[
    {"type": "CustomerQueue", "clientParents": "Clients",
     "clientPos": [[0, 0, -1.4], [-1.25, 0, -2.4], [1.25, 0, -2.4], [-2.2, 0, -2.75], [2.2, 0, -2.75]]},
    {"type": "CustomerReactions", "happyFx": "Fx/HappyFx", "sadFx": "Fx/SadFx",
     "butterfly": ["Fx/Sick", "Fx/Helpless", "Fx/Heart"], "EmojParent": "Emoj",
     "expressionDates": [["Prefabs/Emoj/Emoj_Heart", "Prefabs/Emoj/Emoj_Star", "Prefabs/Emoj/Emoj_Smile"],
                         ["Prefabs/Emoj/Emoj_Cross", "Prefabs/Emoj/Emoj_Frown"],
                         ["Prefabs/Emoj/Emoj_Drop", "Prefabs/Emoj/Emoj_Question"]]}],
    children=[node("Clients"), node("Emoj"),
              node("Fx", [0, 0, -1.4], children=[
                  {"name": "HappyFx", "template": "Prefabs/Fx/ClientHappy", "active": False, "transform": {"position": [0, 2.5, 0]}},
                  {"name": "SadFx", "template": "Prefabs/Fx/ClientSad", "active": False, "transform": {"position": [0, 2.75, 0]}},
                  {"name": "Sick", "template": "Prefabs/Fx/Sick", "active": False, "transform": {"position": [0, 2.4, 0.2]}},
                  {"name": "Helpless", "template": "Prefabs/Fx/Helpless", "active": False, "transform": {"position": [0, 2.4, 0.2]}},
                  {"name": "Heart", "template": "Prefabs/Fx/Heart", "active": False, "transform": {"position": [0, 2.4, 0.2]}}])])
template("People", "CustomerQueue", stage)
