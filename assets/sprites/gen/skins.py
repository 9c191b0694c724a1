"""Tool skin icons: containers (plates), hammers and grinding rods."""

import math
import zlib

from .svg import (GOLD, GOLD_RIM, LILAC, MARBLE, MINT, PEACH, PLUM, ROSE, VEIN, WHITE,
                  WOOD_DARK, WOOD_LIGHT, Svg, circle, darken, el, ellipse, fmt, group, lighten,
                  path, rect, rounded_polygon, star_points, stroke_kw)

# Surface colour (and a second colour for patterns) by the word after the tool's name.
FINISHES = {
    "Classic": ("#FAFAF7", "#7FA8E0"), "Marble": (MARBLE, VEIN), "Gold": (GOLD, GOLD_RIM),
    "Lotus": ("#8FD6B0", "#E9A3C2"), "Wood": (WOOD_LIGHT, WOOD_DARK),
    "Copper": ("#D98B5F", "#A65A36"), "Candy": ("#FF8FB1", WHITE),
    "Crystal": ("#CDE8FA", "#9DC6EC"), "Stone": ("#A9A2A6", "#7F777C"),
    "Bamboo": ("#9CCB6B", "#6F9E48"), "Silver": ("#DDE2EA", "#A9B2C0"),
    "Rainbow": ("#F7A1B8", "rainbow"), "Jade": ("#8FD6B0", "#5FAE88"),
}
RAINBOW = [ROSE, PEACH, GOLD, MINT, "#7FB8E8", LILAC]


def edge(c):
    return stroke_kw(darken(c, 0.45), 6)


def plate(s, finish):
    face, second = FINISHES.get(finish, (PEACH, darken(PEACH, 0.3)))
    out = [ellipse(96, 150, 80, 18, PLUM, opacity=0.15)]
    if finish == "Lotus":
        for a in range(-72, 73, 24):
            out.append(group([path("M0 0 Q-44 -40 0 -96 Q44 -40 0 0 Z", second,
                                   **edge(second))],
                             transform="translate(96 128) scale(1 0.8) rotate(%d)" % a))
    rim = ellipse(96, 114, 84, 44, face, **edge(face))
    if finish == "Gold":
        pts = []
        for i in range(48):
            a = i * math.pi * 2 / 48
            r = 1.0 if i % 2 == 0 else 0.93
            pts.append((96 + 86 * r * math.cos(a), 114 + 46 * r * math.sin(a)))
        rim = path(rounded_polygon(pts, 4), face, **edge(face))
    out.append(ellipse(96, 124, 84, 44, darken(face, 0.15)))
    out.append(rim)
    well = s.linear([(0, darken(face, 0.08)), (1, lighten(face, 0.3))])
    out.append(ellipse(96, 114, 58, 28, well, **stroke_kw(darken(face, 0.2), 3)))
    if finish == "Classic":
        out.append(ellipse(96, 114, 72, 36, "none", **stroke_kw(second, 4)))
    if finish == "Marble":
        out.append(path("M30 104 Q60 96 70 116 Q80 132 120 128", "none",
                        **stroke_kw(darken(second, 0.2), 3)))
        out.append(path("M130 90 Q150 100 170 96", "none", **stroke_kw(darken(second, 0.2), 3)))
    out.append(path("M40 96 Q60 78 100 74", "none", **stroke_kw(WHITE, 6), opacity=0.7))
    return out


