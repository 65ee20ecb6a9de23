#!/usr/bin/python3
"""Writes the DXF fixtures of the import tests into tests/schimb/date/ and,
beside each, ezdxf's reading of it: the outline of every entity that the
reader converts, flattened within 0.001, in model-space order with block
references expanded by the exact product of their matrices (ezdxf's own
expansion turns a nested reference into an INSERT again and so loses the
shear of a rotated block inside an unevenly scaled one), the placement of
every text, and the counts of the entity types left out.

Run with Debian's interpreter (it has python3-ezdxf):
    /usr/bin/python3 tools/dxf_mostre.py [NAME...]
"""

import json
import math
import os
import sys

import ezdxf
from ezdxf import path
from ezdxf.math import Matrix44, Vec3, closed_uniform_bspline

AICI = os.path.dirname(os.path.abspath(__file__))
DATE = os.path.join(AICI, "..", "tests", "schimb", "date")

CONVERTITE = {"LINE", "CIRCLE", "ARC", "LWPOLYLINE", "POLYLINE", "ELLIPSE", "SPLINE", "TEXT",
              "MTEXT"}


def layere(doc):
    for nume, aci in (("CONTUR", 1), ("PIESE", 5), ("GAURI", 7), ("Text", 3)):
        if nume not in doc.layers:
            doc.layers.add(nume, color=aci)


def hasura(msp, x, y):
    h = msp.add_hatch(color=2, dxfattribs={"layer": "PIESE"})
    h.paths.add_polyline_path([(x, y), (x + 5, y), (x + 5, y + 5)], is_closed=True)


def continut(doc, versiune):
    """The same drawing in every version, as far as the version has the entities."""
    msp = doc.modelspace()
    layere(doc)
    # A square of four loose lines, in mixed order and directions.
    for a, b in (((10, 10), (60, 10)), ((10, 60), (60, 60)), ((60, 60), (60, 10)),
                 ((10, 10), (10, 60))):
        msp.add_line(a, b, dxfattribs={"layer": "CONTUR"})
    msp.add_circle((200, 20), 15, dxfattribs={"layer": "GAURI"})
    msp.add_arc((250, 20), 10, 30, 300, dxfattribs={"layer": "GAURI"})
    msp.add_arc((250, 80), 10, 350, 10, dxfattribs={"layer": "GAURI"})
    msp.add_text("Hello", dxfattribs={"layer": "Text", "height": 5, "rotation": 15,
                                      "width": 0.8, "insert": (10, 100)})
    pts = [(100, 0, 0, 0, 0), (150, 0, 0, 0, 0.5), (150, 40, 0, 0, 0), (100, 40, 0, 0, -0.3)]
    if versiune == "R12":
        p = msp.add_polyline2d([(x, y) for x, y, *_ in pts], close=True,
                               dxfattribs={"layer": "PIESE"})
        for v, (_, _, _, _, b) in zip(p.vertices, pts):
            v.dxf.bulge = b
        for i in range(3):
            msp.add_solid([(i * 10, -20), (i * 10 + 5, -20), (i * 10, -15)])
        return
    msp.add_lwpolyline(pts, format="xyseb", close=True, dxfattribs={"layer": "PIESE"})
    msp.add_ellipse((300, 50), major_axis=(30, 10), ratio=0.5, start_param=0.3, end_param=5.0,
                    dxfattribs={"layer": "PIESE"})
    msp.add_open_spline([(0, 150), (20, 190), (40, 140), (60, 180), (80, 150), (100, 170)],
                        degree=3, dxfattribs={"layer": "PIESE"})
    msp.add_mtext("Line1\\PLine2 {\\Fmono;x} \\S1^2;", dxfattribs={
        "layer": "Text", "char_height": 4, "rotation": 20, "insert": (10, 120)})
    for i in range(3):
        hasura(msp, i * 10, -20)
    msp.add_point((5, 5))


def fara_insunits(doc):
    if "$INSUNITS" in doc.header:
        del doc.header["$INSUNITS"]


def mostra_versiune(versiune):
    doc = ezdxf.new(versiune)
    continut(doc, versiune)
    doc.header["$INSUNITS"] = 4
    return doc


