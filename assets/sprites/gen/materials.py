"""Raw material icons: small (Min), large (Max) and silhouette (Shadow)."""

import math
import zlib

from .svg import (GOLD, PLUM, SILHOUETTE, WHITE, Svg, circle, darken, el, ellipse, fmt, group,
                  lighten, mix, path, polygon_path, rounded_polygon, smooth_closed, stroke_kw)

LEAF = "#6DBE7D"


def sk(c, w=6):
    return stroke_kw(darken(c, 0.45), w)


def leaf(cx, cy, length, width, angle, colour=LEAF, vein=True):
    d = "M0 0 Q%s %s %s 0 Q%s %s 0 0 Z" % (fmt(length * 0.5), fmt(-width), fmt(length),
                                            fmt(length * 0.5), fmt(width))
    parts = [path(d, colour, **sk(colour, 5))]
    if vein:
        parts.append(path("M%s 0 L%s 0" % (fmt(length * 0.12), fmt(length * 0.8)), "none",
                          **stroke_kw(darken(colour, 0.3), 3), opacity=0.7))
    return group(parts, transform="translate(%s %s) rotate(%s)" % (fmt(cx), fmt(cy), fmt(angle)))


def shine(cx, cy, r, opacity=0.7):
    return path("M%s %s A%s %s 0 0 1 %s %s" % (
        fmt(cx - r * 0.7), fmt(cy - r * 0.1), fmt(r * 0.75), fmt(r * 0.75), fmt(cx - r * 0.1),
        fmt(cy - r * 0.72)), "none", **stroke_kw(WHITE, max(3, r * 0.14)), opacity=opacity)


def rose(s):
    c = "#F06A8C"
    out = [leaf(74, 184, 70, 22, 160), leaf(182, 184, 70, 22, 20)]
    outer = []
    for i in range(20):
        a = i * math.pi / 10
        r = 80 if i % 2 == 0 else 70
        outer.append((128 + r * math.cos(a), 124 + r * 0.92 * math.sin(a)))
    out.append(path(smooth_closed(outer), s.radial([(0, lighten(c, 0.3)), (1, c)]), **sk(c)))
    for r, a0, col in ((54, 0.6, lighten(c, 0.12)), (36, 2.6, lighten(c, 0.24)),
                       (20, 4.4, lighten(c, 0.34))):
        out.append(path("M%s %s A%s %s 0 1 1 %s %s" % (
            fmt(128 + r * math.cos(a0)), fmt(124 + r * math.sin(a0)), fmt(r), fmt(r),
            fmt(128 + r * math.cos(a0 + 4.4)), fmt(124 + r * math.sin(a0 + 4.4))), "none",
            **stroke_kw(darken(c, 0.28), 6)))
    out.append(circle(128, 124, 9, darken(c, 0.2)))
    out.append(shine(104, 96, 48, 0.55))
    return out


def lemon(s):
    c = "#F7D84A"
    body = "M40 120 Q44 60 120 56 Q196 54 214 112 Q220 128 232 132 Q214 140 208 156 " \
           "Q186 206 112 200 Q52 194 40 150 Q30 142 24 136 Q34 130 40 120 Z"
    out = [path(body, s.linear([(0, lighten(c, 0.3)), (1, c)]), **sk(c)),
           shine(100, 100, 50)]
    for x, y in ((150, 90), (170, 120), (120, 150), (90, 120)):
        out.append(circle(x, y, 2.5, darken(c, 0.25), opacity=0.5))
    out.append(leaf(132, 60, 56, 16, -40))
    return out


def coffee(s):
    c = "#7A4A2C"
    out = []
    for cx, cy, a in ((96, 136, -30), (160, 118, 25)):
        out.append(group([
            ellipse(0, 0, 46, 62, s.linear([(0, lighten(c, 0.25)), (1, c)]), **sk(c)),
            path("M-4 -56 Q22 -20 -6 6 Q-28 30 2 56", "none", **stroke_kw(darken(c, 0.45), 8)),
            path("M-26 -30 Q-34 -10 -28 8", "none", **stroke_kw(WHITE, 6), opacity=0.35),
        ], transform="translate(%d %d) rotate(%d)" % (cx, cy, a)))
    return out


