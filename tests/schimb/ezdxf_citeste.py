#!/usr/bin/python3
"""Prints ezdxf's reading of a DXF file as JSON: every entity of model space
with block references expanded by ezdxf, in order, as its type and its
outline flattened within 0.001.

    ezdxf_citeste.py FILE.dxf
    ezdxf_citeste.py --tipuri FILE.dxf

With --tipuri only the types of model space's own entities, in order,
nothing expanded or flattened (values beyond any size stay as they are).

ezdxf missing is a fault (exit 2), never a skip.
"""

import json
import sys

try:
    import ezdxf
    from ezdxf import disassemble
except ImportError as e:  # pragma: no cover
    print("ezdxf is missing:", e)
    sys.exit(2)


def main(cale, tipuri=False):
    doc = ezdxf.readfile(cale)
    if tipuri:
        print(json.dumps([e.dxftype() for e in doc.modelspace()]))
        return 0
    r = []
    for e in disassemble.recursive_decompose(doc.modelspace()):
        puncte = []
        for p in disassemble.to_primitives([e], max_flattening_distance=0.001):
            puncte += [(v.x, v.y) for v in p.vertices()]
        r.append({"tip": e.dxftype(), "puncte": puncte})
    print(json.dumps(r))
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "--tipuri":
        sys.exit(main(sys.argv[2], True))
    sys.exit(main(sys.argv[1]))
