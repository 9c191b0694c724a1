#!/usr/bin/env python3
"""Cuts the browser build's fonts down to the characters the game can show.

The game only ever writes text that is in its content or its code (there is no typing), so
every character in those files, with Latin, punctuation and CJK punctuation besides, is all a
font needs. The Chinese face drops from 5 MB to a few hundred KB, which is most of the page's
download. Uses hb-subset (Debian's libharfbuzz-bin).

usage: subset_fonts.py OUTDIR --text DIR [DIR...] --font FILE[#INDEX]=NAME [...]
"""
import argparse
import os
import subprocess
import sys

TEXT_FILES = (".json", ".cpp", ".h", ".txt")
# Kept whatever the files hold: printable ASCII, Latin-1, general punctuation, the euro sign,
# CJK symbols and punctuation, and the full-width forms.
ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x205E), (0x20AC, 0x20AC), (0x3000, 0x303F),
          (0xFF00, 0xFFEF)]


def characters(dirs):
    found = set()
    for top in dirs:
        for folder, _, names in os.walk(top):
            for name in names:
                if not name.endswith(TEXT_FILES):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    found.update(c for c in f.read() if ord(c) > 0x7E)
    for lo, hi in ALWAYS:
        found.update(chr(c) for c in range(lo, hi + 1))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir")
    parser.add_argument("--text", nargs="+", required=True, help="folders whose text is shown")
    parser.add_argument("--font", nargs="+", required=True, help="FILE[#INDEX]=NAME")
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    # The folder is packed whole: nothing but what this run writes may be in it.
    for name in os.listdir(args.outdir):
        os.remove(os.path.join(args.outdir, name))
    chars = characters(args.text)
    unicodes = os.path.join(args.outdir, "characters.txt")
    with open(unicodes, "w") as f:
        f.write(",".join("%X" % ord(c) for c in sorted(chars)) + "\n")
    for given in args.font:
        source, _, name = given.partition("=")
        source, _, index = source.partition("#")
        out = os.path.join(args.outdir, name)
        command = ["hb-subset", "--font-file=" + source, "--face-index=" + (index or "0"),
                   "--unicodes-file=" + unicodes, "--output-file=" + out + ".tmp"]
        try:
            subprocess.run(command, check=True)
        except (OSError, subprocess.CalledProcessError) as e:
            sys.exit(f"subset_fonts: hb-subset failed on {source}: {e} "
                     "(package libharfbuzz-bin)")
        if os.path.getsize(out + ".tmp") == 0:
            sys.exit(f"subset_fonts: hb-subset made an empty font of {source}")
        os.replace(out + ".tmp", out)
        print(f"subset_fonts: {name}: {os.path.getsize(source) / 1e6:.2f} MB -> "
              f"{os.path.getsize(out) / 1e6:.2f} MB ({len(chars)} characters asked for)")


if __name__ == "__main__":
    main()
