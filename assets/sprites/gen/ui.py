"""Screen pieces: buttons, panels, bars, bubbles, badges and icon buttons."""

import math

from . import glyphs
from .svg import (BLUSH, CREAM, GOLD, GOLD_RIM, GREEN, LILAC, MINT, PEACH, PLUM, RED, ROSE,
                  WHITE, Svg, circle, darken, el, ellipse, fmt, group, lighten, mix, path, rect,
                  rounded_polygon, star_points, stroke_kw)

BUTTON_COLOURS = {
    "Rose": ROSE, "Mint": MINT, "Lilac": LILAC, "Peach": PEACH, "Gold": GOLD,
    "Green": GREEN, "Red": RED, "Grey": "#C4B8BE", "Cream": CREAM,
}


def lip_colour(c):
    if c == CREAM:
        return "#E6CDBE"
    return darken(c, 0.3)


def pressable(s, x, y, w, h, r, colour, lip, gloss=True, rim=True):
    """A rounded face on a darker bottom edge, lit from the top."""
    lipc = lip_colour(colour)
    s.add(rect(x, y + 2, w, h - 2, r, lipc))
    face = s.linear([(0, lighten(colour, 0.22)), (0.55, colour), (1, mix(colour, lipc, 0.15))])
    s.add(rect(x, y, w, h - lip, r, face))
    if rim:
        s.add(rect(x + 1.5, y + 1.5, w - 3, h - lip - 3, r - 1.5, "none",
                   **stroke_kw(mix(colour, lipc, 0.55), 3)))
    if gloss:
        s.add(rect(x + 8, y + 6, w - 16, min(26, (h - lip) * 0.3), min(r - 6, 13), WHITE,
                   opacity=0.28))


def button(colour, w=144, h=144, r=40, lip=10):
    s = Svg(w, h)
    pressable(s, 0, 0, w, h, r, colour, lip)
    border = (r + 4, r + lip + 4, r + 4, r + 4)
    return s, border


def panel(face, edge, w=192, h=192, r=44, lip=12, rim=None):
    s = Svg(w, h)
    s.add(rect(0, 2, w, h - 2, r, edge))
    s.add(rect(0, 0, w, h - lip, r, face))
    if rim:
        s.add(rect(2, 2, w - 4, h - lip - 4, r - 2, "none", **stroke_kw(rim, 4)))
    return s, (r + 12, r + lip + 12, r + 12, r + 12)


def inset(w=128, h=128, r=32):
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, r, "#EED7CB"))
    s.add(rect(0, 6, w, h - 6, r, "#F6E6DC"))
    return s, (r + 8, r + 8, r + 8, r + 8)


def pill(fill, opacity=1.0, w=96, h=72, outline_colour=None):
    s = Svg(w, h)
    r = h / 2.0
    if outline_colour:
        s.add(rect(0, 0, w, h, r, outline_colour))
        s.add(rect(4, 4, w - 8, h - 8, r - 4, fill, opacity=opacity))
    else:
        s.add(rect(0, 0, w, h, r, fill, opacity=opacity))
    return s, (r, r, r, r)


def progress_back():
    s = Svg(96, 48)
    s.add(rect(0, 0, 96, 48, 24, PLUM, opacity=0.22))
    s.add(rect(3, 7, 90, 38, 19, PLUM, opacity=0.12))
    return s, (24, 22, 24, 22)


def progress_fill(colour):
    s = Svg(96, 48)
    edge = darken(colour, 0.2)
    s.add(rect(0, 0, 96, 48, 24, edge))
    s.add(rect(0, 0, 96, 42, 24, s.linear([(0, lighten(colour, 0.25)), (1, colour)])))
    s.add(rect(10, 6, 76, 12, 6, WHITE, opacity=0.45))
    return s, (24, 22, 24, 22)


def choice(selected):
    s = Svg(160, 160)
    if selected:
        s.add(rect(0, 2, 160, 158, 40, darken(ROSE, 0.25)))
        s.add(rect(0, 0, 160, 148, 40, ROSE))
        s.add(rect(8, 8, 144, 132, 32, "#FFE9F0"))
    else:
        s.add(rect(0, 2, 160, 158, 40, "#E6D3C9"))
        s.add(rect(0, 0, 160, 148, 40, WHITE))
    return s, (48, 56, 48, 48)


