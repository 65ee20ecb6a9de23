#!/usr/bin/python3
"""Judges a DXF file that the writer made, with ezdxf (python3-ezdxf).

    judecator_dxf.py FILE.dxf [EXPECTED.json]

Raw groups: the order of the sections, unique handles, owners that exist,
$HANDSEED above every handle, $INSUNITS 4, every entity's layer in the layer
table, valid layer names and lineweights. A strict load and audit without
errors or fixes. With the expected file: the dimensions' overrides and
geometry blocks, and every outline of model space within the tolerance of
the drawing's own outline (given as lines, arcs, ellipse arcs and cubic
Bezier pieces), and as long as it.

Prints one line per fault and exits 1 when there is any; 0 otherwise.
ezdxf missing is a fault too (exit 2), never a skip.
"""

import io
import json
import math
import sys

try:
    import ezdxf
    from ezdxf import disassemble
    from ezdxf.lldxf.tagger import ascii_tags_loader
    from ezdxf.lldxf.validator import is_valid_layer_name, is_valid_lineweight
except ImportError as e:  # pragma: no cover
    print("ezdxf is missing:", e)
    sys.exit(2)

greseli = []


def gresit(text):
    greseli.append(text)


# ---- raw groups ----

def grupuri(cale):
    with open(cale, encoding="utf-8") as f:
        return list(ascii_tags_loader(f))


def inregistrari(tags):
    """(section, type, groups) per record, from each code-0 group to the next."""
    r, sectiune, cur = [], None, None
    for t in tags:
        if t.code == 0:
            if cur is not None:
                r.append(cur)
            cur = (sectiune, t.value, [])
            continue
        if cur is not None:
            cur[2].append(t)
            if cur[1] == "SECTION" and t.code == 2:
                sectiune = t.value
    if cur is not None:
        r.append(cur)
    return r


def verifica_grupuri(cale):
    tags = grupuri(cale)
    sectiuni = [tags[i + 1].value for i, t in enumerate(tags)
                if t.code == 0 and t.value == "SECTION"]
    if sectiuni != ["HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"]:
        gresit("section order %s" % sectiuni)
    if tags[-1].code != 0 or tags[-1].value != "EOF":
        gresit("no EOF at the end")
    rec = inregistrari(tags)
    handles, proprietari = {}, []
    for sect, tip, g in rec:
        if tip in ("SECTION", "ENDSEC", "EOF", "ENDTAB") or sect == "HEADER":
            continue
        h = next((t.value for t in g if t.code in (5, 105)), None)
        if h is None:
            gresit("%s in %s has no handle" % (tip, sect))
            continue
        if h in handles:
            gresit("handle %s twice" % h)
        handles[h] = tip
        # The owner follows the handle.
        i = next(i for i, t in enumerate(g) if t.code in (5, 105))
        if i + 1 >= len(g) or g[i + 1].code != 330:
            gresit("%s %s has no owner after its handle" % (tip, h))
        else:
            proprietari.append((tip, h, g[i + 1].value))
    radacini = {"TABLE", "DICTIONARY"}
    for tip, h, p in proprietari:
        if p == "0":
            if tip not in radacini:
                gresit("%s %s is owned by 0" % (tip, h))
        elif p not in handles:
            gresit("%s %s has an owner %s that does not exist" % (tip, h, p))
    # The root dictionary is the only DICTIONARY without an owner.
    if sum(1 for tip, h, p in proprietari if tip == "DICTIONARY" and p == "0") != 1:
        gresit("not exactly one root dictionary")
    # Header values.
    antet = {}
    for i, t in enumerate(tags):
        if t.code == 9 and i + 1 < len(tags):
            antet[t.value] = tags[i + 1].value
    try:
        seed = int(antet.get("$HANDSEED", "0"), 16)
    except ValueError:
        seed = 0
    if any(int(h, 16) >= seed for h in handles):
        gresit("$HANDSEED %s is not above every handle" % antet.get("$HANDSEED"))
    if antet.get("$INSUNITS") != "4":
        gresit("$INSUNITS %s" % antet.get("$INSUNITS"))
    if antet.get("$ACADVER") != "AC1024":
        gresit("$ACADVER %s" % antet.get("$ACADVER"))
    # Layers, names and lineweights.
    layere = set()
    for sect, tip, g in rec:
        if sect == "TABLES" and tip == "LAYER":
            n = next(t.value for t in g if t.code == 2)
            if not is_valid_layer_name(n):
                gresit("layer name %r is not valid" % n)
            layere.add(n.lower())
    for sect, tip, g in rec:
        if sect in ("ENTITIES", "BLOCKS"):
            for t in g:
                if t.code == 8 and t.value.lower() not in layere:
                    gresit("%s on layer %r which the table lacks" % (tip, t.value))
                if t.code == 370 and not is_valid_lineweight(int(t.value)):
                    gresit("%s with lineweight %s" % (tip, t.value))
    # Plain decimals only: some CAM readers refuse exponents.
    for t in tags:
        if isinstance(t.value, str) and 10 <= t.code < 60 and ("e" in t.value.lower()):
            gresit("number %r of group %d has an exponent" % (t.value, t.code))


