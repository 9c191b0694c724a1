"""Rewards and feedback: coins, stars, keys, chests, faces, marks, effects."""

import math

from . import glyphs
from .svg import (GOLD, GOLD_RIM, GREEN, LILAC, MINT, PEACH, PLUM, RED, ROSE, WHITE,
                  WOOD_DARK, WOOD_LIGHT, Svg, circle, darken, el, ellipse, fmt, group, lighten,
                  mix, path, rect, rounded_polygon, star_points, stroke_kw)
from .ui import crown_shape


def coin_shape(s, cx, cy, r):
    return [
        circle(cx, cy + r * 0.1, r, GOLD_RIM),
        circle(cx, cy, r, s.linear([(0, "#FFE08A"), (1, GOLD)])),
        circle(cx, cy, r, "none", **stroke_kw(GOLD_RIM, r * 0.08)),
        circle(cx, cy, r * 0.7, "none", **stroke_kw(mix(GOLD, GOLD_RIM, 0.6), r * 0.07)),
        path(rounded_polygon(star_points(cx, cy + r * 0.04, r * 0.42, r * 0.19), r * 0.04),
             mix(GOLD, GOLD_RIM, 0.55)),
        path("M%s %s A%s %s 0 0 1 %s %s" % (
            fmt(cx - r * 0.62), fmt(cy - r * 0.2), fmt(r * 0.66), fmt(r * 0.66),
            fmt(cx - r * 0.1), fmt(cy - r * 0.64)), "none", **stroke_kw(WHITE, r * 0.1),
            opacity=0.7),
    ]


def coin():
    s = Svg(128, 128)
    s.add(*coin_shape(s, 64, 60, 56))
    return s


def coin_pile():
    s = Svg(192, 192)
    s.add(ellipse(96, 168, 80, 16, PLUM, opacity=0.14))
    for cx, cy in ((56, 128), (136, 128), (96, 136), (76, 92), (118, 96), (96, 58)):
        s.add(*coin_shape(s, cx, cy, 34))
    return s


def star_full():
    s = Svg(128, 128)
    pts = star_points(64, 68, 60, 28)
    s.add(path(rounded_polygon(pts, 8), GOLD_RIM, transform="translate(0 5)"))
    s.add(path(rounded_polygon(pts, 8), s.linear([(0, "#FFE27A"), (1, GOLD)]),
               **stroke_kw(GOLD_RIM, 6)))
    s.add(path(rounded_polygon(star_points(64, 68, 36, 17), 5), "#FFE9A0", opacity=0.6))
    s.add(ellipse(52, 52, 9, 5, WHITE, opacity=0.75, transform="rotate(-35 52 52)"))
    return s


def star_empty():
    s = Svg(128, 128)
    pts = star_points(64, 68, 60, 28)
    s.add(path(rounded_polygon(pts, 8), "#CDB9AE", transform="translate(0 5)"))
    s.add(path(rounded_polygon(pts, 8), "#EADCD4", **stroke_kw("#CDB9AE", 6)))
    s.add(path(rounded_polygon(star_points(64, 72, 34, 16), 5), "#DECBC1", opacity=0.8))
    return s


def key_shape(colour, rim, highlight=True):
    ring = ("M%s %s a26 26 0 1 0 52 0 a26 26 0 1 0 -52 0 Z "
            "M%s %s a11 11 0 1 1 22 0 a11 11 0 1 1 -22 0 Z") % (10, 44, 25, 44)
    shaft = rounded_polygon([(58, 38), (118, 38), (118, 52), (110, 52), (110, 66), (98, 66),
                             (98, 52), (90, 52), (90, 62), (80, 62), (80, 52), (58, 52)], 3)
    parts = [
        path(shaft, colour, **stroke_kw(rim, 5)),
        path(ring, colour, fill_rule="evenodd", **stroke_kw(rim, 5)),
    ]
    if highlight:
        parts.append(path("M18 34 Q22 24 32 21", "none", **stroke_kw(WHITE, 4), opacity=0.75))
        parts.append(el("line", x1=64, y1=42, x2=112, y2=42, **stroke_kw(WHITE, 3),
                        opacity=0.6))
    return group(parts, transform="rotate(-30 64 64) translate(0 14)")


