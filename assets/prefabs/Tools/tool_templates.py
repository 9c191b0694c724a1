"""Helpers shared by the tool stage generators: JSON output and the nodes and mesh components
of object templates."""
import json, os


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write('\n')


def r(v, n=4):
    return [round(x, n) for x in v] if isinstance(v, (list, tuple)) else round(v, n)


def mesh(shape, color, **kw):
    m = {"shape": shape}
    extra = {}
    for k in ("emission", "opacity", "flags", "shininess", "specular"):
        if k in kw:
            extra[k] = kw.pop(k)
    for k, v in kw.items():
        m[k] = r(v) if k != "profile" else [r(p) for p in v]
    c = {"type": "MeshRenderer", "mesh": m, "color": color}
    c.update(extra)
    return c


def node(name, pos=None, comps=None, children=None, rot=None, scale=None, active=True, layer=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if layer:
        n["layer"] = layer
    t = {}
    if pos is not None:
        t["position"] = r(pos)
    if rot is not None:
        t["rotation"] = r(rot)
    if scale is not None:
        t["scale"] = r(scale)
    if t:
        n["transform"] = t
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n
