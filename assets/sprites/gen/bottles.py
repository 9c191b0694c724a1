"""Perfume bottles: the finished perfumes, their silhouettes, bottle bodies and caps."""

import math
import zlib

from .svg import (GOLD, GOLD_RIM, LILAC, MINT, PEACH, PLUM, ROSE, SILHOUETTE, WHITE, WOOD_DARK,
                  WOOD_LIGHT, Svg, circle, darken, el, ellipse, fmt, group, lighten, mix,
                  mirrored_profile, path, polygon_path, rect, rounded_polygon, smooth_closed,
                  star_points, stroke_kw)

CX = 128.0
BOTTOM = 228.0


# Each body: (outline path, top of the body where the neck starts, half width of the neck,
# facet lines drawn on the glass).
def body_round():
    prof = [(104, 30), (112, 62), (140, 84), (176, 86), (208, 72), (226, 40)]
    return smooth_closed(mirrored_profile(CX, prof)), 104, 17, []


def body_tall():
    d = rounded_polygon([(CX - 46, 96), (CX + 46, 96), (CX + 50, BOTTOM), (CX - 50, BOTTOM)], 22)
    return d, 96, 15, []


def body_teardrop():
    prof = [(92, 16), (110, 34), (150, 68), (190, 84), (216, 72), (228, 36)]
    return smooth_closed(mirrored_profile(CX, prof)), 92, 13, []


def body_square():
    d = rounded_polygon([(CX - 74, 100), (CX + 74, 100), (CX + 74, BOTTOM), (CX - 74, BOTTOM)],
                        30)
    return d, 100, 20, ["M%s 118 L%s 212" % (fmt(CX + 52), fmt(CX + 52))]


def body_flask():
    d = rounded_polygon([(CX - 24, 84), (CX + 24, 84), (CX + 82, BOTTOM), (CX - 82, BOTTOM)], 18)
    return d, 84, 18, []


def body_octagon():
    w, top = 84, 112
    pts = [(CX - w * 0.55, top), (CX + w * 0.55, top), (CX + w, top + 34), (CX + w, BOTTOM - 30),
           (CX + w * 0.6, BOTTOM), (CX - w * 0.6, BOTTOM), (CX - w, BOTTOM - 30),
           (CX - w, top + 34)]
    facets = ["M%s %s L%s %s" % (fmt(CX - w * 0.5), top + 30, fmt(CX - w * 0.5), BOTTOM - 26),
              "M%s %s L%s %s" % (fmt(CX + w * 0.5), top + 30, fmt(CX + w * 0.5), BOTTOM - 26)]
    return rounded_polygon(pts, 10), top, 18, facets


def body_diamond():
    top = 92
    pts = [(CX - 40, top), (CX + 40, top), (CX + 82, top + 52), (CX, BOTTOM), (CX - 82, top + 52)]
    facets = ["M%s %s L%s %s L%s %s" % (fmt(CX - 82), top + 52, fmt(CX - 30), top + 52, fmt(CX),
                                        BOTTOM),
              "M%s %s L%s %s L%s %s" % (fmt(CX + 82), top + 52, fmt(CX + 30), top + 52, fmt(CX),
                                        BOTTOM),
              "M%s %s L%s %s" % (fmt(CX - 30), top + 52, fmt(CX - 14), top),
              "M%s %s L%s %s" % (fmt(CX + 30), top + 52, fmt(CX + 14), top)]
    return rounded_polygon(pts, 10), top, 14, facets


def body_gourd():
    prof = [(86, 14), (96, 34), (118, 40), (138, 28), (150, 46), (180, 76), (210, 70), (228, 40)]
    return smooth_closed(mirrored_profile(CX, prof)), 86, 12, []


def body_heart():
    d = ("M128 112 C108 88 58 86 50 128 C44 164 84 196 128 226 C172 196 212 164 206 128 "
         "C198 86 148 88 128 112 Z")
    return d, 106, 14, []