def key(filled):
    s = Svg(128, 128)
    if filled:
        s.add(group([key_shape(GOLD_RIM, GOLD_RIM, False)], transform="translate(0 4)"))
        s.add(key_shape(GOLD, GOLD_RIM))
    else:
        s.add(key_shape("#E2D2CA", "#C9B6AC", False))
    return s


def chest(open_):
    s = Svg(256, 240)
    wood = s.linear([(0, lighten(WOOD_LIGHT, 0.1)), (1, WOOD_LIGHT)])
    dark, band = WOOD_DARK, GOLD
    s.add(ellipse(128, 222, 110, 14, PLUM, opacity=0.16))
    if open_:
        # The open lid, seen from the inside, with the treasure glowing in front of it.
        s.add(path("M34 112 L54 26 Q128 6 202 26 L222 112 Z", wood, **stroke_kw(dark, 6)))
        s.add(path("M54 104 L68 40 Q128 24 188 40 L202 104 Z", darken(WOOD_DARK, 0.15)))
        for x in (70, 186):
            s.add(path("M%d 108 L%d 34" % (x, x + (8 if x < 128 else -8)), "none",
                       **stroke_kw(band, 10)))
        s.add(ellipse(128, 96, 112, 70, s.radial([(0, "#FFF6D0", 0.95), (0.6, "#FFE9A0", 0.5),
                                                   (1, "#FFE9A0", 0)])))
        s.add(ellipse(128, 120, 100, 16, darken(WOOD_DARK, 0.5)))
        for cx, cy in ((70, 112), (100, 100), (134, 94), (166, 104), (190, 114), (84, 118),
                       (118, 112), (152, 116)):
            s.add(circle(cx, cy, 17, GOLD, **stroke_kw(GOLD_RIM, 4)))
            s.add(circle(cx - 5, cy - 5, 4, WHITE, opacity=0.7))
        s.add(path(rounded_polygon([(108, 72), (124, 62), (140, 72), (124, 92)], 3), LILAC,
                   **stroke_kw(darken(LILAC, 0.4), 4)))
        s.add(circle(170, 84, 10, "#FFF6EE", **stroke_kw("#D9C7BC", 3)))
        body_top = 120
    else:
        s.add(path("M28 118 L28 86 Q28 34 128 34 Q228 34 228 86 L228 118 Z", wood,
                   **stroke_kw(dark, 6)))
        s.add(path("M44 60 Q128 40 212 60", "none", **stroke_kw(WHITE, 5), opacity=0.3))
        for x in (62, 194):
            s.add(path("M%d 118 L%d 44" % (x, x), "none", **stroke_kw(GOLD_RIM, 20)))
            s.add(path("M%d 118 L%d 44" % (x, x), "none", **stroke_kw(band, 12)))
        body_top = 118
    s.add(rect(24, body_top, 208, 208 - body_top, 14, wood, **stroke_kw(dark, 6)))
    s.add(rect(24, body_top, 208, 14, 6, dark, opacity=0.35))
    for x in (62, 194):
        s.add(rect(x - 10, body_top, 20, 208 - body_top, 4, band, **stroke_kw(GOLD_RIM, 4)))
    s.add(rect(24, 190, 208, 18, 8, band, **stroke_kw(GOLD_RIM, 4)))
    # Lock plate.
    ly = body_top - 4 if not open_ else body_top + 8
    s.add(rect(106, ly, 44, 50, 12, GOLD, **stroke_kw(GOLD_RIM, 5)))
    if not open_:
        s.add(circle(128, ly + 20, 6, darken(WOOD_DARK, 0.3)))
        s.add(rect(125, ly + 22, 6, 14, 3, darken(WOOD_DARK, 0.3)))
    else:
        for sx, sy, r in ((60, 40, 14), (200, 52, 10), (150, 16, 9)):
            s.add(sparkle_shape(sx, sy, r, WHITE))
    return s


def sparkle_shape(cx, cy, r, colour):
    d = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(
        fmt(v) for v in (cx, cy - r, cx + r * 0.15, cy - r * 0.15, cx + r, cy, cx + r * 0.15,
                         cy + r * 0.15, cx, cy + r, cx - r * 0.15, cy + r * 0.15, cx - r, cy,
                         cx - r * 0.15, cy - r * 0.15, cx, cy - r)))
    return path(d, colour)


