"""Outside judge of nesting layouts, by shapely (Debian's python3-shapely).

Reads one job as JSON on stdin:
  {"zona": WKT or null, "obstacole": [WKT], "distanta": mm, "marja": mm,
   "piese": [{"nume": text, "wkt": WKT, "unghi": deg, "dx": mm, "dy": mm}]}
Each piece's own outline is turned by `unghi` about (0, 0), then moved by
(dx, dy), and taken as everything it goes round: unary_union(make_valid(.)).
Or, with "amprente": [{"nume", "inel": [[x, y]...], "wkt": WKT, "make_valid": bool}]
and "banda": mm, judges footprints: each must be one valid polygon without
holes that holds every face the outline goes round (polygonize of the noded
line) and, when asked, what make_valid finds, and takes no more than those
faces and a band of `banda` along the line.
Or, with "lucrari": [{"nume": text, ...one job...}], judges each job, its
lines led by its name.
Prints one line per fault, nothing for a sound layout:
  - two pieces (or a piece and an obstacle) share more than 1e-6 of the
    smaller one's area, or a line one of them holds (a spike, a hair) runs
    inside the other;
  - a piece reaches more than `marja` outside the zone;
  - two pieces stand closer than the spacing less `marja`, or less
    `marja_distanta` when it is given.
"""

import json
import sys

from shapely import wkt
from shapely.affinity import rotate, translate
from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union
from shapely.validation import make_valid

CALCARE = 1e-6
RUNJIRE = 1e-4


def amprenta(g):
    return unary_union(make_valid(g))


def parti(g):
    if g.is_empty:
        return []
    if hasattr(g, "geoms"):
        return [x for m in g.geoms for x in parti(m)]
    return [g]


def linie_inauntru(a, b):
    """How much of a line of `a` runs inside a polygon of `b`, off its boundary."""
    cat = 0.0
    for l in parti(a):
        if l.geom_type not in ("LineString", "LinearRing"):
            continue
        for p in parti(b):
            if p.geom_type != "Polygon" or not l.intersects(p):
                continue
            cat += l.intersection(p).length - l.intersection(p.boundary).length
    return cat


def judeca_amprente(job):
    banda = float(job["banda"])
    for c in job["amprente"]:
        nume = c["nume"]
        inel = [tuple(p) for p in c["inel"]]
        f = wkt.loads(c["wkt"])
        linie = LineString(inel + [inel[0]])
        fete = unary_union(list(polygonize(unary_union(linie))))
        if f.geom_type != "Polygon" or not f.is_valid or len(f.interiors) > 0:
            print(f"{nume}: not one valid polygon without holes ({f.geom_type})")
            continue
        judecate = [("a face its outline goes round", fete)]
        if c.get("make_valid"):
            judecate.append(("what make_valid finds", amprenta(Polygon(inel))))
        for ce, g in judecate:
            lipsa = g.difference(f).area
            if lipsa > CALCARE * g.area:
                print(f"{nume}: leaves out {lipsa:.6g} mm2 of {ce}")
        prea = f.area - fete.area
        if prea > CALCARE * fete.area + 4 * banda * linie.length:
            print(f"{nume}: takes {prea:.6g} mm2 more than its outline goes round")


def judeca(job):
    d = float(job["distanta"])
    marja = float(job["marja"])
    cerut = max(0.0, d - float(job.get("marja_distanta", marja)))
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
            linie = linie_inauntru(a, b) + linie_inauntru(b, a)
            if linie > RUNJIRE:
                gresit.append(f"{ni} and {nj}: {linie:.6g} mm of a line runs inside the other")
                continue
            if cerut > 0:
                dist = a.distance(b)
                if dist < cerut - RUNJIRE:
                    gresit.append(f"{ni} stands {dist:.6g} mm from {nj}, less than {cerut:.6g}")
    return gresit


def main():
    job = json.load(sys.stdin)
    if "amprente" in job:
        judeca_amprente(job)
        return
    if "lucrari" in job:
        for j in job["lucrari"]:
            for linie in judeca(j):
                print(f"{j['nume']}: {linie}")
        return
    for linie in judeca(job):
        print(linie)


if __name__ == "__main__":
    main()
