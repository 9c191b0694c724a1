"""The compact layout keeps every value of every content file, and make-content names a shared
controller only where a spelled-out one is exactly equal to it."""
import glob
import json
import os
import re
import sys
import unittest

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
sys.path.insert(0, ASSETS)
sys.dont_write_bytecode = True
from make import compact  # noqa: E402
from make.__main__ import name_shared  # noqa: E402


def same(a, b):
    """Equal, and of the same JSON types all the way down (1 is not 1.0, true is not 1)."""
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return list(a) == list(b) and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b


class CompactLayout(unittest.TestCase):
    def test_every_content_file_keeps_its_values_and_is_laid_out_once_for_all(self):
        files = [f for p in ("prefabs/**/*.json", "anim/**/*.json", "scene/*.json", "configs/*.json")
                 for f in glob.glob(os.path.join(ASSETS, p), recursive=True)]
        self.assertGreater(len(files), 100)
        for f in files:
            with open(f, encoding="utf-8") as text:
                value = json.load(text)
            laid = compact.dumps(value)
            self.assertTrue(same(json.loads(laid), value), f)
            self.assertEqual(compact.dumps(compact.loads(laid)), laid, f)
            lone = [l for l in laid.splitlines() if re.fullmatch(r"\s*-?[0-9.eE+-]+,?", l)]
            self.assertEqual(lone, [], f)  # vectors and number lists stay on their lines

    def test_odd_values_survive(self):
        value = {"z": -0.0, "a": [1, 1.0, 1e-07, 0.30000000000000004, True, None, "\u521d\u59cb"],
                 "long": list(range(60)), "nested": [[[0, [1, 2, 3]]] * 9], "empty": [{}, []]}
        laid = compact.dumps(value)
        self.assertTrue(same(json.loads(laid), value))
        self.assertEqual(list(json.loads(laid)), ["z", "a", "long", "nested", "empty"])

    def test_a_key_written_twice_is_refused(self):
        with self.assertRaisesRegex(ValueError, 'the key "a" is written twice'):
            compact.loads('{"a": 1, "b": {"a": 2}, "a": 3}', "x.json")


class SharedControllers(unittest.TestCase):
    def test_only_an_exact_copy_is_named(self):
        fade = {"default": "In", "states": [{"name": "In", "clip": {"length": 0.3, "curves": []}}]}
        names = {json.dumps(fade, sort_keys=True): "UI/Fade"}
        close = json.loads(json.dumps(fade))
        close["states"][0]["clip"]["length"] = 0.30000001
        as_int = json.loads(json.dumps(fade).replace("0.3", "1"))
        names[json.dumps(json.loads(json.dumps(fade).replace("0.3", "1.0")), sort_keys=True)] = "F"
        tree = {"components": [{"type": "Animator", "controller": json.loads(json.dumps(fade))}],
                "children": [{"components": [{"type": "Animator", "controller": close},
                                             {"type": "Animator", "controller": as_int},
                                             {"type": "Other", "controller": fade}]}]}
        name_shared(tree, names)
        self.assertEqual(tree["components"][0]["controller"], "UI/Fade")
        kids = tree["children"][0]["components"]
        self.assertEqual(kids[0]["controller"], close)   # a different length stays spelled out
        self.assertEqual(kids[1]["controller"], as_int)  # 1 is not the 1.0 of "F"
        self.assertEqual(kids[2]["controller"], fade)    # not an Animator


if __name__ == "__main__":
    unittest.main()