def face(mood):
    s = Svg(128, 128)
    skin = {"Happy": "#FFD36E", "Neutral": "#FFD9A0", "Sad": "#C9D8F0"}[mood]
    rim = {"Happy": "#E0A53A", "Neutral": "#D9A66A", "Sad": "#8FA3C9"}[mood]
    ink = PLUM
    s.add(circle(64, 68, 58, rim))
    s.add(circle(64, 64, 58, s.linear([(0, lighten(skin, 0.3)), (1, skin)])))
    s.add(ellipse(44, 30, 18, 9, WHITE, opacity=0.45, transform="rotate(-25 44 30)"))
    if mood == "Happy":
        s.add(path("M32 56 Q40 44 48 56", "none", **stroke_kw(ink, 6)))
        s.add(path("M80 56 Q88 44 96 56", "none", **stroke_kw(ink, 6)))
        s.add(path("M38 74 Q64 108 90 74 Z", ink, **stroke_kw(ink, 4)))
        s.add(path("M50 90 Q64 100 78 90 Q64 84 50 90 Z", "#F27C8F"))
        s.add(ellipse(30, 76, 9, 6, ROSE, opacity=0.45))
        s.add(ellipse(98, 76, 9, 6, ROSE, opacity=0.45))
    elif mood == "Neutral":
        s.add(circle(44, 56, 7, ink))
        s.add(circle(84, 56, 7, ink))
        s.add(circle(46, 53, 2.2, WHITE))
        s.add(circle(86, 53, 2.2, WHITE))
        s.add(el("line", x1=46, y1=86, x2=82, y2=86, **stroke_kw(ink, 6)))
    else:
        s.add(path("M30 44 L50 38", "none", **stroke_kw(ink, 5)))
        s.add(path("M98 44 L78 38", "none", **stroke_kw(ink, 5)))
        s.add(circle(44, 58, 7, ink))
        s.add(circle(84, 58, 7, ink))
        s.add(path("M42 94 Q64 74 86 94", "none", **stroke_kw(ink, 6)))
        s.add(path("M92 66 Q100 80 92 86 Q84 80 92 66 Z", "#7FC3F0"))
    return s


def mark_badge(colour, glyph):
    s = Svg(112, 112)
    s.add(circle(56, 60, 50, darken(colour, 0.28)))
    s.add(circle(56, 56, 50, s.linear([(0, lighten(colour, 0.2)), (1, colour)])))
    s.add(circle(56, 56, 47, "none", **stroke_kw(WHITE, 3), opacity=0.5))
    s.add(glyphs.place(glyph(WHITE, colour), 56, 56, 70))
    return s


def water_drop():
    s = Svg(112, 112)
    d = "M56 10 Q86 48 86 68 Q86 98 56 98 Q26 98 26 68 Q26 48 56 10 Z"
    s.add(path(d, darken("#7FC8F0", 0.3), transform="translate(0 4)"))
    s.add(path(d, s.linear([(0, "#CFEBFF"), (1, "#5FB4EA")])))
    s.add(ellipse(44, 62, 7, 13, WHITE, opacity=0.7, transform="rotate(20 44 62)"))
    return s


def tick():
    s = Svg(96, 96)
    d = "M16 50 L38 72 L80 24"
    s.add(path(d, "none", **stroke_kw(WHITE, 26)))
    s.add(path(d, "none", **stroke_kw(darken(GREEN, 0.2), 16), transform="translate(0 3)"))
    s.add(path(d, "none", **stroke_kw(GREEN, 16)))
    return s


def cross_mark():
    s = Svg(96, 96)
    lines = [((22, 22), (74, 74)), ((74, 22), (22, 74))]
    for w, c, dy in ((26, WHITE, 0), (16, darken(RED, 0.2), 3), (16, RED, 0)):
        for (x1, y1), (x2, y2) in lines:
            s.add(el("line", x1=x1, y1=y1 + dy, x2=x2, y2=y2 + dy, **stroke_kw(c, w)))
    return s