def selection_ring():
    s = Svg(144, 144)
    s.add(rect(4, 4, 136, 136, 38, "none", **stroke_kw(ROSE, 8)))
    s.add(rect(10, 10, 124, 124, 32, "none", **stroke_kw(WHITE, 3), opacity=0.8))
    return s, (46, 46, 46, 46)


def bubble():
    w, h = 224, 200
    s = Svg(w, h)
    body = rect(6, 6, w - 12, 150, 56, WHITE)
    tail = path("M44 140 L34 194 Q36 196 40 193 L86 148 Z", WHITE)
    edge = "#E6CFC4"
    s.add(group([body, tail], **stroke_kw(edge, 10)))
    s.add(ellipse(w / 2.0, 160, w / 2.0 - 40, 6, PLUM, opacity=0.06))
    s.add(body, tail)
    return s, (96, 100, 72, 64)


def tip_panel():
    s = Svg(128, 128)
    s.add(rect(0, 0, 128, 128, 40, PLUM, opacity=0.82))
    return s, (44, 44, 44, 44)


def ribbon(colour, w=640, h=168):
    s = Svg(w, h)
    dark = darken(colour, 0.3)
    # Folded tails behind the band.
    s.add(path("M6 70 L92 70 L92 150 L6 150 L34 110 Z", dark))
    s.add(path("M%s 70 L%s 70 L%s 110 L%s 150 L%s 150 Z" % (
        w - 92, w - 6, w - 34, w - 6, w - 92), dark))
    s.add(path("M70 136 L92 150 L92 126 Z", darken(colour, 0.5)))
    s.add(path("M%s 136 L%s 150 L%s 126 Z" % (w - 70, w - 92, w - 92), darken(colour, 0.5)))
    band = "M60 22 Q%s 0 %s 22 L%s 130 Q%s 108 60 130 Z" % (
        w / 2.0, w - 60, w - 60, w / 2.0)
    s.add(path(band, darken(colour, 0.18), transform="translate(0 6)"))
    s.add(path(band, s.linear([(0, lighten(colour, 0.2)), (1, colour)])))
    s.add(path("M78 34 Q%s 14 %s 34" % (w / 2.0, w - 78), "none", **stroke_kw(WHITE, 5),
               opacity=0.4))
    return s


def toggle(on):
    s = Svg(168, 96)
    colour = MINT if on else "#CFC3C8"
    s.add(rect(0, 4, 168, 88, 44, darken(colour, 0.22)))
    s.add(rect(0, 0, 168, 84, 42, colour))
    s.add(rect(6, 4, 156, 76, 38, "none", **stroke_kw(darken(colour, 0.12), 3), opacity=0.5))
    kx = 124 if on else 44
    s.add(circle(kx, 46, 32, PLUM, opacity=0.15))
    s.add(circle(kx, 42, 32, WHITE))
    s.add(circle(kx, 42, 32, "none", **stroke_kw(darken(colour, 0.1), 2)))
    return s


def round_button(colour, glyph_name, size=144, glyph_colour=WHITE, lip=8):
    s = Svg(size, size + lip)
    r = size / 2.0
    lipc = lip_colour(colour)
    s.add(circle(r, r + lip, r, lipc))
    s.add(circle(r, r, r, s.linear([(0, lighten(colour, 0.22)), (1, colour)])))
    s.add(circle(r, r, r - 2, "none", **stroke_kw(mix(colour, lipc, 0.5), 3)))
    s.add(ellipse(r, r * 0.52, r * 0.62, r * 0.3, WHITE, opacity=0.22))
    g = glyphs.GLYPHS[glyph_name](glyph_colour, colour)
    s.add(group([glyphs.place(g, r, r + 3, size * 0.56)], opacity=0.25, fill=PLUM))
    s.add(glyphs.place(glyphs.GLYPHS[glyph_name](darken(colour, 0.35), colour), r, r + 3,
                       size * 0.56))
    s.add(glyphs.place(g, r, r, size * 0.56))
    return s


def dot(colour, opacity=1.0, size=32):
    s = Svg(size, size)
    s.add(circle(size / 2.0, size / 2.0, size / 2.0 - 1, colour, opacity=opacity))
    return s


def badge(colour, glyph_fn, size=96):
    s = Svg(size, size)
    r = size / 2.0
    s.add(circle(r, r, r - 1, WHITE))
    s.add(circle(r, r, r - 7, s.linear([(0, lighten(colour, 0.2)), (1, colour)])))
    s.add(glyph_fn(s, r, r, size))
    return s


