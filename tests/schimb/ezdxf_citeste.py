#!/usr/bin/python3
"""Prints ezdxf's reading of a DXF file as JSON: every entity of model space
with block references expanded by ezdxf, in order, as its type and its
outline flattened within 0.001.

    ezdxf_citeste.py FILE.dxf
    ezdxf_citeste.py --tipuri FILE.dxf
    ezdxf_citeste.py --recupereaza FILE.dxf

With --tipuri only the types of model space's own entities, in order,
nothing expanded or flattened (values beyond any size stay as they are).
With --recupereaza the file is read by ezdxf's recover module, which takes
damaged files, and each entity also gives its layer; the layer table
follows as "layere": name to colour number.

ezdxf missing is a fault (exit 2), never a skip.
"""

import json
import sys

try:
    import ezdxf
    from ezdxf import disassemble, recover
except ImportError as e:  # pragma: no cover
    print("ezdxf is missing:", e)
    sys.exit(2)


def main(cale, tipuri=False, recupereaza=False):
    doc = recover.readfile(cale)[0] if recupereaza else ezdxf.readfile(cale)
    if tipuri:
        print(json.dumps([e.dxftype() for e in doc.modelspace()]))
        return 0
    r = []
    for e in disassemble.recursive_decompose(doc.modelspace()):
        puncte = []
        for p in disassemble.to_primitives([e], max_flattening_distance=0.001):
            puncte += [(v.x, v.y) for v in p.vertices()]
        x = {"tip": e.dxftype(), "puncte": puncte}
        if recupereaza:
            x["layer"] = e.dxf.layer
        r.append(x)
    if recupereaza:
        r = {"entitati": r, "layere": {l.dxf.name: l.dxf.color for l in doc.layers}}
    print(json.dumps(r))
    return 0


if __name__ == "__main__":
    if sys.argv[1] in ("--tipuri", "--recupereaza"):
        sys.exit(main(sys.argv[2], sys.argv[1] == "--tipuri", sys.argv[1] == "--recupereaza"))
    sys.exit(main(sys.argv[1]))
