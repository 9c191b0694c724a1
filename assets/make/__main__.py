"""Makes all the content: runs every generator (each assets/**/make_*.py) and lays out the
hand-kept files (the screens, the shop scene and the screens' controllers) in the compact form
of compact.py, naming a shared animator controller (assets/anim/<Name>.json) wherever a
hand-kept file spells out a copy of it.

    scripts/make-content            brings assets/ up to date
    scripts/make-content --check    makes everything in a temporary folder and lists each file
                                    of assets/ that differs or that no generator makes; status 1
                                    when there is one
    scripts/make-content FILE...    lays out the given hand-kept files in place, such as another
                                    branch's version of a screen template
"""
import difflib
import fnmatch
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the assets free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make import compact  # noqa: E402
from make.templates import ASSETS, OUT_VARIABLE  # noqa: E402

# Kept by hand, in the compact form; every other content file comes from a generator.
HAND_KEPT = ["prefabs/UI/*.json", "scene/*.json", "anim/UI/*.json"]
# What the generators and the layout make; a file here that nothing makes is stale.
MADE = ["prefabs/**/*.json", "anim/**/*.json", "scene/**/*.json", "sprites/**/*.svg",
        "sprites/slices.json", "sprites/README.md"]
SPRITE_MARK = "<!-- made by make_sprites.py -->"


def rel_files(root, patterns):
    out = set()
    for p in patterns:
        for f in glob.glob(os.path.join(root, p), recursive=True):
            if os.path.isfile(f):
                out.add(os.path.relpath(f, root).replace(os.sep, "/"))
    return out


def generators():
    found = glob.glob(os.path.join(ASSETS, "**", "make_*.py"), recursive=True)
    return sorted(os.path.relpath(f, ASSETS) for f in found)


def run_generators(out):
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    env[OUT_VARIABLE] = out
    running = [(g, subprocess.Popen([sys.executable, os.path.join(ASSETS, g)], env=env,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True))
               for g in generators()]
    failed = False
    for g, p in running:
        _, err = p.communicate()
        if p.returncode != 0:
            failed = True
            sys.stderr.write("make-content: %s failed:\n%s" % (g, err))
    if failed:
        sys.exit(1)


def canonical(value):
    return json.dumps(value, sort_keys=True)


def shared_controllers(anim_root):
    """Every shared controller under anim_root, by its canonical text, as its name."""
    names = {}
    for rel in sorted(rel_files(anim_root, ["**/*.json"])):
        with open(os.path.join(anim_root, rel), encoding="utf-8") as f:
            names.setdefault(canonical(json.load(f)), rel[:-len(".json")])
    return names


def name_shared(value, names):
    """Replaces every Animator's spelled-out controller that equals a shared one by its name."""
    if isinstance(value, list):
        for item in value:
            name_shared(item, names)
    elif isinstance(value, dict):
        ctrl = value.get("controller")
        if value.get("type") == "Animator" and isinstance(ctrl, dict):
            value["controller"] = names.get(canonical(ctrl), ctrl)
        for item in value.values():
            name_shared(item, names)


def lay_out(text, where, names):
    data = compact.loads(text, where)
    if names is not None:
        name_shared(data, names)
    return compact.dumps(data)


def lay_out_into(out, rel, names):
    with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
        text = lay_out(f.read(), rel, names)
    os.makedirs(os.path.dirname(os.path.join(out, rel)), exist_ok=True)
    with open(os.path.join(out, rel), "w", encoding="utf-8") as f:
        f.write(text)


def make_all(out):
    """Everything the content consists of, made under out."""
    run_generators(out)
    made = rel_files(out, ["**/*"])
    kept = sorted(f for f in rel_files(ASSETS, HAND_KEPT) if f not in made)
    # The hand-kept controllers first, so that the screens can name them.
    controllers = [f for f in kept if f.startswith("anim/")]
    for rel in controllers:
        lay_out_into(out, rel, None)
    names = shared_controllers(os.path.join(out, "anim"))
    for rel in kept:
        if rel not in controllers:
            lay_out_into(out, rel, names)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def compare(out):
    """(files that differ or are new, files of assets/ that nothing makes)."""
    made = rel_files(out, ["**/*"])
    changed = sorted(f for f in made
                     if not os.path.exists(os.path.join(ASSETS, f)) or
                     read(os.path.join(ASSETS, f)) != read(os.path.join(out, f)))
    stale = sorted(rel_files(ASSETS, MADE) - made)
    return changed, stale


def report(out, changed, stale):
    """--check: says what is out of date; 1 when something is."""
    for f in changed:
        mine = os.path.join(ASSETS, f)
        if not os.path.exists(mine):
            print("made but missing from assets/: assets/%s" % f)
            continue
        if any(fnmatch.fnmatch(f, p) for p in HAND_KEPT):
            print("not laid out as make-content lays it out: assets/%s" % f)
        else:
            print("differs from what its generator makes: assets/%s" % f)
        diff = list(difflib.unified_diff(read(mine).splitlines(),
                                         read(os.path.join(out, f)).splitlines(),
                                         "assets/" + f, "made", lineterm="", n=1))
        print("\n".join(diff[:30] + (["..."] if len(diff) > 30 else [])))
    for f in stale:
        print("made by no generator: assets/%s" % f)
    if changed or stale:
        print("make-content: %d file(s) out of date; run scripts/make-content and commit the "
              "result" % (len(changed) + len(stale)))
        return 1
    print("make-content: all content is up to date")
    return 0


def update(out, changed, stale):
    """Copies what changed into assets/ and drops pictures no longer made; 1 when a file that
    nothing makes is left."""
    for f in changed:
        os.makedirs(os.path.dirname(os.path.join(ASSETS, f)), exist_ok=True)
        shutil.copyfile(os.path.join(out, f), os.path.join(ASSETS, f))
        print("wrote assets/%s" % f)
    left = []
    for f in stale:
        path = os.path.join(ASSETS, f)
        if f.endswith(".svg") and SPRITE_MARK in read(path)[:4096]:
            os.remove(path)
            print("removed assets/%s (no longer made)" % f)
        else:
            left.append(f)
    for f in left:
        print("made by no generator and not kept by hand: assets/%s" % f, file=sys.stderr)
    print("make-content: %d file(s) written" % len(changed))
    return 1 if left else 0


def make_then(action):
    """Makes everything in a temporary folder, then action(folder, changed, stale)."""
    out = tempfile.mkdtemp(prefix="olfactra-content-")
    try:
        make_all(out)
        return action(out, *compare(out))
    finally:
        shutil.rmtree(out, ignore_errors=True)


def lay_out_files(paths):
    names = shared_controllers(os.path.join(ASSETS, "anim"))
    for path in paths:
        text = read(path)
        laid = lay_out(text, path, None if "/anim/" in os.path.abspath(path) else names)
        if laid != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(laid)
            print("laid out %s" % path)
    return 0


def main(args):
    if args == ["--check"]:
        return make_then(report)
    if not args:
        return make_then(update)
    if any(a.startswith("-") for a in args):
        print(__doc__)
        return 2
    return lay_out_files(args)


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except ValueError as e:  # a hand-kept file that is not valid JSON
        sys.exit("make-content: %s" % e)