def crown_shape(cx, cy, w, colour, rim):
    h = w * 0.7
    x0, y0 = cx - w / 2.0, cy - h / 2.0
    pts = [(x0, y0 + h * 0.25), (x0 + w * 0.28, y0 + h * 0.55), (cx, y0),
           (x0 + w * 0.72, y0 + h * 0.55), (x0 + w, y0 + h * 0.25), (x0 + w * 0.9, y0 + h),
           (x0 + w * 0.1, y0 + h)]
    return group([
        path(rounded_polygon(pts, w * 0.06), colour, **stroke_kw(rim, w * 0.07)),
        rect(x0 + w * 0.12, y0 + h * 0.72, w * 0.76, h * 0.14, h * 0.07, rim, opacity=0.5),
        circle(cx, y0 + h * 0.02, w * 0.08, colour, **stroke_kw(rim, w * 0.05)),
        circle(x0, y0 + h * 0.22, w * 0.07, colour, **stroke_kw(rim, w * 0.05)),
        circle(x0 + w, y0 + h * 0.22, w * 0.07, colour, **stroke_kw(rim, w * 0.05)),
    ])


def hand():
    s = Svg(160, 200)
    skin, edge = "#FFE3D3", "#8C5A5C"
    outline_d = ("M52 28 Q52 10 68 10 Q84 10 84 28 L84 78 Q86 70 96 70 Q108 70 108 82 "
                 "Q110 76 120 76 Q132 76 132 88 Q136 84 142 86 Q152 90 150 104 L150 136 "
                 "Q150 164 120 166 L84 166 Q66 166 56 150 L30 116 Q22 104 32 96 Q42 90 52 102 Z")
    s.add(path(outline_d, PLUM, opacity=0.15, transform="translate(5 7)"))
    s.add(path(outline_d, s.linear([(0, "#FFF0E6"), (1, skin)]), **stroke_kw(edge, 6)))
    s.add(path("M84 78 L84 102 M108 82 L108 104 M132 88 L132 106", "none",
               **stroke_kw(edge, 4), opacity=0.55))
    s.add(path("M60 40 L60 26 Q60 18 68 18", "none", **stroke_kw(WHITE, 5), opacity=0.9))
    s.add(rect(62, 160, 92, 34, 10, ROSE, **stroke_kw(darken(ROSE, 0.3), 5)))
    s.add(rect(70, 166, 76, 8, 4, WHITE, opacity=0.35))
    return s


def client_marker(kind):
    s = Svg(96, 96)
    colour = {"Served": MINT, "Serving": ROSE, "Waiting": "#E3D4CC", "Left": "#CDBFB8"}[kind]
    s.add(circle(48, 50, 44, lip_colour(colour)))
    s.add(circle(48, 46, 44, colour))
    s.add(circle(48, 46, 41, "none", **stroke_kw(WHITE, 3), opacity=0.6))
    if kind == "Served":
        s.add(glyphs.place(glyphs.check(WHITE, colour), 48, 46, 58))
    elif kind == "Left":
        # Sent away: the customer's figure, struck through.
        s.add(glyphs.place(glyphs.person("#A8958F", colour), 48, 48, 60))
        s.add(glyphs.place(glyphs.slash(WHITE, colour), 48, 46, 62))
    else:
        fg = WHITE if kind == "Serving" else "#B5A19B"
        s.add(glyphs.place(glyphs.person(fg, colour), 48, 48, 60))
    return s


