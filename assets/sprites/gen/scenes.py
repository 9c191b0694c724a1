"""Step icons of the making of a perfume, and the shop upgrade icons."""

from . import glyphs
from .svg import (CREAM, GOLD, GOLD_RIM, LILAC, MINT, PEACH, PLUM, ROSE, WHITE, WOOD_DARK,
                  WOOD_LIGHT, Svg, circle, darken, el, ellipse, fmt, group, lighten, path, rect,
                  rounded_polygon, stroke_kw)

WATER = "#7FB8E8"


def e(c, w=5):
    return stroke_kw(darken(c, 0.45), w)


def talk():
    return [path("M14 22 Q14 12 24 12 L76 12 Q86 12 86 22 L86 56 Q86 66 76 66 L44 66 L26 84 "
                 "L28 66 L24 66 Q14 66 14 56 Z", ROSE, **e(ROSE)),
            circle(34, 39, 6, WHITE), circle(50, 39, 6, WHITE), circle(66, 39, 6, WHITE)]


def palette():
    return [path("M58 10 L78 30 L70 38 L50 18 Z", PLUM, opacity=0.8),
            path("M52 30 L64 42 L34 72 Q28 78 22 72 Q16 66 22 60 Z", LILAC, **e(LILAC)),
            path("M20 78 Q26 88 20 94 Q14 88 20 78 Z", ROSE, **e(ROSE, 3))]


def choose():
    return [rect(12, 40, 76, 46, 8, WOOD_LIGHT, **e(WOOD_LIGHT)),
            rect(36, 54, 28, 8, 4, WOOD_DARK),
            circle(34, 30, 14, ROSE, **e(ROSE)), circle(62, 28, 12, GOLD, **e(GOLD)),
            path("M46 36 Q52 14 70 16 Q62 34 46 36 Z", MINT, **e(MINT, 4))]


def broken():
    return [group([rect(-6, -6, 12, 58, 6, WOOD_LIGHT, **e(WOOD_LIGHT)),
                   rect(-26, -22, 52, 26, 8, "#A9A2A6", **e("#A9A2A6"))],
                  transform="translate(54 40) rotate(-35)"),
            path("M18 82 L28 70 L36 84 Z", PEACH, **e(PEACH, 4)),
            path("M66 84 L76 74 L84 86 Z", PEACH, **e(PEACH, 4))]


def grind():
    return [group([rect(-7, -44, 14, 56, 7, "#A9A2A6", **e("#A9A2A6"))],
                  transform="translate(62 44) rotate(30)"),
            path("M12 50 L88 50 Q86 88 50 88 Q14 88 12 50 Z", CREAM, **e("#D9C7BC")),
            ellipse(50, 50, 38, 8, "#EAD9CE", **e("#D9C7BC", 4))]


def liquid():
    return [path("M50 10 Q82 50 80 64 Q78 88 50 88 Q22 88 20 64 Q18 50 50 10 Z", WATER,
                 **e(WATER)),
            path("M34 60 Q34 74 46 78", "none", **stroke_kw(WHITE, 6), opacity=0.8)]


def bottle():
    return [rect(40, 12, 20, 18, 4, "#DDEFF7", **e("#9FC4D8")),
            rect(20, 28, 60, 60, 18, "#DDEFF7", **e("#9FC4D8")),
            path("M22 60 L78 60 L78 72 Q78 86 64 86 L36 86 Q22 86 22 72 Z", ROSE),
            rect(20, 28, 60, 60, 18, "none", **e("#9FC4D8"))]


def canning():
    return [path("M20 14 L80 14 L58 44 L58 60 L42 60 L42 44 Z", "#DDEFF7", **e("#9FC4D8")),
            path("M50 66 Q60 78 56 86 Q50 92 44 86 Q40 78 50 66 Z", ROSE, **e(ROSE, 4))]


