#!/usr/bin/env python3
"""Rewrites the includes of the library's top-level headers in the headers of its sub-folders (src/qrcode/...)
as relative paths ("../BitMatrix.h"), so that the installed headers find each other under include/Ormix/ with
only include/ on a consumer's include path. With --check, lists the includes to rewrite and exits 1 if any."""
import pathlib
import re
import sys

src = pathlib.Path(__file__).resolve().parent.parent / "src"
top = {p.name for p in src.glob("*.h")}
check = "--check" in sys.argv
found = []
for header in sorted(src.glob("*/*.h")):
    text = header.read_text()
    fixed = re.sub(r'#include "([^"/]+\.h)"',
                   lambda m: f'#include "../{m.group(1)}"' if m.group(1) in top else m.group(0), text)
    if fixed != text:
        found.append(str(header.relative_to(src.parent)))
        if not check:
            header.write_text(fixed)
for f in found:
    print(("needs relative includes: " if check else "rewritten: ") + f)
sys.exit(1 if check and found else 0)
