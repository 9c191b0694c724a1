"""Small helpers for writing SVG by hand: colours, gradients, shapes and a document."""

import math

# The shop's palette (sRGB).
BLUSH = "#F6E3D8"
CREAM = "#FFF6EE"
WOOD_LIGHT = "#C8956A"
WOOD_DARK = "#8C5A3C"
MARBLE = "#F4F1EC"
VEIN = "#D9D2CC"
ROSE = "#E86A92"
LILAC = "#B79CE0"
MINT = "#7FD1B9"
PEACH = "#FFB38A"
GOLD = "#F2C14E"
GOLD_RIM = "#C9922B"
PLUM = "#3B2A3F"
GREEN = "#5CC98A"
RED = "#E5534B"
WHITE = "#FFFFFF"
SILHOUETTE = "#5E4B63"


def rgb(color):
    c = color.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return "#%02X%02X%02X" % (clamp(r), clamp(g), clamp(b))


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(*[x + (y - x) * t for x, y in zip(ra, rb)])


def darken(c, t):
    # Towards plum rather than black keeps shadows warm.
    return mix(c, mix(PLUM, "#000000", 0.2), t)


def lighten(c, t):
    return mix(c, WHITE, t)


def outline(c):
    return darken(c, 0.45)


def fmt(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (name, fmt(v)))
    return " ".join(out)


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(**kw))


def group(children, **kw):
    a = attrs(**kw)
    return "<g%s>%s</g>" % ((" " + a) if a else "", "".join(children))


def circle(cx, cy, r, fill, **kw):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, **kw)


def ellipse(cx, cy, rx, ry, fill, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)


def rect(x, y, w, h, rx, fill, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, fill=fill, **kw)


def path(d, fill, **kw):
    return el("path", d=d, fill=fill, **kw)


def stroke_kw(color, width):
    return dict(stroke=color, stroke_width=width, stroke_linejoin="round", stroke_linecap="round")


def pts(points):
    return " ".join("%s,%s" % (fmt(float(x)), fmt(float(y))) for x, y in points)


def polygon_path(points):
    return "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in points) + " Z"


def rounded_polygon(points, radius):
    """A closed path through points whose corners are rounded by up to radius."""
    n = len(points)
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        r = min(radius, l1 / 2.0, l2 / 2.0)
        a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        d.append(("M" if i == 0 else "L") + "%s %s" % (fmt(a[0]), fmt(a[1])))
        d.append("Q%s %s %s %s" % (fmt(float(p1[0])), fmt(float(p1[1])), fmt(b[0]), fmt(b[1])))
    return " ".join(d) + " Z"


def star_points(cx, cy, outer, inner, n=5, rotation=-90.0):
    out = []
    for i in range(n * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def smooth_closed(points, tension=1.0):
    """A smooth closed curve through points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    d = ["M%s %s" % (fmt(float(points[0][0])), fmt(float(points[0][1])))]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0 * tension, p1[1] + (p2[1] - p0[1]) / 6.0 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0 * tension, p2[1] - (p3[1] - p1[1]) / 6.0 * tension)
        d.append("C%s %s %s %s %s %s" % tuple(fmt(float(v)) for v in (*c1, *c2, *p2)))
    return " ".join(d) + " Z"


def mirrored_profile(cx, profile):
    """Points of a shape symmetric about x = cx from (y, half width) pairs, top to bottom."""
    right = [(cx + w, y) for y, w in profile]
    left = [(cx - w, y) for y, w in reversed(profile)]
    return right + left


class Svg:
    """One SVG document; width and height are the sprite's pixels, view the drawing units."""

    def __init__(self, width, height, view=None):
        self.width, self.height = width, height
        self.view = view or (width, height)
        self.defs = []
        self.body = []
        self.count = 0

    def uid(self, prefix):
        self.count += 1
        return "%s%d" % (prefix, self.count)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("l")
        s = "".join(
            '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>'
            % (fmt(float(o)), c, fmt(float(a))) for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" '
                         'gradientUnits="%s">%s</linearGradient>'
                         % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), units, s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self.uid("r")
        s = "".join(
            '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>'
            % (fmt(float(o)), c, fmt(float(a))) for o, c, a in _stops(stops))
        focus = ""
        if fx is not None:
            focus = ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s gradientUnits="%s">'
                         '%s</radialGradient>' % (gid, fmt(cx), fmt(cy), fmt(r), focus, units, s))
        return "url(#%s)" % gid

    def blur(self, std):
        fid = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(std)))
        return "url(#%s)" % fid

    def silhouette_filter(self, color):
        fid = self.uid("s")
        self.defs.append(
            '<filter id="%s" x="0" y="0" width="100%%" height="100%%" '
            'color-interpolation-filters="sRGB">'
            '<feComponentTransfer in="SourceAlpha" result="a">'
            '<feFuncA type="linear" slope="6"/></feComponentTransfer>'
            '<feFlood flood-color="%s"/><feComposite in2="a" operator="in"/></filter>'
            % (fid, color))
        return "url(#%s)" % fid

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return "url(#%s)" % cid

    def add(self, *items):
        self.body.extend(items)

    def text(self):
        vw, vh = self.view
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %s %s">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (self.width, self.height, fmt(vw), fmt(vh), "".join(self.defs),
                   "\n".join(self.body)))


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1.0
        else:
            yield s