BODIES = {
    "round": body_round, "tall": body_tall, "teardrop": body_teardrop, "square": body_square,
    "flask": body_flask, "octagon": body_octagon, "diamond": body_diamond, "gourd": body_gourd,
    "heart": body_heart,
}


def cap(kind, colour, base, neck):
    """A cap sitting on the neck's top at y = base; returns SVG elements."""
    rim = darken(colour, 0.4)
    hi = lighten(colour, 0.45)
    sk = stroke_kw(rim, 5)
    w = neck + 8
    out = [rect(CX - w, base - 10, 2 * w, 14, 5, mix(colour, rim, 0.3), **sk)]
    top = base - 10
    if kind == "dome":
        out.append(path("M%s %s Q%s %s %s %s Z" % (fmt(CX - w - 6), top, fmt(CX), top - 80,
                                                    fmt(CX + w + 6), top), colour, **sk))
        out.append(path("M%s %s Q%s %s %s %s" % (fmt(CX - w + 4), top - 10, fmt(CX - w + 6),
                                                  top - 30, fmt(CX - 6), top - 36), "none",
                        **stroke_kw(hi, 5)))
    elif kind == "flat":
        out.append(rect(CX - w - 10, top - 46, 2 * w + 20, 48, 8, colour, **sk))
        out.append(rect(CX - w - 2, top - 40, 8, 34, 4, hi, opacity=0.8))
    elif kind == "ball":
        out.append(circle(CX, top - 30, 32, colour, **sk))
        out.append(ellipse(CX - 11, top - 42, 10, 7, hi, opacity=0.9))
    elif kind == "wood":
        out.append(rect(CX - w - 6, top - 58, 2 * w + 12, 60, 14, WOOD_LIGHT,
                        **stroke_kw(WOOD_DARK, 5)))
        for dx in (-10, 4, 18):
            out.append(el("line", x1=CX + dx, y1=top - 48, x2=CX + dx, y2=top - 8,
                          **stroke_kw(WOOD_DARK, 3), opacity=0.35))
    elif kind == "flower":
        petals = []
        for i in range(6):
            a = math.radians(i * 60 - 90)
            petals.append(circle(CX + 20 * math.cos(a), top - 34 + 20 * math.sin(a), 17, colour,
                                 **sk))
        out.append(group(petals))
        out.append(group([circle(CX + 20 * math.cos(math.radians(i * 60 - 90)),
                                 top - 34 + 20 * math.sin(math.radians(i * 60 - 90)), 14, colour)
                          for i in range(6)]))
        out.append(circle(CX, top - 34, 14, GOLD, **stroke_kw(GOLD_RIM, 4)))
    elif kind == "crown":
        x0, x1, y1 = CX - w - 10, CX + w + 10, top - 56
        pts = [(x0, top), (x0 - 4, y1), (CX - w * 0.5, top - 32), (CX, y1 - 10),
               (CX + w * 0.5, top - 32), (x1 + 4, y1), (x1, top)]
        out.append(path(rounded_polygon(pts, 5), colour, **sk))
        for x, y in ((x0 - 4, y1), (CX, y1 - 10), (x1 + 4, y1)):
            out.append(circle(x, y, 7, lighten(colour, 0.3), **stroke_kw(rim, 4)))
    elif kind == "gem":
        pts = [(CX - 34, top - 30), (CX - 18, top - 62), (CX + 18, top - 62), (CX + 34, top - 30),
               (CX, top + 2)]
        out.append(path(rounded_polygon(pts, 4), colour, **sk))
        out.append(path("M%s %s L%s %s L%s %s L%s %s" % (
            fmt(CX - 34), top - 30, fmt(CX + 34), top - 30, fmt(CX), top + 2, fmt(CX - 34),
            top - 30), "none", **stroke_kw(rim, 3), opacity=0.5))
        out.append(path("M%s %s L%s %s L%s %s Z" % (fmt(CX - 18), top - 56, fmt(CX - 4),
                                                     top - 56, fmt(CX - 20), top - 34), hi,
                        opacity=0.9))
    elif kind == "leaf":
        out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            fmt(CX), top, fmt(CX - 44), top - 40, fmt(CX + 6), top - 80, fmt(CX + 40),
            top - 36, fmt(CX), top), colour, **sk))
        out.append(path("M%s %s Q%s %s %s %s" % (fmt(CX), top - 4, fmt(CX - 4), top - 40,
                                                  fmt(CX + 6), top - 70), "none",
                        **stroke_kw(rim, 3), opacity=0.6))
    elif kind == "spire":
        out.append(path(rounded_polygon([(CX - w - 4, top), (CX + w + 4, top), (CX, top - 84)], 6),
                        colour, **sk))
        out.append(circle(CX, top - 20, 9, lighten(colour, 0.3), **stroke_kw(rim, 3)))
    elif kind == "heart":
        d = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % tuple(fmt(v) for v in (
            CX, top, CX - 52, top - 34, CX - 24, top - 74, CX, top - 50, CX + 24, top - 74,
            CX + 52, top - 34, CX, top)))
        out.append(path(d, colour, **sk))
    return out