def crown():
    s = Svg(128, 112)
    s.add(group([crown_shape(64, 60, 104, GOLD_RIM, GOLD_RIM)], transform="translate(0 4)"))
    s.add(crown_shape(64, 58, 104, GOLD, GOLD_RIM))
    s.add(circle(64, 76, 7, ROSE))
    s.add(circle(38, 78, 5, MINT))
    s.add(circle(90, 78, 5, LILAC))
    return s


def heart(colour=WHITE, size=64):
    s = Svg(size, size)
    k = size / 64.0
    d = "M32 56 C10 42 4 30 8 20 C12 8 28 6 32 18 C36 6 52 8 56 20 C60 30 54 42 32 56 Z"
    s.add(group([path(d, colour)], transform="scale(%s)" % fmt(k)))
    return s


def fx_dot():
    s = Svg(64, 64)
    s.add(circle(32, 32, 31, s.radial([(0, WHITE, 1), (0.45, WHITE, 0.8), (1, WHITE, 0)])))
    return s


def fx_glow():
    s = Svg(256, 256)
    s.add(circle(128, 128, 127, s.radial([(0, WHITE, 0.9), (0.35, WHITE, 0.45),
                                           (1, WHITE, 0)])))
    return s


def fx_sparkle():
    s = Svg(96, 96)
    s.add(circle(48, 48, 30, s.radial([(0, WHITE, 0.7), (1, WHITE, 0)])))
    s.add(sparkle_shape(48, 48, 46, WHITE))
    s.add(group([sparkle_shape(48, 48, 26, WHITE)], transform="rotate(45 48 48)",
                opacity=0.6))
    return s


def fx_rays():
    s = Svg(512, 512)
    fade = s.radial([(0, WHITE, 0.85), (0.6, WHITE, 0.3), (1, WHITE, 0)], units="userSpaceOnUse",
                    cx=256, cy=256, r=256)
    rays = []
    for i in range(12):
        a0 = math.radians(i * 30 - 7)
        a1 = math.radians(i * 30 + 7)
        rays.append("M256 256 L%s %s L%s %s Z" % (
            fmt(256 + 260 * math.cos(a0)), fmt(256 + 260 * math.sin(a0)),
            fmt(256 + 260 * math.cos(a1)), fmt(256 + 260 * math.sin(a1))))
    s.add(path(" ".join(rays), fade))
    return s


def fx_ring():
    s = Svg(128, 128)
    s.add(circle(64, 64, 56, "none", **stroke_kw(WHITE, 8)))
    return s


def fx_petal():
    """A rose petal, white for tinting: rounded at the top, pointed at its foot."""
    s = Svg(96, 96)
    shade = s.linear([(0, WHITE, 1), (1, WHITE, 0.75)])
    s.add(path("M48 88 C18 70 10 36 26 18 C36 8 60 8 70 18 C86 36 78 70 48 88 Z", shade))
    s.add(path("M48 80 C40 60 40 40 48 22", "none", **stroke_kw(WHITE, 3), opacity=0.5))
    return s


def fx_leaf():
    s = Svg(96, 96)
    s.add(path("M14 82 C14 40 40 14 84 12 C82 56 58 82 14 82 Z", WHITE))
    s.add(path("M18 78 C36 60 56 40 78 18", "none", **stroke_kw("#DDDDDD", 4)))
    return s


def fx_bubble():
    s = Svg(96, 96)
    s.add(circle(48, 48, 42, s.radial([(0, WHITE, 0.05), (0.75, WHITE, 0.25), (1, WHITE, 0.9)])))
    s.add(circle(48, 48, 42, "none", **stroke_kw(WHITE, 4), opacity=0.9))
    s.add(ellipse(34, 32, 12, 7, WHITE, opacity=0.9, transform="rotate(-35 34 32)"))
    return s


def fx_star():
    s = Svg(96, 96)
    s.add(circle(48, 50, 40, s.radial([(0, WHITE, 0.5), (1, WHITE, 0)])))
    s.add(path(rounded_polygon(star_points(48, 50, 40, 17), 4), WHITE))
    return s


def fx_wisp():
    """A soft curl of steam or smoke."""
    s = Svg(128, 128)
    soft = s.radial([(0, WHITE, 0.85), (0.6, WHITE, 0.4), (1, WHITE, 0)])
    s.add(ellipse(64, 80, 46, 30, soft))
    s.add(ellipse(52, 52, 30, 24, soft))
    s.add(ellipse(78, 38, 22, 18, soft))
    return s


