"""Outside judge of nesting layouts, by shapely (Debian's python3-shapely).

Reads one job as JSON on stdin:
  {"zona": WKT or null, "obstacole": [WKT], "distanta": mm, "marja": mm,
   "piese": [{"nume": text, "wkt": WKT, "unghi": deg, "dx": mm, "dy": mm}]}
Each piece's own outline is turned by `unghi` about (0, 0), then moved by
(dx, dy), and taken as everything it goes round: unary_union(make_valid(.)).
Prints one line per fault, nothing for a sound layout:
  - two pieces (or a piece and an obstacle) share more than 1e-6 of the
    smaller one's area;
  - a piece reaches more than `marja` outside the zone;
  - two pieces stand closer than the spacing less `marja`.
"""

import json
import sys

from shapely import wkt
from shapely.affinity import rotate, translate
from shapely.ops import unary_union
from shapely.validation import make_valid

CALCARE = 1e-6
RUNJIRE = 1e-4


def amprenta(g):
    return unary_union(make_valid(g))


def main():
    job = json.load(sys.stdin)
    d = float(job["distanta"])
    marja = float(job["marja"])
    cerut = max(0.0, d - marja)
    zona = wkt.loads(job["zona"]) if job.get("zona") else None
    zona_ok = zona.buffer(marja + 1e-6, 64) if zona is not None else None
    obst = [(f"obstacle {k}", amprenta(wkt.loads(o))) for k, o in enumerate(job["obstacole"])]
    puse = []
    gresit = []
    for p in job["piese"]:
        g = wkt.loads(p["wkt"])
        g = rotate(g, float(p["unghi"]), origin=(0, 0))
        g = translate(g, float(p["dx"]), float(p["dy"]))
        puse.append((p["nume"], amprenta(g)))
    for nume, a in puse:
        if zona_ok is not None and not zona_ok.covers(a):
            out = a.difference(zona_ok)
            gresit.append(f"{nume} leaves the zone by {out.area:.6g} mm2 "
                          f"(up to {zona.hausdorff_distance(zona.union(a)):.6g} mm)")
    toate = puse + obst
    for i, (ni, a) in enumerate(puse):
        for nj, b in toate[i + 1:]:
            if not a.envelope.buffer(cerut + 1e-3).intersects(b.envelope):
                continue
            comun = a.intersection(b).area
            if comun > CALCARE * min(a.area, b.area):
                gresit.append(f"{ni} overlaps {nj} by {comun:.6g} mm2")
                continue
            if cerut > 0:
                dist = a.distance(b)
                if dist < cerut - RUNJIRE:
                    gresit.append(f"{ni} stands {dist:.6g} mm from {nj}, less than {cerut:.6g}")
    for linie in gresit:
        print(linie)


if __name__ == "__main__":
    main()