# How far each cap reaches above its collar.
CAP_HEIGHT = {"dome": 44, "flat": 48, "ball": 64, "wood": 60, "flower": 72, "crown": 74,
              "gem": 64, "leaf": 82, "spire": 86, "heart": 66}

CAP_KINDS = ["dome", "flat", "ball", "wood", "flower", "crown", "gem", "leaf", "spire", "heart"]

# The look of each perfume: body, cap, cap colour, liquid colour, label emblem.
PERFUMES = {
    "MorningRose": ("round", "flower", "#F48FB1", "#F06A8C", "heart"),
    "CitrusBreeze": ("tall", "flat", GOLD, "#D9E85A", "sun"),
    "LavenderDream": ("teardrop", "ball", "#C9B4EE", "#A78BDB", "moon"),
    "CoffeeHouse": ("square", "wood", WOOD_LIGHT, "#A0683C", "bean"),
    "ForestWalk": ("flask", "leaf", "#6FC08A", "#6CB88A", "leaf"),
    "AmberNight": ("octagon", "crown", GOLD, "#E8912E", "star"),
    "CrystalBloom": ("diamond", "gem", "#D2C6F5", "#C7B8F2", "sparkle"),
    "SpiceMarket": ("gourd", "spire", "#E0894F", "#C0503A", "drop"),
}

BODY_SPRITES = {
    "Round": "round", "Square": "square", "Tall": "tall", "Heart": "heart",
    "Crystal": "diamond", "Teardrop": "teardrop", "Flask": "flask", "Octagon": "octagon",
    "Gourd": "gourd",
}
CAP_SPRITES = {k.capitalize(): k for k in CAP_KINDS}
CAP_COLOURS = {"dome": GOLD, "flat": "#E8A0B8", "ball": LILAC, "wood": WOOD_LIGHT,
               "flower": "#F48FB1", "crown": GOLD, "gem": "#B9E3F5", "leaf": MINT,
               "spire": PEACH, "heart": ROSE}