def mostra_cirilic():
    doc = ezdxf.new("R2000")
    doc.encoding = "cp1251"
    msp = doc.modelspace()
    doc.layers.add("Контур", color=1)
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Контур"})
    msp.add_text("Привет, мир", dxfattribs={"layer": "Контур", "height": 3})
    msp.add_text("Размер \\U+00D86 \\M+1815B", dxfattribs={"layer": "Контур", "height": 3,
                                                  "insert": (0, 10)})
    return doc


def mostra_unitati(cod):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_circle((0, 0), 2.5)
    msp.add_line((0, 0), (100, 0))
    if cod is None:
        fara_insunits(doc)
    else:
        doc.header["$INSUNITS"] = cod
    return doc


def mostra_blocuri():
    doc = ezdxf.new("R2010")
    layere(doc)
    msp = doc.modelspace()
    interior = doc.blocks.new("INTERIOR", base_point=(2, 1))
    interior.add_circle((5, 5), 3)
    interior.add_arc((0, 0), 4, 10, 120)
    interior.add_lwpolyline([(0, 0, 0, 0, 0.4), (8, 0, 0, 0, 0), (8, 6, 0, 0, -0.7), (0, 6)],
                            format="xyseb")
    interior.add_ellipse((3, 3), major_axis=(4, 1), ratio=0.4, start_param=0, end_param=4)
    interior.add_text("B", dxfattribs={"height": 2, "rotation": 10, "insert": (1, 1)})
    exterior = doc.blocks.new("Exterior")
    exterior.add_line((0, 0), (20, 0))
    exterior.add_blockref("INTERIOR", (10, 10), dxfattribs={"rotation": 30, "xscale": -1,
                                                             "yscale": 1})
    exterior.add_blockref("interior", (30, 0), dxfattribs={"xscale": 2, "yscale": 0.5})
    msp.add_blockref("EXTERIOR", (0, 0))
    msp.add_blockref("Exterior", (100, 0), dxfattribs={"rotation": 45, "xscale": 1.5,
                                                        "yscale": 1.5})
    msp.add_blockref("Exterior", (0, 100), dxfattribs={"xscale": 1, "yscale": -2,
                                                        "rotation": -20})
    m = msp.add_blockref("INTERIOR", (200, 0), dxfattribs={"rotation": 15})
    m.dxf.column_count = 3
    m.dxf.row_count = 2
    m.dxf.column_spacing = 25
    m.dxf.row_spacing = 15
    return doc


def mostra_extruziune():
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    jos = {"extrusion": (0, 0, -1)}
    msp.add_circle((10, 10), 5, dxfattribs=jos)
    msp.add_arc((30, 10), 5, 20, 110, dxfattribs=jos)
    msp.add_lwpolyline([(0, 20, 0, 0, 0.5), (20, 20, 0, 0, 0), (20, 40, 0, 0, -0.4)],
                       format="xyseb", dxfattribs=jos)
    msp.add_text("Z", dxfattribs={"height": 3, "rotation": 30, "insert": (5, 50), **jos})
    p = msp.add_polyline2d([(40, 40), (60, 40), (60, 60)], dxfattribs=jos)
    p.vertices[0].dxf.bulge = 0.3
    b = doc.blocks.new("B")
    b.add_arc((0, 0), 4, 0, 90)
    b.add_line((0, 0), (5, 5))
    msp.add_blockref("B", (80, 10), dxfattribs={"rotation": 20, **jos})
    # A tilted plane: its circles are ellipses in the plan.
    msp.add_circle((0, 0, 0), 6, dxfattribs={"extrusion": (0.3, 0.2, 1)})
    return doc