def hammer(s, finish):
    face, second = FINISHES.get(finish, (PEACH, darken(PEACH, 0.3)))
    handle = WOOD_LIGHT if finish != "Candy" else WHITE
    hx, hy, turn = 84, 74, -30  # head centre; the handle runs down and to the right
    out = [ellipse(96, 178, 60, 10, PLUM, opacity=0.15)]
    out.append(group([rect(-10, 0, 20, 116, 9, handle, **edge(handle)),
                      rect(-4, 20, 5, 84, 2.5, WHITE, opacity=0.35)],
                     transform="translate(%d %d) rotate(%d)" % (hx, hy, turn)))
    if finish == "Candy":
        out.append(circle(hx, hy, 48, face, **edge(face)))
        for a in range(0, 360, 60):
            out.append(path("M%d %d L%s %s A48 48 0 0 1 %s %s Z" % (
                hx, hy, fmt(hx + 48 * math.cos(math.radians(a))),
                fmt(hy + 48 * math.sin(math.radians(a))),
                fmt(hx + 48 * math.cos(math.radians(a + 30))),
                fmt(hy + 48 * math.sin(math.radians(a + 30)))), WHITE, opacity=0.85))
        out.append(circle(hx, hy, 48, "none", **edge(face)))
        out.append(path("M%d %d Q%d %d %d %d" % (hx - 30, hy - 14, hx - 26, hy - 30, hx - 10,
                                                 hy - 36), "none", **stroke_kw(WHITE, 6)))
    elif finish == "Crystal":
        out.append(path(rounded_polygon(star_points(hx, hy, 56, 29), 6),
                        s.linear([(0, WHITE), (1, face)]), **edge(second)))
        out.append(path(rounded_polygon(star_points(hx, hy, 24, 12), 3), WHITE, opacity=0.7))
    else:
        out.append(group([
            rect(-54, -32, 108, 64, 18, s.linear([(0, lighten(face, 0.25)), (1, face)]),
                 **edge(face)),
            rect(-62, -36, 20, 72, 8, second, **edge(second)),
            rect(42, -36, 20, 72, 8, second, **edge(second)),
            rect(-36, -24, 72, 10, 5, WHITE, opacity=0.4),
        ], transform="translate(%d %d) rotate(%d)" % (hx, hy, turn)))
    return out


def rod(s, finish):
    face, second = FINISHES.get(finish, (PEACH, darken(PEACH, 0.3)))
    out = [ellipse(96, 178, 50, 10, PLUM, opacity=0.15)]
    shape = "M-14 -78 Q-16 -90 0 -90 Q16 -90 14 -78 L24 40 Q30 78 0 80 Q-30 78 -24 40 Z"
    if finish == "Silver":
        shape = "M-9 -82 Q-10 -92 0 -92 Q10 -92 9 -82 L15 50 Q18 80 0 82 Q-18 80 -15 50 Z"
    fill = s.linear([(0, lighten(face, 0.3)), (1, face)], 0, 0, 1, 0)
    parts = [path(shape, fill, **edge(face))]
    if finish == "Bamboo":
        for y in (-50, -10, 30):
            parts.append(el("line", x1=-20, y1=y, x2=20, y2=y, **stroke_kw(second, 6)))
    if finish == "Rainbow":
        stripes = s.clip(path(shape, "#000"))
        bands = []
        for i, c in enumerate(RAINBOW):
            y = -92 + i * 30
            bands.append(path("M-40 %d L40 %d L40 %d L-40 %d Z" % (y + 14, y - 8, y + 14,
                                                                  y + 36), c))
        parts.append(group(bands, clip_path=stripes))
        parts.append(path(shape, "none", **edge(face)))
    if finish == "Stone":
        for x, y in ((-6, -40), (8, 0), (-10, 30), (6, 54)):
            parts.append(circle(x, y, 3, second))
    parts.append(path("M-8 -70 L-12 40", "none", **stroke_kw(WHITE, 5), opacity=0.55))
    out.append(group(parts, transform="translate(96 92) rotate(30)"))
    return out


KINDS = {"Plate": plate, "Hammer": hammer, "Rod": rod}
TYPE_KIND = {0: "Plate", 1: "Hammer", 2: "Rod"}


def skin(name, skin_type):
    kind, _, finish = name.partition("_")
    if kind not in KINDS:
        kind = TYPE_KIND.get(skin_type, "Plate")
    if finish not in FINISHES:
        finish = list(FINISHES)[zlib.crc32(name.encode("utf-8")) % len(FINISHES)]
    s = Svg(192, 192)
    s.add(*KINDS[kind](s, finish))
    return s


def register(cat, skins):
    for name, skin_type in skins:
        if "Skin/" + name in cat.sprites:
            continue
        cat.put("Skin/" + name, skin(name, skin_type), note="tool skin icon")
