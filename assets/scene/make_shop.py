import json
def mr(shape, color, **kw):
    m = {"shape": shape}
    for k in ("size","radius","height","segments","rings","minor","profile"):
        if k in kw: m[k] = kw.pop(k)
    c = {"type": "MeshRenderer", "mesh": m, "color": color}
    c.update(kw)
    return c
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None):
    o = {"name": name}
    t = {}
    if pos: t["position"] = pos
    if rot: t["rotation"] = rot
    if scale: t["scale"] = scale
    if t: o["transform"] = t
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

scene = []
scene.append(obj("GameManager", comps=[{"type": "GameManager", "config": {
    "LiquidH": 0.6, "DroptimeInterval": 0.8, "LiquidHIncrease": 0.1,
    "LiquidHBest": [0.4, 0.5], "LiquidHOver": [0.5, 0.8, 1.0],
    "WterDropColliderH": [-1.36, -0.62, -0.15]}}]))
scene.append(obj("Lighting", comps=[{"type": "SceneLighting", "clearColor": "#F6E3D8",
    "ambient": "#8C8590", "rimLight": 0.3, "lightDirection": [-0.4, -1.0, -0.6],
    "lightColor": "#FFF4E6", "lightIntensity": 1.05, "shadowSoftness": 1.5,
    "shadowStrength": 0.55, "shadowCenter": [0, 1, -1], "shadowRadius": 4.5}]))
scene.append(obj("Main Camera", pos=[0, 2.05, 5.6], rot=[-8, 0, 0],
    comps=[{"type": "Camera", "fieldOfView": 42, "nearClipPlane": 0.1, "farClipPlane": 40}]))

room = []
room.append(obj("Floor", pos=[0, -0.05, -1], comps=[mr("Box", "#C8956A", size=[12, 0.1, 12], flags=["noShadowCast"])]))
room.append(obj("BackWall", pos=[0, 2.5, -4.2], comps=[mr("Box", "#F6E3D8", size=[12, 5, 0.2], flags=["noShadowCast"])]))
room.append(obj("Wainscot", pos=[0, 0.45, -4.05], comps=[mr("Box", "#FFF6EE", size=[12, 0.9, 0.12])]))
room.append(obj("LeftWall", pos=[-3.2, 2.5, -1], comps=[mr("Box", "#FFF6EE", size=[0.2, 5, 8], flags=["noShadowCast"])]))
room.append(obj("RightWall", pos=[3.2, 2.5, -1], comps=[mr("Box", "#FFF6EE", size=[0.2, 5, 8], flags=["noShadowCast"])]))
# shelves with glowing bottles
bottle_colors = ["#E86A92", "#B79CE0", "#7FD1B9", "#FFB38A", "#F2C14E", "#E86A92", "#7FD1B9", "#B79CE0"]
profile = [[0, 0], [0.09, 0], [0.1, 0.02], [0.1, 0.16], [0.06, 0.22], [0.035, 0.24], [0.035, 0.3], [0, 0.3]]
shelves = []
for si, y in enumerate([1.75, 2.55, 3.35]):
    bottles = []
    for bi in range(7):
        x = -1.8 + bi * 0.6 + (0.15 if si % 2 else 0)
        col = bottle_colors[(bi + si * 3) % len(bottle_colors)]
        bottles.append(obj(f"Bottle{si}{bi}", pos=[x, 0.04, 0], scale=[1.3, 1.3, 1.3],
            comps=[mr("Lathe", col, profile=profile, segments=14, emission=col, opacity=0.85,
                      shininess=64, specular=0.6, flags=["glass"])]))
    shelves.append(obj(f"Shelf{si}", pos=[0, y, -3.85], children=[
        obj("Board", comps=[mr("RoundedBox", "#8C5A3C", size=[4.6, 0.08, 0.45], radius=0.03, segments=2)])] + bottles))
room.append(obj("Shelves", children=shelves))
# plants
for side, x in (("Left", -2.6), ("Right", 2.6)):
    room.append(obj(f"Plant{side}", pos=[x, 0, -3.2], children=[
        obj("Pot", comps=[mr("Cylinder", "#FFB38A", radius=0.28, height=0.55, segments=16)], pos=[0, 0.27, 0]),
        obj("Leaves", pos=[0, 0.95, 0], comps=[mr("Sphere", "#7FD1B9", radius=0.45, rings=8, segments=12)]),
        obj("Leaves2", pos=[0.15, 1.3, 0.05], comps=[mr("Sphere", "#5CC98A", radius=0.3, rings=8, segments=12)]),
    ]))
scene.append(obj("Shop", children=room))

counter = obj("Counter", pos=[0, 0, 0.3], children=[
    obj("Body", pos=[0, 0.5, 0], comps=[mr("RoundedBox", "#C8956A", size=[4.4, 1.0, 0.9], radius=0.05, segments=2)]),
    obj("Panel", pos=[0, 0.48, 0.46], comps=[mr("RoundedBox", "#8C5A3C", size=[4.0, 0.7, 0.04], radius=0.02, segments=2)]),
    obj("Top", pos=[0, 1.04, 0], comps=[mr("RoundedBox", "#F4F1EC", size=[4.6, 0.08, 1.05], radius=0.03, segments=2, shininess=48, specular=0.4)]),
    obj("Vein", pos=[0.6, 1.081, 0.1], rot=[0, 20, 0], comps=[mr("Box", "#D9D2CC", size=[1.4, 0.002, 0.02], flags=["noShadowCast"])]),
    obj("Tray", pos=[1.3, 1.1, 0.1], comps=[mr("RoundedBox", "#E86A92", size=[0.9, 0.04, 0.5], radius=0.02, segments=2)]),
    obj("Mortar", pos=[-1.2, 1.08, 0.1], children=[
        obj("Bowl", comps=[mr("Lathe", "#D9D2CC", profile=[[0, 0], [0.22, 0], [0.3, 0.08], [0.32, 0.2], [0.27, 0.2], [0.25, 0.09], [0, 0.06]], segments=20, shininess=32)])]),
])
scene.append(counter)

customer = obj("Customer", pos=[0, 0, -1.4], children=[
    obj("Legs", pos=[0, 0.45, 0], comps=[mr("Capsule", "#3B2A3F", radius=0.22, height=0.9, segments=12)]),
    obj("Body", pos=[0, 1.25, 0], comps=[mr("Capsule", "#B79CE0", radius=0.36, height=0.95, segments=16)]),
    obj("Head", pos=[0, 2.0, 0], comps=[mr("Sphere", "#FFD9C2", radius=0.34, rings=12, segments=18)]),
    obj("Hair", pos=[0, 2.12, -0.05], scale=[1.05, 0.85, 1.05], comps=[mr("Sphere", "#8C5A3C", radius=0.36, rings=12, segments=18)]),
    obj("EyeL", pos=[-0.11, 2.02, 0.31], comps=[mr("Sphere", "#3B2A3F", radius=0.04, rings=6, segments=8)]),
    obj("EyeR", pos=[0.11, 2.02, 0.31], comps=[mr("Sphere", "#3B2A3F", radius=0.04, rings=6, segments=8)]),
    obj("CheekL", pos=[-0.19, 1.93, 0.27], comps=[mr("Sphere", "#E86A92", radius=0.05, rings=6, segments=8, opacity=0.6)]),
    obj("CheekR", pos=[0.19, 1.93, 0.27], comps=[mr("Sphere", "#E86A92", radius=0.05, rings=6, segments=8, opacity=0.6)]),
])
scene.append(customer)
import os
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'shop.json'), 'w').write(json.dumps(scene, indent=1))