def mostra_spline():
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    pts = [(0, 0), (10, 20), (30, 25), (40, 0), (25, -10)]
    per = closed_uniform_bspline(pts, order=4)
    s = msp.add_open_spline(per.control_points, degree=3, knots=per.knots())
    s.dxf.flags = s.dxf.flags | 1 | 2
    msp.add_rational_spline([(60, 0), (60, 20), (80, 20), (90, 0)], [1, 3, 0.5, 1], degree=3)
    msp.add_open_spline([(100, 0), (110, 30), (130, -10), (150, 20)], degree=2)
    msp.add_spline(fit_points=[(0, 50), (10, 55), (20, 50), (30, 55), (35, 62), (20, 70)])
    msp.add_spline(fit_points=[(50, 50), (70, 60), (90, 50)])
    t = msp.add_spline(fit_points=[(100, 50), (120, 70), (140, 55), (160, 60)])
    t.dxf.start_tangent = (0, 1, 0)
    t.dxf.end_tangent = (1, -1, 0)
    # Unclamped uniform knots: the curve runs between the inner knots.
    msp.add_open_spline([(0, 100), (20, 130), (40, 100), (60, 130), (80, 100)], degree=3,
                        knots=[0, 1, 2, 3, 4, 5, 6, 7, 8])
    msp.add_open_spline([(100, 100), (140, 120), (180, 100), (220, 140)], degree=1)
    return doc