def quartz(s):
    c = "#D9D1F7"
    out = []
    for cx, base, w, h, a in ((92, 214, 44, 120, -18), (164, 214, 40, 100, 20),
                              (128, 218, 52, 168, 0)):
        top = base - h
        pts = [(cx - w / 2, base), (cx - w / 2, top + 28), (cx, top), (cx + w / 2, top + 28),
               (cx + w / 2, base)]
        face = s.linear([(0, WHITE), (1, c)], 0, 0, 1, 0)
        out.append(group([
            path(rounded_polygon(pts, 4), face, **stroke_kw(darken(c, 0.5), 6)),
            path("M%s %s L%s %s L%s %s" % (fmt(cx), fmt(top), fmt(cx + 4), fmt(top + 30),
                                           fmt(cx + 4), fmt(base)), "none",
                 **stroke_kw(darken(c, 0.25), 3)),
            path(polygon_path([(cx - w / 2 + 6, top + 32), (cx - 4, top + 12),
                               (cx - 4, base - 20), (cx - w / 2 + 6, base - 10)]), WHITE,
                 opacity=0.5),
        ], transform="rotate(%d %s %d)" % (a, fmt(cx), base)))
    out.append(path("M60 214 Q128 200 196 214 L196 224 L60 224 Z", "#B9AEDB",
                    **stroke_kw(darken("#B9AEDB", 0.4), 5)))
    return out


def mint(s):
    c = "#58C28A"
    out = [path("M128 230 L128 120", "none", **stroke_kw(darken(c, 0.3), 8))]
    for cx, cy, a, l in ((128, 196, 200, 86), (128, 196, -20, 86), (128, 150, 215, 76),
                         (128, 150, -35, 76), (128, 116, -90, 84)):
        out.append(leaf(cx, cy, l, 30, a, c))
    return out


def cedar(s):
    bark, wood = "#8C5A3C", "#E9C29A"
    out = [ellipse(128, 132, 96, 88, bark, **sk(bark)),
           ellipse(128, 128, 80, 72, wood, **stroke_kw(darken(wood, 0.35), 4))]
    for r in (56, 38, 20):
        out.append(ellipse(128, 128, r * 1.1, r, "none", **stroke_kw(darken(wood, 0.25), 4),
                           opacity=0.7))
    out.append(circle(128, 128, 6, darken(wood, 0.35)))
    out.append(path("M176 70 L218 30", "none", **stroke_kw(bark, 9)))
    out.append(leaf(204, 42, 36, 12, -80, "#4F9E6A", False))
    out.append(leaf(210, 36, 36, 12, 10, "#4F9E6A", False))
    return out


def amber(s):
    c = "#E8912E"
    pts = [(70, 90), (130, 46), (196, 80), (214, 150), (168, 214), (90, 208), (46, 150)]
    out = [path(rounded_polygon(pts, 26), s.radial([(0, "#FFD27A"), (1, c)], 0.4, 0.35, 0.7),
                **sk(c)),
           path(rounded_polygon([(90, 90), (130, 64), (150, 76), (104, 110)], 8), WHITE,
                opacity=0.55),
           leaf(142, 150, 40, 12, -30, darken(c, 0.35), False),
           circle(170, 180, 6, WHITE, opacity=0.5)]
    return out


def clove(s):
    c = "#8B3A2B"
    out = []
    for x, y, a in ((86, 150, -25), (128, 140, 0), (170, 150, 25)):
        out.append(group([
            path("M0 0 L0 86", "none", **stroke_kw(darken(c, 0.2), 14)),
            circle(0, -18, 22, c, **sk(c)),
            circle(-14, -32, 11, lighten(c, 0.15), **sk(c, 4)),
            circle(14, -32, 11, lighten(c, 0.15), **sk(c, 4)),
            circle(0, -42, 11, lighten(c, 0.2), **sk(c, 4)),
            circle(-6, -22, 5, WHITE, opacity=0.35),
        ], transform="translate(%d %d) rotate(%d)" % (x, y - 40, a)))
    return out


def juniper(s):
    c = "#4B5FA6"
    out = [path("M40 200 Q120 150 214 60", "none", **stroke_kw("#6B4A36", 8))]
    for i, t in enumerate((0.2, 0.4, 0.6, 0.8)):
        x = 40 + 174 * t
        y = 200 - 140 * t
        for side in (-1, 1):
            out.append(el("line", x1=x, y1=y, x2=x + 26 * side, y2=y - 30, **stroke_kw(
                "#3F8A5E", 5)))
    for cx, cy, r in ((110, 130, 34), (150, 152, 30), (96, 172, 28), (150, 104, 24)):
        out.append(circle(cx, cy, r, s.radial([(0, "#8497D9"), (1, c)], 0.35, 0.35, 0.7),
                          **sk(c)))
        out.append(circle(cx - r * 0.35, cy - r * 0.35, r * 0.22, WHITE, opacity=0.55))
    return out


