"""Writes the perfume effects a customer shows when wearing the perfume: one template per
Effect name of the perfume table (Fx/PetalRain, ...), placed around a standing customer (feet at
the origin, head about 2 units up). Run it with scripts/make-content, or alone:
python3 assets/prefabs/Fx/make_perfume_fx.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from make.templates import load_table, node, write  # noqa: E402


def system(sprite, colours, rate, lifetime, speed, size, shape, gravity=0.0, additive=False,
           fade=None, grow=None, spin=True, drag=0.0, burst=0):
    """One looping particle system of sprite (white, tinted by colours)."""
    first = colours[0]
    ps = {"type": "ParticleSystem", "duration": 2.0, "looping": True,
          "startLifetime": list(lifetime), "startSpeed": list(speed), "startSize": list(size),
          "startColor": list(colours), "gravityModifier": gravity, "drag": drag,
          "simulationSpace": "World",
          "emission": {"rateOverTime": rate,
                       "bursts": [{"time": 0, "count": burst}] if burst else []},
          "shape": shape,
          "colorOverLifetime": fade or [[0, first + "00"], [0.15, first + "FF"], [0.8, first + "FF"],
                                        [1, first + "00"]],
          "renderer": {"additive": additive, "sprite": "Sprites/Fx/" + sprite}}
    if spin:
        ps["startRotation"] = [0, 360]
    if grow:
        ps["sizeOverLifetime"] = grow
    return ps


def box(size, centre):
    return {"type": "Box", "size": list(size)}, centre


def effect(name, parts):
    """parts: (system, centre) pairs; the first is the root's own, the others its children."""
    (first, at), rest = parts[0], parts[1:]
    children = [node("Layer%d" % (k + 1), pos=c, comps=[ps]) for k, (ps, c) in enumerate(rest)]
    return node(name, children=[node("Main", pos=at, comps=[first])] + children)


def rain(sprite, colours, rate, size, gravity, top=3.1):
    shape, centre = box([1.8, 0.1, 1.2], [0, top, 0])
    return system(sprite, colours, rate, [2.6, 3.4], [0.05, 0.25], size, shape, gravity,
                  drag=0.6), centre


def rise(sprite, colours, rate, size, gravity, at=0.9, additive=False, grow=None):
    shape, centre = box([1.3, 0.5, 0.8], [0, at, 0])
    return system(sprite, colours, rate, [2.0, 3.0], [0.2, 0.5], size, shape, gravity,
                  additive=additive, grow=grow, drag=0.3), centre


def halo(sprite, colours, rate, size, radius=0.95, at=1.7, additive=True, speed=(0.03, 0.18)):
    return system(sprite, colours, rate, [1.2, 2.2], speed, size,
                  {"type": "Sphere", "radius": radius}, additive=additive,
                  grow=[[0, 0.3], [0.4, 1.0], [1, 0.1]]), [0, at, 0]


EFFECTS = {
    "PetalRain": [rain("Petal", ["#F48FB1", "#FFC1D6"], 16, [0.1, 0.17], 0.05),
                  rain("Petal", ["#E86A92", "#FFFFFF"], 6, [0.07, 0.12], 0.06, top=2.9),
                  halo("Sparkle", ["#FFE3EE", "#FFFFFF"], 6, [0.06, 0.12])],
    "CitrusBubbles": [rise("Bubble", ["#FFF1A8", "#C8F2C8"], 12, [0.1, 0.22], -0.03),
                      rise("Dot", ["#F7E04A", "#FFB38A"], 10, [0.04, 0.08], -0.05, at=1.2,
                           additive=True)],
    "LavenderStars": [halo("Star", ["#B79CE0", "#E5D6FF"], 16, [0.08, 0.16]),
                      halo("Sparkle", ["#D9C8FF", "#FFFFFF"], 8, [0.05, 0.1], radius=1.15)],
    "CoffeeSteam": [rise("Wisp", ["#E9D8C4", "#C8A88A"], 7, [0.3, 0.5], -0.04, at=1.4,
                         grow=[[0, 0.5], [1, 1.6]]),
                    rise("Dot", ["#8C5A3C", "#C8956A"], 6, [0.04, 0.07], -0.02, at=1.0)],
    "ForestLeaves": [rain("Leaf", ["#7FD1B9", "#5CC98A"], 12, [0.11, 0.18], 0.045),
                     rain("Leaf", ["#3E9B6E", "#A8E0B0"], 6, [0.08, 0.13], 0.05, top=2.8)],
    "AmberFireflies": [halo("Glow", ["#FFC46B", "#F2C14E"], 18, [0.08, 0.14], radius=1.1),
                       halo("Dot", ["#FFE08A", "#FFB347"], 10, [0.04, 0.07], radius=0.8)],
    "CrystalSparkles": [halo("Sparkle", ["#FFFFFF", "#CDE8FA"], 20, [0.08, 0.16], speed=(0.1, 0.35)),
                        halo("Star", ["#9DC6EC", "#FFFFFF"], 8, [0.06, 0.11], radius=0.7)],
    "SpiceSwirl": [rise("Wisp", ["#E5534B", "#FFB38A"], 6, [0.25, 0.4], -0.05, at=1.3,
                        additive=True, grow=[[0, 0.4], [1, 1.4]]),
                   rise("Dot", ["#C9922B", "#E86A5B"], 14, [0.04, 0.08], -0.06, at=1.0,
                        additive=True)],
}


def main():
    wanted = sorted({row["Effect"] for row in load_table("Perfume")})
    missing = [name for name in wanted if name not in EFFECTS]
    if missing:
        sys.exit("make_perfume_fx: no effect made for %s (Perfume.json)" % ", ".join(missing))
    for name in wanted:
        write("prefabs/Fx/%s.json" % name, effect(name, EFFECTS[name]))


if __name__ == "__main__":
    main()
