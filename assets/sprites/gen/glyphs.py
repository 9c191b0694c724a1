"""Icon glyphs drawn in a 100 x 100 box; fg is the glyph colour, bg the colour behind it."""

import math

from .svg import (circle, el, fmt, group, path, polygon_path, rect, rounded_polygon,
                  star_points, stroke_kw)


def _circle_path(cx, cy, r, clockwise=True):
    sweep = 1 if clockwise else 0
    return ("M%s %s a%s %s 0 1 %d %s 0 a%s %s 0 1 %d %s 0 Z"
            % (fmt(cx - r), fmt(cy), fmt(r), fmt(r), sweep, fmt(2 * r), fmt(r), fmt(r), sweep,
               fmt(-2 * r)))


def gear(fg, bg):
    teeth = 8
    points = []
    for i in range(teeth):
        a = i * 360.0 / teeth
        for da, r in ((-13, 44), (13, 44), (21, 33), (360.0 / teeth - 21, 33)):
            t = math.radians(a + da)
            points.append((50 + r * math.cos(t), 50 + r * math.sin(t)))
    d = rounded_polygon(points, 3.5) + " " + _circle_path(50, 50, 13, clockwise=False)
    return path(d, fg, fill_rule="evenodd")


def store(fg, bg):
    # A little shop front: striped awning, window and door.
    awning = []
    for i in range(5):
        x0 = 12 + i * 15.2
        awning.append(path("M%s 34 a7.6 7.6 0 0 0 15.2 0 Z" % fmt(x0), fg if i % 2 == 0 else fg,
                           opacity=1.0 if i % 2 == 0 else 0.78))
    return group([
        rect(18, 40, 64, 46, 5, fg),
        path("M14 34 L20 14 L80 14 L86 34 Z", fg, **stroke_kw(fg, 4)),
        *awning,
        rect(26, 50, 22, 16, 3, bg),
        rect(56, 52, 18, 34, 3, bg),
        circle(70, 70, 2.2, fg),
        rect(8, 84, 84, 6, 3, fg),
    ])


def brush(fg, bg):
    return group([
        path("M78 12 Q88 12 88 22 L58 56 L44 42 Z", fg),
        path("M42 46 L54 58 L50 62 L38 50 Z", fg, opacity=0.8),
        path("M36 52 Q48 56 48 68 Q44 86 18 90 Q26 78 22 70 Q22 56 36 52 Z", fg),
        path("M28 72 Q34 70 38 74", "none", **stroke_kw(bg, 3.5), opacity=0.6),
    ])


def close(fg, bg):
    return group([
        el("line", x1=26, y1=26, x2=74, y2=74, **stroke_kw(fg, 15)),
        el("line", x1=74, y1=26, x2=26, y2=74, **stroke_kw(fg, 15)),
    ])


def _speaker(fg):
    return path(rounded_polygon([(12, 38), (30, 38), (52, 18), (52, 82), (30, 62), (12, 62)], 5),
                fg)


def sound_on(fg, bg):
    return group([
        _speaker(fg),
        path("M62 36 Q70 50 62 64", "none", **stroke_kw(fg, 7)),
        path("M72 26 Q86 50 72 74", "none", **stroke_kw(fg, 7)),
    ])


def slash(fg, bg):
    return group([
        el("line", x1=16, y1=16, x2=84, y2=84, **stroke_kw(bg, 18)),
        el("line", x1=16, y1=16, x2=84, y2=84, **stroke_kw(fg, 9)),
    ])


def sound_off(fg, bg):
    return group([
        _speaker(fg),
        el("line", x1=64, y1=38, x2=86, y2=62, **stroke_kw(fg, 8)),
        el("line", x1=86, y1=38, x2=64, y2=62, **stroke_kw(fg, 8)),
    ])


def music(fg, bg):
    return group([
        path("M36 20 L82 12 L82 66", "none", **stroke_kw(fg, 8)),
        el("line", x1=36, y1=20, x2=36, y2=74, **stroke_kw(fg, 8)),
        el("ellipse", cx=27, cy=76, rx=13, ry=10, fill=fg, transform="rotate(-20 27 76)"),
        el("ellipse", cx=73, cy=68, rx=13, ry=10, fill=fg, transform="rotate(-20 73 68)"),
    ])


def _phone(fg, bg):
    return group([
        rect(34, 14, 32, 72, 8, fg),
        rect(39, 22, 22, 50, 3, bg),
        circle(50, 79, 3, bg),
    ])


