"""The game's own icon: a rose perfume bottle on a blush tile, as the desktop menu and the
window show it. The same drawing serves every size the desktop asks for."""

from . import bottles
from .svg import BLUSH, CREAM, GOLD, ROSE, WHITE, Svg, darken, group, path, rect, star_points
from .svg import rounded_polygon, fmt


def icon():
    s = Svg(128, 128, view=(256, 256))
    tile = s.linear([(0, CREAM), (1, BLUSH)])
    s.add(rect(8, 8, 240, 240, 56, darken(BLUSH, 0.12)))
    s.add(rect(8, 4, 240, 236, 56, tile))
    inner = Svg(256, 256)
    inner.count = 100  # keeps ids unique when the drawing is wrapped below
    bottles.bottle(inner, "heart", "crown", GOLD, ROSE, "heart", level=0.3)
    s.defs.extend(inner.defs)
    top, bottom = bottles.bottle_extent("heart", "crown")
    s.add(bottles.fit(inner.body, top, bottom, margin=30.0))
    for cx, cy, r in ((198, 70, 16), (60, 92, 10)):
        s.add(path(rounded_polygon(star_points(cx, cy, r, r * 0.42, n=4, rotation=-90.0), 1.0),
                   WHITE, opacity=0.9))
    return s


def register(cat):
    cat.put("App/Icon", icon(), note="the game's icon (window, desktop menu)")
