"""The one JSON layout of the content files, meant for reading and editing by hand: what fits
on a line stays on it (a vector, a small component, a leaf object); lists and objects of short
values (numbers, texts, vectors, key frames) are packed several to a line; everything else
opens one entry per line, indented by one space per level. Key order is kept as written and
numbers keep Python's shortest exact spelling, so formatting never changes a value."""
import json

WIDTH = 100
SHORT = 48  # a value that packs beside others is at most this long on its own


def loads(text, where="<text>"):
    """Parses JSON, refusing a key written twice in one object (one of them would be lost)."""
    def pairs(items):
        out = {}
        for key, value in items:
            if key in out:
                raise ValueError("%s: the key \"%s\" is written twice in one object" % (where, key))
            out[key] = value
        return out
    return json.loads(text, object_pairs_hook=pairs)


def _flat(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _short(value):
    """Packs beside others: holds no object and is short on one line."""
    def plain(v):
        return not isinstance(v, dict) and (not isinstance(v, list) or all(plain(x) for x in v))
    return plain(value) and len(_flat(value)) <= SHORT


def _lines(items, indent):
    """items as many to a line as fit, each line indented one step deeper."""
    room = WIDTH - indent - 1
    lines, line = [], ""
    for i, item in enumerate(items):
        text = item + ("," if i + 1 < len(items) else "")
        if line and len(line) + 1 + len(text) > room:
            lines.append(line)
            line = ""
        line = line + " " + text if line else text
    lines.append(line)
    return lines


def _format(value, indent, room):
    """value laid out at this indent; room is what is left of its first line."""
    flat = _flat(value)
    if len(flat) <= room or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        if all(_short(v) for v in value.values()):
            lines = _lines([_flat(k) + ": " + _flat(v) for k, v in value.items()], indent)
        else:
            lines = []
            for i, (key, item) in enumerate(value.items()):
                head = _flat(key) + ": "
                tail = "," if i + 1 < len(value) else ""
                room = WIDTH - indent - 1 - len(head) - len(tail)
                lines.append(head + _format(item, indent + 1, room) + tail)
        brackets = "{}"
    else:
        if all(_short(v) for v in value):
            lines = _lines([_flat(v) for v in value], indent)
        else:
            lines = []
            for i, item in enumerate(value):
                tail = "," if i + 1 < len(value) else ""
                lines.append(_format(item, indent + 1, WIDTH - indent - 1 - len(tail)) + tail)
        brackets = "[]"
    return brackets[0] + "\n" + "\n".join(pad + l for l in lines) + "\n" + " " * indent + brackets[1]


def dumps(value):
    """The file text of value: the compact layout and a final newline."""
    return _format(value, 0, WIDTH) + "\n"