def vibration_on(fg, bg):
    wave = lambda x, s: path("M%s 30 l%s 7 l%s 7 l%s 7 l%s 7 l%s 7" % (
        fmt(x), fmt(s * 7), fmt(-s * 7), fmt(s * 7), fmt(-s * 7), fmt(s * 7)), "none",
        **stroke_kw(fg, 5))
    return group([_phone(fg, bg), wave(20, 1), wave(80, -1)])


def vibration_off(fg, bg):
    return group([_phone(fg, bg), slash(fg, bg)])


def play(fg, bg):
    return path(rounded_polygon([(34, 20), (82, 50), (34, 80)], 9), fg)


def video(fg, bg):
    return group([
        rect(10, 28, 56, 44, 10, fg),
        path(rounded_polygon([(64, 44), (90, 30), (90, 70), (64, 56)], 4), fg),
        path(rounded_polygon([(30, 38), (48, 50), (30, 62)], 3), bg),
    ])


def lock(fg, bg):
    return group([
        path("M32 46 L32 34 A18 18 0 0 1 68 34 L68 46", "none", **stroke_kw(fg, 10)),
        rect(20, 44, 60, 46, 10, fg),
        circle(50, 62, 6, bg),
        rect(47, 64, 6, 14, 3, bg),
    ])


def arrow(fg, bg, direction=1):
    x0, x1 = (40, 64) if direction > 0 else (60, 36)
    return path("M%d 20 L%d 50 L%d 80" % (x0, x1, x0), "none", **stroke_kw(fg, 15))


def home(fg, bg):
    return group([
        path(rounded_polygon([(50, 14), (88, 48), (78, 48), (78, 86), (22, 86), (22, 48),
                              (12, 48)], 4), fg),
        rect(42, 60, 16, 26, 3, bg),
    ])


def check(fg, bg):
    return path("M22 52 L42 72 L78 30", "none", **stroke_kw(fg, 15))


def spray(fg, bg):
    return group([
        rect(30, 44, 36, 46, 10, fg),
        rect(40, 30, 16, 16, 3, fg),
        rect(36, 22, 26, 10, 4, fg),
        rect(36, 58, 24, 16, 4, bg, opacity=0.9),
        circle(74, 22, 3.5, fg), circle(84, 16, 3, fg), circle(84, 28, 3, fg),
        circle(93, 22, 2.5, fg),
    ])


def star(fg, bg):
    return path(rounded_polygon(star_points(50, 53, 42, 19), 4), fg)


def question(fg, bg):
    return group([
        path("M34 36 Q34 18 50 18 Q66 18 66 34 Q66 44 55 50 Q50 53 50 62", "none",
             **stroke_kw(fg, 12)),
        circle(50, 80, 7, fg),
    ])


def person(fg, bg):
    return group([
        circle(50, 36, 18, fg),
        path("M18 88 Q18 60 50 60 Q82 60 82 88 Z", fg),
    ])


def globe(fg, bg):
    # A globe of meridians and parallels: the language switch.
    return group([
        circle(50, 50, 38, "none", **stroke_kw(fg, 8)),
        path("M50 12 Q26 50 50 88 Q74 50 50 12 Z", "none", **stroke_kw(fg, 6)),
        path("M14 50 L86 50", "none", **stroke_kw(fg, 6)),
        path("M22 31 Q50 38 78 31 M22 69 Q50 62 78 69", "none", **stroke_kw(fg, 5)),
    ])


GLYPHS = {
    "Settings": gear, "Store": store, "Skins": brush, "Close": close, "SoundOn": sound_on,
    "SoundOff": sound_off, "MusicOn": music, "VibrationOn": vibration_on,
    "VibrationOff": vibration_off, "Play": play, "Video": video, "Lock": lock,
    "ArrowLeft": lambda fg, bg: arrow(fg, bg, -1), "ArrowRight": lambda fg, bg: arrow(fg, bg, 1),
    "Home": home, "Check": check, "Spray": spray, "Star": star, "Help": question,
    "Person": person, "Language": globe,
}


def place(glyph, cx, cy, size):
    """Puts a 100-unit glyph centred at (cx, cy) with the given size."""
    s = size / 100.0
    return group([glyph], transform="translate(%s %s) scale(%s)" % (
        fmt(cx - size / 2.0), fmt(cy - size / 2.0), fmt(s)))