# ---- geometry ----

def dist_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    l = dx * dx + dy * dy
    t = 0.0 if l == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def unghi_in(a, a0, s):
    """Whether angle a lies on the arc from a0 through the signed sweep s."""
    d = (a - a0) % (2 * math.pi)
    if s >= 0:
        return d <= s + 1e-12
    return (2 * math.pi - d) % (2 * math.pi) <= -s + 1e-12


def cubica(c, t):
    u = 1 - t
    return (u * u * u * c[0] + 3 * u * u * t * c[2] + 3 * u * t * t * c[4] + t * t * t * c[6],
            u * u * u * c[1] + 3 * u * u * t * c[3] + 3 * u * t * t * c[5] + t * t * t * c[7])


def punct_elipsa(e, t):
    return (e[0] + e[2] * math.cos(t), e[1] + e[3] * math.sin(t))


def dist_parametric(p, f, t0, t1, n=64):
    """Distance from p to a parametric curve on [t0, t1]: the nearest few of
    n samples, each refined by golden sections around it."""
    def d(t):
        q = f(t)
        return math.hypot(q[0] - p[0], q[1] - p[1])
    probe = sorted((d(t0 + (t1 - t0) * k / n), k) for k in range(n + 1))
    best = probe[0][0]
    g = (math.sqrt(5) - 1) / 2
    for _, k in probe[:3]:
        a = t0 + (t1 - t0) * max(0, k - 1) / n
        b = t0 + (t1 - t0) * min(n, k + 1) / n
        for _ in range(60):
            c, e = b - g * (b - a), a + g * (b - a)
            if d(c) < d(e):
                b = e
            else:
                a = c
        best = min(best, d((a + b) / 2))
    return best


def dist_primitiva(p, x):
    if "l" in x:
        v = x["l"]
        return dist_segment(p, v[:2], v[2:])
    if "a" in x:
        cx, cy, r, a0, s = x["a"]
        a = math.atan2(p[1] - cy, p[0] - cx)
        if unghi_in(a, a0, s):
            return abs(math.hypot(p[0] - cx, p[1] - cy) - r)
        ends = [(cx + r * math.cos(a0), cy + r * math.sin(a0)),
                (cx + r * math.cos(a0 + s), cy + r * math.sin(a0 + s))]
        return min(math.hypot(p[0] - q[0], p[1] - q[1]) for q in ends)
    if "c" in x:
        return dist_parametric(p, lambda t: cubica(x["c"], t), 0.0, 1.0)
    e = x["e"]
    return dist_parametric(p, lambda t: punct_elipsa(e, t), e[4], e[4] + e[5], 256)


def cutie(x, tol):
    if "l" in x:
        v = x["l"]
        xs, ys = [v[0], v[2]], [v[1], v[3]]
    elif "a" in x:
        cx, cy, r = x["a"][:3]
        xs, ys = [cx - r, cx + r], [cy - r, cy + r]
    elif "c" in x:
        v = x["c"]
        xs, ys = v[0::2], v[1::2]
    else:
        e = x["e"]
        xs, ys = [e[0] - e[2], e[0] + e[2]], [e[1] - e[3], e[1] + e[3]]
    return (min(xs) - tol, min(ys) - tol, max(xs) + tol, max(ys) + tol)


def lungime_primitiva(x):
    if "l" in x:
        v = x["l"]
        return math.hypot(v[2] - v[0], v[3] - v[1])
    if "a" in x:
        return abs(x["a"][2] * x["a"][4])
    if "c" in x:
        f, t0, t1 = (lambda t: cubica(x["c"], t)), 0.0, 1.0
    else:
        e = x["e"]
        f, t0, t1 = (lambda t: punct_elipsa(e, t)), e[4], e[4] + e[5]
    n, s, q = 2000, 0.0, f(t0)
    for k in range(1, n + 1):
        r = f(t0 + (t1 - t0) * k / n)
        s += math.hypot(r[0] - q[0], r[1] - q[1])
        q = r
    return s