def cap():
    return [rect(30, 56, 40, 14, 4, GOLD_RIM, **e(GOLD)),
            path("M22 58 Q50 -4 78 58 Z", GOLD, **e(GOLD)),
            path("M34 46 Q36 30 46 24", "none", **stroke_kw(WHITE, 5), opacity=0.8),
            rect(36, 70, 28, 18, 4, "#DDEFF7", **e("#9FC4D8"))]


def qte():
    return [glyphs.spray(ROSE, CREAM)]


STEPS = {
    "Talk": talk, "Palette": palette, "Choose": choose, "Broken": broken, "Grind": grind,
    "Liquid": liquid, "Bottle1": bottle, "Canning": canning, "Bottle2": cap, "QTE": qte,
}


def step_icon(fn):
    s = Svg(112, 112)
    s.add(circle(56, 60, 52, "#E6CDBE"))
    s.add(circle(56, 56, 52, CREAM))
    s.add(circle(56, 56, 49, "none", **stroke_kw(WHITE, 3)))
    s.add(group(fn(), transform="translate(11 11) scale(0.9)"))
    return s


def desk(s):
    return [ellipse(80, 146, 66, 10, PLUM, opacity=0.15),
            rect(22, 64, 116, 78, 10, WOOD_LIGHT, **e(WOOD_LIGHT, 6)),
            rect(14, 52, 132, 20, 8, "#F4F1EC", **e("#D9D2CC", 6)),
            rect(36, 84, 40, 44, 6, lighten(WOOD_LIGHT, 0.2), **e(WOOD_LIGHT, 4)),
            rect(86, 84, 40, 44, 6, lighten(WOOD_LIGHT, 0.2), **e(WOOD_LIGHT, 4)),
            path("M98 50 Q98 28 114 28 Q130 28 130 50 Z", GOLD, **e(GOLD, 5)),
            circle(114, 24, 5, GOLD, **e(GOLD, 3))]


def furniture(s):
    return [ellipse(80, 146, 66, 10, PLUM, opacity=0.15),
            rect(26, 20, 108, 120, 10, WOOD_LIGHT, **e(WOOD_LIGHT, 6)),
            rect(36, 30, 88, 44, 4, lighten(WOOD_LIGHT, 0.35)),
            rect(36, 84, 88, 44, 4, lighten(WOOD_LIGHT, 0.35)),
            rect(42, 46, 14, 28, 4, ROSE, **e(ROSE, 3)), rect(62, 40, 14, 34, 4, LILAC,
                                                            **e(LILAC, 3)),
            circle(98, 62, 11, MINT, **e(MINT, 3)),
            rect(44, 100, 16, 28, 4, GOLD, **e(GOLD, 3)), rect(92, 96, 20, 32, 6, PEACH,
                                                              **e(PEACH, 3))]


def decor(s):
    pot = "#E88A6A"
    leaves = []
    for a, l in ((-60, 54), (-25, 64), (10, 60), (45, 50), (-95, 40)):
        leaves.append(group([path("M0 0 Q%s -14 %s 0 Q%s 14 0 0 Z" % (l / 2, l, l / 2), "#6DBE7D",
                                  **e("#6DBE7D", 4))],
                            transform="translate(80 84) rotate(%d)" % (a - 90)))
    return [ellipse(80, 146, 50, 10, PLUM, opacity=0.15)] + leaves + [
        path("M46 86 L114 86 L104 142 L56 142 Z", pot, **e(pot, 6)),
        rect(40, 80, 80, 16, 6, lighten(pot, 0.15), **e(pot, 5)),
        circle(62, 40, 8, ROSE, **e(ROSE, 3)), circle(104, 48, 7, GOLD, **e(GOLD, 3))]


def shop_icon(fn):
    s = Svg(160, 160)
    s.add(*fn(s))
    return s


def register(cat):
    for name, fn in STEPS.items():
        cat.put("Step/" + name, step_icon(fn), note="making step icon")
    for name, fn in (("Desk", desk), ("Furniture", furniture), ("Decor", decor)):
        cat.put("Shop/" + name, shop_icon(fn), note="shop upgrade icon")