def emblem(kind, cx, cy, colour):
    if kind == "heart":
        return path("M%s %s c-10 -7 -12 -14 -7 -18 c4 -3 7 0 7 3 c0 -3 3 -6 7 -3 c5 4 3 11 -7 18 Z"
                    % (fmt(cx), fmt(cy + 8)), colour)
    if kind == "sun":
        rays = [el("line", x1=cx + 8 * math.cos(a), y1=cy + 8 * math.sin(a),
                   x2=cx + 12 * math.cos(a), y2=cy + 12 * math.sin(a), **stroke_kw(colour, 2.5))
                for a in [i * math.pi / 4 for i in range(8)]]
        return group([circle(cx, cy, 5.5, colour)] + rays)
    if kind == "moon":
        return path("M%s %s a10 10 0 1 0 8 14 a8 8 0 1 1 -8 -14 Z" % (fmt(cx + 2), fmt(cy - 9)),
                    colour)
    if kind == "bean":
        return group([ellipse(cx, cy, 7, 10, colour, transform="rotate(25 %s %s)" % (
            fmt(cx), fmt(cy))), path("M%s %s q4 10 -1 20" % (fmt(cx - 1), fmt(cy - 10)), "none",
                                     **stroke_kw(WHITE, 2))])
    if kind == "leaf":
        return path("M%s %s q-12 -10 0 -22 q12 12 0 22 Z" % (fmt(cx), fmt(cy + 11)), colour)
    if kind == "star":
        return path(rounded_polygon(star_points(cx, cy + 1, 11, 5), 1.5), colour)
    if kind == "sparkle":
        return path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(
            fmt(v) for v in (cx, cy - 12, cx + 2, cy - 2, cx + 12, cy, cx + 2, cy + 2, cx,
                             cy + 12, cx - 2, cy + 2, cx - 12, cy, cx - 2, cy - 2, cx, cy - 12)),
            colour)
    return path("M%s %s q9 11 0 18 q-9 -7 0 -18 Z" % (fmt(cx), fmt(cy - 10)), colour)


def label_place(body):
    return {"round": 162, "tall": 158, "teardrop": 178, "square": 164, "flask": 176,
            "octagon": 170, "diamond": 136, "gourd": 192, "heart": 150}[body]


def bottle(s, body, cap_kind, cap_colour, liquid, emblem_kind, level=0.38, glass=None):
    """Draws a bottle into s in the 256 box; liquid None draws empty glass."""
    d, top, neck, facets = BODIES[body]()
    glass_edge = darken(liquid or glass or "#9FC4D8", 0.45)
    s.add(ellipse(CX, BOTTOM + 10, 78, 12, PLUM, opacity=0.16))
    # Neck behind the cap.
    neck_top = top - 24
    s.add(rect(CX - neck, neck_top, 2 * neck, top - neck_top + 8, 4,
               lighten(glass or liquid or "#CFE6F0", 0.6), **stroke_kw(glass_edge, 5)))
    body_clip = s.clip(path(d, "#000"))
    s.add(path(d, lighten(liquid or glass or "#CFE6F0", 0.72), opacity=0.95))
    if liquid:
        y0 = top + (BOTTOM - top) * level
        grad = s.linear([(0, lighten(liquid, 0.25)), (0.5, liquid), (1, darken(liquid, 0.18))],
                        0, y0, 0, BOTTOM, units="userSpaceOnUse")
        s.add(group([
            rect(0, y0, 256, 256, 0, grad),
            ellipse(CX, y0, 120, 7, lighten(liquid, 0.45)),
            circle(CX - 30, y0 + 40, 5, WHITE, opacity=0.35),
            circle(CX + 24, y0 + 62, 3.5, WHITE, opacity=0.35),
        ], clip_path=body_clip))
    # Glass: a soft reflection on the left and a glint on the right.
    s.add(group([
        path("M%s %s Q%s %s %s %s" % (fmt(CX - 58), fmt(top + 40), fmt(CX - 64),
                                       fmt((top + BOTTOM) / 2), fmt(CX - 48),
                                       fmt(BOTTOM - 24)), "none", **stroke_kw(WHITE, 12),
             opacity=0.55),
        circle(CX + 44, top + 30, 6, WHITE, opacity=0.8),
    ], clip_path=body_clip))
    for f in facets:
        s.add(path(f, "none", **stroke_kw(WHITE, 3), opacity=0.55))
    s.add(path(d, "none", **stroke_kw(glass_edge, 6)))
    if emblem_kind:
        ly = label_place(body)
        s.add(rect(CX - 24, ly - 20, 48, 40, 10, "#FFF6EE", **stroke_kw(GOLD_RIM, 3)))
        s.add(emblem(emblem_kind, CX, ly, darken(liquid or ROSE, 0.15)))
    if cap_kind:
        s.add(*cap(cap_kind, cap_colour, neck_top + 2, neck))