def verifica_contur(nume, puncte, primitive, tol):
    cutii = [cutie(x, tol) for x in primitive]
    ultima = 0
    for p in puncte:
        # The primitive that held the last point is tried first.
        ordine = [ultima] + [i for i in range(len(primitive)) if i != ultima]
        for i in ordine:
            c = cutii[i]
            if not (c[0] <= p[0] <= c[2] and c[1] <= p[1] <= c[3]):
                continue
            if dist_primitiva(p, primitive[i]) <= tol:
                ultima = i
                break
        else:
            gresit("%s: point (%.9f, %.9f) is off the drawing's outline" % (nume, p[0], p[1]))
            return
    lung = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(puncte, puncte[1:]))
    asteptat = sum(lungime_primitiva(x) for x in primitive)
    if abs(lung - asteptat) > max(1e-4 * asteptat, 20 * tol):
        gresit("%s: length %.6f, the drawing's %.6f" % (nume, lung, asteptat))


def puncte_exacte(e, d):
    """ezdxf's flattening of an entity into points on its curve itself (the
    paths of `disassemble` stand arcs in for cubic pieces, a few 1e-6 off)."""
    t = e.dxftype()
    if t == "LINE":
        return [(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)]
    if t in ("ARC", "CIRCLE", "ELLIPSE"):
        return [(v.x, v.y) for v in e.flattening(d)]
    if t == "SPLINE":
        return [(v.x, v.y) for v in e.construction_tool().flattening(d)]
    if t == "LWPOLYLINE":
        # Its segments as lines and arcs, each arc counter-clockwise: one that
        # runs the other way is turned to follow on.
        x0, y0 = e.get_points("xy")[0]
        r = [(x0, y0)]
        for x in e.virtual_entities():
            q = puncte_exacte(x, d)
            if math.hypot(q[-1][0] - r[-1][0], q[-1][1] - r[-1][1]) < \
                    math.hypot(q[0][0] - r[-1][0], q[0][1] - r[-1][1]):
                q.reverse()
            r += q
        return r
    r = []
    for pr in disassemble.to_primitives([e], max_flattening_distance=d):
        r += [(v.x, v.y) for v in pr.vertices()]
    return r


def verifica_desen(cale, asteptat):
    doc = ezdxf.readfile(cale)
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        for e in auditor.errors:
            gresit("audit error: %s" % e.message)
        for e in auditor.fixes:
            gresit("audit fix: %s" % e.message)
    if asteptat is None:
        return
    tol = asteptat["toleranta"]
    msp = list(doc.modelspace())
    ref = asteptat["entitati"]
    if len(msp) != len(ref):
        gresit("%d entities in model space, %d expected" % (len(msp), len(ref)))
        return
    cote = iter(asteptat.get("cote", []))
    for i, (e, r) in enumerate(zip(msp, ref)):
        nume = "entity %d %s" % (i, e.dxftype())
        if e.dxftype() != r["tip"]:
            gresit("%s where %s was expected" % (nume, r["tip"]))
            continue
        if e.dxftype() == "DIMENSION":
            verifica_cota(nume, e, next(cote))
            continue
        if "primitive" not in r:
            continue
        verifica_contur(nume, puncte_exacte(e, tol / 4), r["primitive"], tol)


def verifica_cota(nume, e, asteptat):
    o = e.override()
    for var, val in asteptat["stil"].items():
        if val is None:
            if o.get(var) is not None:
                gresit("%s: %s is %r, none expected" % (nume, var, o.get(var)))
        elif o.get(var) is None or abs(float(o.get(var)) - val) > 1e-9:
            gresit("%s: %s is %r, %r expected" % (nume, var, o.get(var), val))
    b = e.get_geometry_block()
    if b is None:
        gresit("%s has no geometry block" % nume)
        return
    tipuri = [x.dxftype() for x in b]
    for t in ("SOLID", "MTEXT"):
        if t not in tipuri:
            gresit("%s: its block lacks %s (%s)" % (nume, t, tipuri))
    if "LINE" not in tipuri and "ARC" not in tipuri:
        gresit("%s: its block has no lines (%s)" % (nume, tipuri))
    texte = [x.plain_text() for x in b if x.dxftype() == "MTEXT"]
    if asteptat.get("text") is not None and asteptat["text"] not in texte:
        gresit("%s: text %s, %r expected" % (nume, texte, asteptat["text"]))


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    asteptat = None
    if len(argv) > 2:
        with open(argv[2], encoding="utf-8") as f:
            asteptat = json.load(f)
    verifica_grupuri(argv[1])
    verifica_desen(argv[1], asteptat)
    for g in greseli[:40]:
        print(g)
    return 1 if greseli else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