def qte_ring(fraction):
    """The countdown ring of a timed button: the arc left shrinks clockwise from the top."""
    s = Svg(200, 200)
    s.add(circle(100, 100, 88, "none", **stroke_kw(WHITE, 14), opacity=0.5))
    colour = mix(RED, GOLD, fraction) if fraction < 0.5 else mix(GOLD, MINT, fraction * 2 - 1)
    if fraction >= 0.999:
        s.add(circle(100, 100, 88, "none", **stroke_kw(colour, 14)))
    elif fraction > 0.001:
        a = -math.pi / 2 + fraction * 2 * math.pi
        x, y = 100 + 88 * math.cos(a), 100 + 88 * math.sin(a)
        large = 1 if fraction > 0.5 else 0
        s.add(path("M100 12 A88 88 0 %d 1 %s %s" % (large, fmt(x), fmt(y)), "none",
                   **stroke_kw(colour, 14)))
    return s


def qte_button():
    s = Svg(200, 200)
    s.add(circle(100, 100, 98, s.radial([(0.6, ROSE, 0.5), (1, ROSE, 0)])))
    s.add(circle(100, 106, 70, darken(ROSE, 0.3)))
    s.add(circle(100, 100, 70, s.linear([(0, lighten(ROSE, 0.25)), (1, ROSE)])))
    s.add(circle(100, 100, 66, "none", **stroke_kw(WHITE, 4), opacity=0.6))
    s.add(glyphs.place(glyphs.spray(WHITE, ROSE), 102, 100, 84))
    return s


QTE_FRAMES = 24


def register(cat):
    cat.put("UI/Coin", coin(), note="coin")
    cat.put("UI/CoinPile", coin_pile(), note="coin prize")
    cat.put("UI/Star", star_full(), note="star, earned")
    cat.put("UI/StarEmpty", star_empty(), note="star, not earned")
    cat.put("UI/Key", key(True), note="key, owned")
    cat.put("UI/KeyEmpty", key(False), note="key slot, empty")
    cat.put("UI/ChestClosed", chest(False), note="chest")
    cat.put("UI/ChestOpen", chest(True), note="chest, opened")
    for mood in ("Happy", "Neutral", "Sad"):
        cat.put("UI/Face" + mood, face(mood), note="customer mood (3, 2, 1 stars)")
    cat.put("UI/Check", mark_badge(GREEN, glyphs.check), note="round check badge")
    cat.put("UI/Cross", mark_badge(RED, glyphs.close), note="round cross badge")
    cat.put("UI/Question", mark_badge("#B79CE0", glyphs.question), note="round question badge")
    cat.put("UI/Drop", water_drop(), note="water drop")
    cat.put("UI/Tick", tick(), note="check mark")
    cat.put("UI/CrossMark", cross_mark(), note="cross mark")
    cat.put("UI/Crown", crown(), note="VIP crown")
    cat.put("UI/Heart", heart(ROSE, 96), note="heart")
    cat.put("Fx/Dot", fx_dot(), note="soft round particle, white for tinting")
    cat.put("Fx/Glow", fx_glow(), note="soft glow, white")
    cat.put("Fx/Sparkle", fx_sparkle(), note="sparkle, white")
    cat.put("Fx/Rays", fx_rays(), note="light rays behind rewards, white")
    cat.put("Fx/Ring", fx_ring(), note="expanding ring, white")
    cat.put("Fx/Heart", heart(), note="heart particle, white")
    cat.put("Fx/Petal", fx_petal(), note="petal particle, white")
    cat.put("Fx/Leaf", fx_leaf(), note="leaf particle, white")
    cat.put("Fx/Bubble", fx_bubble(), note="bubble particle, white")
    cat.put("Fx/Star", fx_star(), note="star particle, white")
    cat.put("Fx/Wisp", fx_wisp(), note="steam and smoke particle, white")
    cat.put("Qte/Button", qte_button(), note="timed spray button")
    for i in range(QTE_FRAMES):
        cat.put("Qte/Ring_%02d" % i, qte_ring(1.0 - i / float(QTE_FRAMES - 1)),
                note="countdown ring frame %d of %d" % (i + 1, QTE_FRAMES))