def mostra_elipse():
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_ellipse((0, 0), major_axis=(20, 20), ratio=0.3)
    msp.add_ellipse((60, 0), major_axis=(-5, 15), ratio=0.6, start_param=1, end_param=2.5)
    msp.add_ellipse((120, 0), major_axis=(10, 0), ratio=0.5, start_param=5, end_param=1,
                    dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_mtext("A\\Pb \\S3/4; {\\H2x;\\C1;red} \\U+00D8", dxfattribs={
        "char_height": 2.5, "insert": (0, 40), "text_direction": (0, 1, 0)})
    return doc


def mostra_adanc(niveluri):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    for i in range(niveluri, 0, -1):
        b = doc.blocks.new("N%d" % i)
        b.add_line((0, 0), (1, 0))
        if i < niveluri:
            b.add_blockref("N%d" % (i + 1), (0, 1))
    msp.add_blockref("N1", (0, 0))
    return doc


def mostra_ciclu():
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    a = doc.blocks.new("A")
    b = doc.blocks.new("B")
    a.add_line((0, 0), (1, 0))
    a.add_blockref("B", (1, 0))
    b.add_circle((0, 0), 1)
    b.add_blockref("A", (0, 1))
    msp.add_blockref("A", (0, 0))
    return doc


def mostra_bomba():
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    f = doc.blocks.new("B0")
    f.add_line((0, 0), (1, 0))
    for i in range(1, 8):
        b = doc.blocks.new("B%d" % i)
        for k in range(10):
            b.add_blockref("B%d" % (i - 1), (k, 0))
    msp.add_blockref("B7", (0, 0))
    return doc


def mostra_mtext_coloane():
    """Texts in columns: R2018 writes each column block after its MTEXT's own
    groups, as an embedded object that reuses their codes."""
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_mtext_static_columns(["HELLO", "second column"], width=60, gutter_width=5,
                                 height=30, dxfattribs={"insert": (100, 50), "char_height": 5})
    # Turned by its direction vector, which the column block repeats.
    msp.add_mtext_static_columns(["A", "B", "C"], width=20, gutter_width=2, height=10,
                                 dxfattribs={"insert": (-40, 10), "char_height": 2.5,
                                             "text_direction": (math.cos(math.radians(30)),
                                                                math.sin(math.radians(30)), 0)})
    m = msp.add_mtext_dynamic_auto_height_columns(
        "Auto height\\Pcolumns " * 5, width=40, gutter_width=4, height=12, count=2,
        dxfattribs={"insert": (0, -60), "char_height": 3.5})
    m.dxf.text_direction = (0, 1, 0)
    m.dxf.discard("rotation")
    b = doc.blocks.new("ETICHETA")
    b.add_mtext_static_columns(["in", "block"], width=15, gutter_width=1, height=8,
                               dxfattribs={"insert": (1, 2), "char_height": 2})
    msp.add_blockref("ETICHETA", (300, 0), dxfattribs={"rotation": 90, "xscale": 2,
                                                       "yscale": 2})
    msp.add_mtext("plain", dxfattribs={"insert": (7, 8), "char_height": 1.5, "rotation": 15})
    return doc


def text_pus(e, m):
    """Insertion point, height, angle and width of a TEXT or MTEXT placed by m."""
    if e.dxftype() == "MTEXT":
        p, h, lat = Vec3(e.dxf.insert), e.dxf.char_height, 1.0
        u = Vec3.from_deg_angle(e.get_rotation())
        v = Vec3.from_deg_angle(e.get_rotation() + 90)
    else:
        ocs = e.ocs()
        p, h, lat = ocs.to_wcs(Vec3(e.dxf.insert)), e.dxf.height, e.dxf.width
        u = ocs.to_wcs(Vec3.from_deg_angle(e.dxf.rotation))
        v = ocs.to_wcs(Vec3.from_deg_angle(e.dxf.rotation + 90))
    p = m.transform(p)
    u = m.transform_direction(u).replace(z=0)
    v = m.transform_direction(v).replace(z=0)
    su = u.magnitude
    sv = abs(u.x * v.y - u.y * v.x) / su
    return p, h * sv, math.degrees(math.atan2(u.y, u.x)), lat * su / sv


def expandeaza(doc, entitati, m, adancime):
    """The entities placed by the exact product of their references' matrices."""
    for e in entitati:
        t = e.dxftype()
        if t == "ATTDEF":
            continue
        if t == "INSERT" and adancime < 10:
            for celula in e.multi_insert():
                mi = celula.matrix44() * m
                yield from expandeaza(doc, doc.blocks.get(celula.dxf.name), mi, adancime + 1)
            continue
        yield e, m


def lectura(doc):
    entitati, sarite = [], {}
    for e, m in expandeaza(doc, doc.modelspace(), Matrix44(), 0):
        t = e.dxftype()
        if t not in CONVERTITE or (t == "POLYLINE" and not e.is_2d_polyline):
            sarite[t] = sarite.get(t, 0) + 1
            continue
        if t in ("TEXT", "MTEXT"):
            p, h, a, lat = text_pus(e, m)
            entitati.append({"tip": t, "x": round(p.x, 6), "y": round(p.y, 6),
                             "h": round(h, 6), "a": round(a, 6), "lat": round(lat, 6),
                             "text": e.dxf.text if t == "TEXT" else e.plain_text()})
            continue
        if t == "SPLINE":
            # The spline evaluated itself: paths assume clamped knots.
            varfuri = [m.transform(v) for v in e.construction_tool().flattening(0.001)]
        else:
            varfuri = path.make_path(e).transform(m).flattening(0.001)
        puncte = [[round(v.x, 6), round(v.y, 6)] for v in varfuri]
        entitati.append({"tip": t, "puncte": puncte})
    return {"entitati": entitati, "sarite": sarite}


def scrie(nume, doc, fmt="asc", cu_lectura=True):
    cale = os.path.join(DATE, nume + ".dxf")
    doc.saveas(cale, fmt=fmt)
    if cu_lectura:
        citit = ezdxf.readfile(cale)
        l = lectura(citit)
        with open(os.path.join(DATE, nume + ".json"), "w", encoding="utf-8") as f:
            f.write('{"sarite": %s,\n "entitati": [\n' % json.dumps(l["sarite"]))
            f.write(",\n".join(json.dumps(e, ensure_ascii=False) for e in l["entitati"]))
            f.write("\n]}\n")


def main(alese):
    """Every fixture, or only those named on the command line."""
    os.makedirs(DATE, exist_ok=True)
    if alese:
        for nume in alese:
            scrie(nume, globals()["mostra_" + nume]())
        return 0
    for v in ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"):
        scrie("versiune_" + v, mostra_versiune(v))
    scrie("binar", mostra_versiune("R2010"), fmt="bin")
    scrie("binar_r12", mostra_versiune("R12"), fmt="bin")
    scrie("cirilic", mostra_cirilic())
    scrie("inch", mostra_unitati(1))
    scrie("metri", mostra_unitati(6))
    scrie("fara_unitati", mostra_unitati(None))
    scrie("blocuri", mostra_blocuri())
    scrie("extruziune", mostra_extruziune())
    scrie("spline", mostra_spline())
    scrie("elipse", mostra_elipse())
    scrie("adanc10", mostra_adanc(10), cu_lectura=False)
    scrie("adanc11", mostra_adanc(11), cu_lectura=False)
    scrie("ciclu", mostra_ciclu(), cu_lectura=False)
    scrie("bomba", mostra_bomba(), cu_lectura=False)
    scrie("mtext_coloane", mostra_mtext_coloane())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
