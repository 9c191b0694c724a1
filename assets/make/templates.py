"""What every content generator builds with: object template nodes, their mesh and screen
components, animator controllers, the tables they read and the files they write.

Files are written under the output folder (the assets folder itself unless
scripts/make-content asks for another), always in the one compact layout of compact.py, and
only when their text changes, so unchanged files keep their times.
"""
import json
import os

from make import compact

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT_VARIABLE = "OLFACTRA_CONTENT_OUT"
DIGITS = 4  # placements, mesh sizes and key values are kept to this many decimals

# Fields of a mesh component that say how it looks; the others describe its shape.
LOOK = ("color", "emission", "opacity", "flags", "shininess", "specular")


def out_dir():
    return os.environ.get(OUT_VARIABLE) or ASSETS


def write(path, data):
    """Writes data as JSON to path, relative to the assets folder ("prefabs/UI/MainUI.json")."""
    write_text(path, compact.dumps(data))


def write_text(path, text):
    full = os.path.join(out_dir(), path)
    if os.path.exists(full):
        with open(full, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def load_table(name):
    """A configuration table, assets/configs/<name>.json, as a list of records."""
    with open(os.path.join(ASSETS, "configs", name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def rounded(value, digits=DIGITS):
    """Numbers, and lists of them at any depth, to digits decimals; anything else as it is."""
    if isinstance(value, bool) or not isinstance(value, (int, float, list, tuple)):
        return value
    if isinstance(value, (list, tuple)):
        return [rounded(v, digits) for v in value]
    return round(value, digits)


# ---------------------------------------------------------------- objects

def node(name=None, pos=None, comps=None, children=None, rot=None, scale=None, active=True,
         layer=None, template=None, rect=None):
    """One object of a template. template nests another template here (name then renames it);
    rect gives a screen object its RectTransform instead of a 3D placement."""
    n = {}
    if name is not None:
        n["name"] = name
    if template:
        n["template"] = template
    if not active:
        n["active"] = False
    if layer:
        n["layer"] = layer
    if rect is not None:
        n["transform"] = rect
    else:
        t = {}
        if pos is not None:
            t["position"] = rounded(pos)
        if rot is not None:
            t["rotation"] = rounded(rot)
        if scale is not None:
            t["scale"] = rounded(scale)
        if t:
            n["transform"] = t
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def component(kind, **fields):
    """Any component: {"type": kind, ...fields}."""
    c = {"type": kind}
    c.update(fields)
    return c


def shape(kind, **geometry):
    """A procedural mesh by name and sizes ("Box", "Sphere", "Lathe", ...), for a renderer or
    a collider."""
    s = {"shape": kind}
    s.update({k: rounded(v) for k, v in geometry.items()})
    return s


def view(mesh_shape, look, **more_look):
    """A MeshRenderer drawing mesh_shape; look is a colour or a dict of LOOK fields."""
    c = {"type": "MeshRenderer", "mesh": mesh_shape}
    c.update(look if isinstance(look, dict) else {"color": look})
    c.update(more_look)
    return c


def mesh(kind, look, **fields):
    """A MeshRenderer of a procedural mesh: fields named in LOOK say how it looks, the others
    are the mesh's sizes."""
    look = dict(look) if isinstance(look, dict) else {"color": look}
    for k in LOOK:
        if k in fields:
            look[k] = fields.pop(k)
    return view(shape(kind, **fields), look)


def part(name, kind, look, pos=None, rot=None, scale=None, children=None, active=True,
         layer=None, **fields):
    """An object that is one mesh."""
    return node(name, pos, [mesh(kind, look, **fields)], children, rot, scale, active, layer)


def lathe(profile, segments=24):
    """Sizes of a lathed mesh: (radius, height) points turned about the Y axis."""
    return dict(profile=rounded([list(p) for p in profile]), segments=segments)


# ---------------------------------------------------------------- screen objects

def rect(anchor_min=(0, 0), anchor_max=(0, 0), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    """A RectTransform: anchors and pivot as fractions of the parent, position and size in
    canvas units (the canvas is 1080 x 1920)."""
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, transform, comps=None, children=None, active=True):
    """A screen object placed by a rect()."""
    return node(name, comps=comps, children=children, active=active, rect=transform)


# ---------------------------------------------------------------- animator controllers

def curve(path, prop, keys, ease="InOutSine"):
    """One animated property of the object at path ("" is the animator's own); keys are
    (time, value) pairs."""
    return {"path": path, "property": prop, "ease": ease,
            "keys": [[t, rounded(v)] for t, v in keys]}


def state(name, length=None, curves=None, loop=False, events=None):
    """A state playing its own clip of that length; with no length, an empty state."""
    if length is None:
        return {"name": name}
    clip = {"name": name, "length": length, "curves": curves or []}
    if events:
        clip["events"] = [{"time": t, "function": f} for t, f in events]
    return {"name": name, "loop": loop, "clip": clip}


def controller(default, states):
    """An animator controller; shared ones are written to anim/<Name>.json and named by
    "<Name>" in an Animator's "controller" field."""
    return {"default": default, "states": states}


# ---------------------------------------------------------------- tool skins

def skin_part(name, kind, slot, look, pos=None, rot=None, scale=None, **fields):
    """One mesh of a skin's model; slot names which colour of the skin's material it wears
    ("body", "accent", ...). look is what it shows before a skin is put on."""
    n = part(name, kind, look, pos, rot, scale, **fields)
    n["components"].append(component("SkinPart", slot=slot))
    return n


def write_skin_kind(kind, meshes, materials, table_type):
    """Writes each skin model of one tool kind (Prefabs/Skins/<name>) and the kind's list of
    models and materials (scene/skins/<kind>.json). meshes: {name: root node}; materials:
    {name: {slot: look}}. Every name the skin table gives this kind must be made here."""
    for row in load_table("Skin"):
        if row["Type"] != table_type:
            continue
        for field, made in (("MeshName", meshes), ("MaterialName", materials)):
            if row[field] not in made:
                raise SystemExit("Skin.json row %d: %s \"%s\" is not made for %s" % (
                    row["Id"], field, row[field], kind))
    for name, root in meshes.items():
        root["name"] = name
        write("prefabs/Skins/%s.json" % name, root)
    write("scene/skins/%s.json" % kind, {
        "meshes": [{"name": n, "template": "Prefabs/Skins/" + n} for n in meshes],
        "materials": [{"name": n, "looks": {slot: dict(look if isinstance(look, dict)
                                                      else {"color": look})
                                            for slot, look in looks.items()}}
                      for n, looks in materials.items()]})
