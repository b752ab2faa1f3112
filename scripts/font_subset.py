#!/usr/bin/python3
# Makes the browser build's faces: the Simplified Chinese face of Debian's Noto Sans CJK (regular and
# bold) cut down to the characters the game can show: every character of its string literals in
# src/game and src/app, printable ASCII (numbers, names the player types) and a few symbols.
import argparse
import os
import re
import subprocess
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
EXTRA = "✓★☆●○▶←→×·°–—…、，。：；！？（）《》“”‘’"
SC_FACE = 2  # the collections hold JP, KR, SC, TC, HK in that order


def shown_characters(source_root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update(EXTRA)
    for folder in ("game", "app"):
        for base, _, files in os.walk(os.path.join(source_root, folder)):
            for name in files:
                if not name.endswith((".cpp", ".hpp")):
                    continue
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    for literal in LITERAL.findall(f.read()):
                        chars.update(c for c in literal if ord(c) >= 0x80)
    return "".join(sorted(chars))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sources", required=True)
    parser.add_argument("--fonts", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    text_file = os.path.join(args.out, "characters.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(shown_characters(args.sources))
    for weight, out_name in (("Regular", "game-regular.otf"), ("Bold", "game-bold.otf")):
        collection = os.path.join(args.fonts, "NotoSansCJK-%s.ttc" % weight)
        subprocess.run([sys.executable, "-m", "fontTools.subset", collection, "--font-number=%d" % SC_FACE,
                        "--text-file=" + text_file, "--no-hinting", "--output-file=" +
                        os.path.join(args.out, out_name)], check=True)


if __name__ == "__main__":
    main()
