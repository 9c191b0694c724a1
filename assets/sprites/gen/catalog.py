"""The list of sprites being made: resource path, drawing, nine-slice border, pivot, note."""


class Catalog:
    def __init__(self):
        self.sprites = {}

    def put(self, path, svg, border=None, pivot=None, note=""):
        """border: left, bottom, right, top in pixels; pivot: x from the left, y from the
        bottom, both 0..1."""
        if path in self.sprites:
            raise ValueError("sprite %s is made twice" % path)
        self.sprites[path] = dict(svg=svg, border=border, pivot=pivot, note=note)