def lavender(s):
    c = "#9D7FD8"
    out = []
    for x, a in ((96, -14), (128, 0), (160, 14)):
        buds = [path("M0 0 L0 72", "none", **stroke_kw("#5FA36E", 7))]
        for k in range(7):
            y = -k * 18
            for side in (-1, 1):
                buds.append(ellipse(side * 9, y + 10, 10, 13, lighten(c, 0.08 * (k % 3)),
                                    **sk(c, 4)))
        buds.append(ellipse(0, -128, 9, 12, lighten(c, 0.2), **sk(c, 4)))
        out.append(group(buds, transform="translate(%d 150) rotate(%d)" % (x, a)))
    return [group(out, transform="translate(0 8)")]


def vanilla(s):
    pod = "#4A2E22"
    out = []
    for a in (-28, 18):
        out.append(group([
            path("M-8 -96 Q10 -40 8 0 Q6 60 -4 100 Q-16 60 -16 0 Q-18 -50 -8 -96 Z", pod,
                 **sk(pod)),
            path("M-4 -80 Q4 -20 -2 80", "none", **stroke_kw(lighten(pod, 0.3), 3)),
        ], transform="translate(128 136) rotate(%d)" % a))
    petals = [ellipse(0, -26, 16, 28, "#FFF3CF", **sk("#F3E5C0", 4),
                      transform="rotate(%d)" % (i * 72)) for i in range(5)]
    out.append(group(petals + [circle(0, 0, 12, GOLD, **sk(GOLD, 4))],
                     transform="translate(176 74)"))
    return out


def jasmine(s):
    c = "#FFF7E0"
    out = [path("M120 118 Q132 180 118 226 M184 150 Q170 190 130 206", "none",
                **stroke_kw("#4F9E6A", 6)),
           leaf(124, 192, 62, 20, 200), leaf(146, 198, 58, 18, -20)]
    for cx, cy, size in ((120, 112, 1.0), (186, 148, 0.62)):
        petals = []
        for i in range(5):
            petals.append(path("M0 0 Q-26 -30 0 -64 Q26 -30 0 0 Z", c,
                               **stroke_kw(darken("#F3D9A8", 0.35), 5),
                               transform="rotate(%d)" % (i * 72)))
        petals.append(circle(0, 0, 13, "#F7C948", **sk("#F7C948", 4)))
        out.append(group(petals, transform="translate(%d %d) scale(%s)" % (cx, cy, fmt(size))))
    return out


def generic(s, name):
    colours = ["#E86A92", "#B79CE0", "#7FD1B9", "#FFB38A", "#F2C14E", "#7FB8E8"]
    c = colours[zlib.crc32(name.encode("utf-8")) % len(colours)]
    return [circle(128, 132, 84, c, **sk(c)), shine(110, 104, 60), leaf(150, 56, 60, 18, -50)]


DRAWINGS = {
    "Rose": rose, "Lemon": lemon, "Coffee": coffee, "Quartz": quartz, "Mint": mint,
    "Cedar": cedar, "Amber": amber, "Clove": clove, "Juniper": juniper, "Lavender": lavender,
    "Vanilla": vanilla, "Jasmine": jasmine,
}


def drawing(name, size, silhouette=False):
    s = Svg(size, size, view=(256, 256))
    fn = DRAWINGS.get(name)
    parts = fn(s) if fn else generic(s, name)
    if silhouette:
        s.add(group(parts, filter=s.silhouette_filter(SILHOUETTE)))
    else:
        s.add(ellipse(128, 236, 86, 12, PLUM, opacity=0.14))
        s.add(*parts)
    return s


def register(cat, icons):
    for name in icons:
        cat.put("Min/" + name, drawing(name, 128), note="raw material icon")
        cat.put("Max/" + name, drawing(name, 256), note="raw material picture")
        cat.put("Shadow/" + name, drawing(name, 256, silhouette=True),
                note="raw material silhouette")