def style_for(name):
    if name in PERFUMES:
        return PERFUMES[name]
    # An unknown perfume still gets a picture of its own, picked from its name.
    h = zlib.crc32(name.encode("utf-8"))
    bodies = list(BODIES)
    colours = [ROSE, LILAC, MINT, PEACH, GOLD, "#7FB8E8", "#E07A5F"]
    return (bodies[h % len(bodies)], CAP_KINDS[(h >> 4) % len(CAP_KINDS)],
            colours[(h >> 8) % len(colours)], colours[(h >> 12) % len(colours)], "star")


def fit(elements, top, bottom, box=256.0, margin=6.0):
    """Scales a drawing spanning top..bottom (about x = CX) to fit the box when it is taller."""
    height = bottom - top
    k = min(1.0, (box - 2 * margin) / height)
    dy = margin + (box - 2 * margin - height * k) / 2.0 - top * k
    return group(elements, transform="translate(%s %s) scale(%s)" % (
        fmt(CX - CX * k), fmt(dy), fmt(k)))


def bottle_extent(body, cap_kind):
    _, top, _, _ = BODIES[body]()
    cap_top = top - 24 + 2 - 10 - (CAP_HEIGHT[cap_kind] if cap_kind else 0)
    return cap_top, BOTTOM + 22


def perfume(name, silhouette=False):
    s = Svg(256, 256)
    body, cap_kind, cap_colour, liquid, emb = style_for(name)
    inner = Svg(256, 256)
    inner.count = 100  # keeps ids unique when the drawing is wrapped below
    bottle(inner, body, cap_kind, cap_colour, liquid, emb)
    top, bottom = bottle_extent(body, cap_kind)
    s.defs.extend(inner.defs)
    if silhouette:
        body_only = [e for e in inner.body if 'opacity="0.16"' not in e]  # no floor shadow
        s.add(group([fit(body_only, top, bottom)], filter=s.silhouette_filter(SILHOUETTE)))
    else:
        s.add(fit(inner.body, top, bottom))
    return s


def body_sprite(kind):
    s = Svg(160, 160, view=(256, 256))
    inner = Svg(256, 256)
    bottle(inner, kind, None, None, None, None, glass="#BFDDEB")
    s.defs.extend(inner.defs)
    top, bottom = bottle_extent(kind, None)
    k = 232.0 / (bottom - top)
    s.add(group(inner.body, transform="translate(%s %s) scale(%s)" % (
        fmt(CX - CX * k), fmt(12 - top * k), fmt(k))))
    return s


def cap_sprite(kind):
    s = Svg(160, 160, view=(256, 256))
    base = 180.0
    top = base - 10 - CAP_HEIGHT[kind]
    k = min(2.2, 200.0 / (base + 4 - top), 200.0 / 110.0)
    s.add(ellipse(CX, 236, 70, 12, PLUM, opacity=0.14))
    s.add(group(cap(kind, CAP_COLOURS[kind], base, 18), transform="translate(%s %s) scale(%s)" % (
        fmt(CX - CX * k), fmt(228 - (base + 4) * k), fmt(k))))
    return s


def register(cat, perfumes, bodies, caps):
    for name in perfumes:
        cat.put("Perfume/" + name, perfume(name), note="perfume")
        cat.put("Shadow/" + name, perfume(name, silhouette=True), note="perfume silhouette")
    for name in bodies:
        key = name.split("_", 1)[-1]
        kind = BODY_SPRITES.get(key, list(BODIES)[zlib.crc32(name.encode()) % len(BODIES)])
        cat.put("Body/" + name, body_sprite(kind), note="bottle body")
    for name in caps:
        key = name.split("_", 1)[-1]
        kind = CAP_SPRITES.get(key, CAP_KINDS[zlib.crc32(name.encode()) % len(CAP_KINDS)])
        cat.put("Cap/" + name, cap_sprite(kind), note="bottle cap")