def register(cat):
    for name, colour in BUTTON_COLOURS.items():
        s, border = button(colour)
        cat.put("UI/Button" + name, s, border, note="pressable button, nine-slice")
    s, border = button(ROSE, 104, 104, 30, 8)
    cat.put("UI/ButtonSmallRose", s, border, note="small button, nine-slice")
    s, border = button(MINT, 104, 104, 30, 8)
    cat.put("UI/ButtonSmallMint", s, border, note="small button, nine-slice")
    panels = {
        "PanelCream": (CREAM, "#EBD3C5", None), "PanelWhite": (WHITE, "#E8D9D0", None),
        "PanelBlush": (BLUSH, "#E4C6B7", None), "PanelRose": (ROSE, darken(ROSE, 0.3), None),
        "PanelLilac": ("#EFE7FA", "#CFC0E8", None),
    }
    for name, (face, edge, rim) in panels.items():
        s, border = panel(face, edge, rim=rim)
        cat.put("UI/" + name, s, border, note="panel, nine-slice")
    s, border = inset()
    cat.put("UI/Inset", s, border, note="sunken well for slots, nine-slice")
    s, border = tip_panel()
    cat.put("UI/PanelDark", s, border, note="dark translucent plate for hints, nine-slice")
    s, border = pill(PLUM, 0.42)
    cat.put("UI/PillDark", s, border, note="counter background, nine-slice")
    s, border = pill(CREAM, 1.0, outline_colour="#E6CDBE")
    cat.put("UI/PillCream", s, border, note="counter background, nine-slice")
    s, border = progress_back()
    cat.put("UI/ProgressBack", s, border, note="bar track, nine-slice")
    for name, colour in (("", ROSE), ("Gold", GOLD), ("Mint", MINT), ("Lilac", LILAC)):
        s, border = progress_fill(colour)
        cat.put("UI/ProgressFill" + name, s, border, note="bar fill, nine-slice")
    for selected in (False, True):
        s, border = choice(selected)
        cat.put("UI/Choice" + ("On" if selected else "Off"), s, border,
                note="choice button look (chosen / not chosen), nine-slice")
    s, border = selection_ring()
    cat.put("UI/SelectRing", s, border, note="mark on the chosen item, nine-slice")
    s, border = bubble()
    cat.put("UI/Bubble", s, border, pivot=(0.17, 0.0),
            note="speech bubble with its tail at the lower left, nine-slice")
    cat.put("UI/RibbonRose", ribbon(ROSE), note="title banner")
    cat.put("UI/RibbonGold", ribbon(GOLD), note="title banner")
    cat.put("UI/ToggleOn", toggle(True), note="switch, on")
    cat.put("UI/ToggleOff", toggle(False), note="switch, off")
    icon_buttons = {
        "Settings": ("Lilac", "Settings"), "Store": ("Peach", "Store"),
        "Skins": ("Mint", "Skins"), "Close": ("Red", "Close"), "SoundOn": ("Mint", "SoundOn"),
        "SoundOff": ("Grey", "SoundOff"), "MusicOn": ("Lilac", "MusicOn"),
        "VibrationOn": ("Mint", "VibrationOn"), "VibrationOff": ("Grey", "VibrationOff"),
        "Play": ("Rose", "Play"), "Video": ("Green", "Video"), "Home": ("Peach", "Home"),
        "ArrowLeft": ("Cream", "ArrowLeft"), "ArrowRight": ("Cream", "ArrowRight"),
        "Help": ("Lilac", "Help"), "Back": ("Cream", "ArrowLeft"),
        "Language": ("Mint", "Language"),
    }
    for name, (colour, glyph) in icon_buttons.items():
        c = BUTTON_COLOURS[colour]
        fg = ROSE if colour == "Cream" else WHITE
        cat.put("UI/Btn" + name, round_button(c, glyph, glyph_colour=fg), note="round button")
    for name, glyph, colour in (("Lock", "Lock", "#B5A19B"), ("Video", "Video", WHITE),
                                ("Spray", "Spray", ROSE), ("Star", "Star", GOLD)):
        s = Svg(96, 96)
        s.add(glyphs.place(glyphs.GLYPHS[glyph](colour, CREAM), 48, 48, 92))
        cat.put("UI/Icon" + name, s, note="plain icon")
    cat.put("UI/DotDark", dot(PLUM, 0.28), note="page dot")
    cat.put("UI/DotLight", dot(ROSE), note="page dot highlight")
    cat.put("UI/Hand", hand(), pivot=(0.425, 0.95), note="guide pointer; pivot at the fingertip")
    for kind in ("Served", "Serving", "Waiting", "Left"):
        cat.put("UI/Client" + kind, client_marker(kind), note="customer marker")
    cat.put("UI/BadgeVip", badge(LILAC, lambda s, cx, cy, size: crown_shape(
        cx, cy + size * 0.02, size * 0.56, GOLD, GOLD_RIM)), note="VIP badge")
    cat.put("UI/BadgeUnique", badge(ROSE, lambda s, cx, cy, size: path(
        rounded_polygon(star_points(cx, cy + 2, size * 0.3, size * 0.13), 2.5), WHITE)),
        note="special customer badge")
