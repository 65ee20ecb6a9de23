"""Judges the DXF drawing of a form tool: ezdxf reads it strictly, its audit
finds no error, and layers, outline, axis, dimensions and caption are as
asked. Prints one line per fault; exits 1 on any."""
import sys

import ezdxf

cale, nume, d, h = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
varfuri = int(sys.argv[6]) if len(sys.argv) > 6 and sys.argv[5] == "--varfuri" else 7
erori = []


def verifica(cond, mesaj):
    if not cond:
        erori.append(mesaj)


doc = ezdxf.readfile(cale)
audit = doc.audit()
verifica(not audit.has_errors, "audit: %s" % [str(e.message) for e in audit.errors])
verifica(doc.header.get("$INSUNITS") == 4, "INSUNITS %r" % doc.header.get("$INSUNITS"))
for layer, culoare, tip in (("PROFIL", 7, None), ("AXA", 1, "CENTER"), ("COTE", 3, None)):
    verifica(doc.layers.has_entry(layer), "no layer " + layer)
    if doc.layers.has_entry(layer):
        l = doc.layers.get(layer)
        verifica(l.color == culoare, "%s colour %r" % (layer, l.color))
        if tip:
            verifica(l.dxf.linetype.upper() == tip, "%s linetype %r" % (layer, l.dxf.linetype))
verifica("CENTER" in doc.linetypes, "no CENTER linetype")

msp = doc.modelspace()
poli = msp.query("LWPOLYLINE")
verifica(len(poli) == 1, "%d polylines" % len(poli))
if poli:
    p = poli[0]
    verifica(p.closed and p.dxf.layer == "PROFIL", "outline not closed on PROFIL")
    verifica(len(p) == varfuri, "outline has %d vertices" % len(p))
linii = msp.query("LINE")
verifica(len(linii) == 1, "%d lines" % len(linii))
if linii:
    a, b = linii[0].dxf.start, linii[0].dxf.end
    verifica(linii[0].dxf.layer == "AXA", "axis layer")
    verifica(abs(a.x) < 1e-9 and abs(a.y + 3) < 1e-9 and abs(b.x) < 1e-9 and abs(b.y - (h + 5)) < 1e-9,
             "axis %r %r" % (a, b))
cote = msp.query("DIMENSION")
verifica(len(cote) == 2, "%d dimensions" % len(cote))
texte_bloc = []
for c, asteptat in zip(cote, (d, h)):
    verifica(c.dxf.layer == "COTE", "dimension layer")
    verifica(abs(c.get_measurement() - asteptat) < 1e-9, "measures %r, not %r" % (c.get_measurement(), asteptat))
    ov = c.override()
    for k, v in (("dimtxt", 2.5), ("dimasz", 2.0), ("dimdec", 2), ("dimzin", 8)):
        verifica(ov.get(k) == v, "override %s = %r" % (k, ov.get(k)))
    bloc = c.get_geometry_block()
    verifica(bloc is not None, "no rendered block")
    if bloc is not None:
        texte_bloc += [e.plain_text() for e in bloc if e.dxftype() == "MTEXT"]
verifica(sorted(texte_bloc) == sorted(["%g" % d, "%g" % h]), "block texts %r" % texte_bloc)
texte = msp.query("TEXT")
verifica(len(texte) == 1, "%d texts" % len(texte))
if texte:
    t = texte[0]
    verifica(t.dxf.text == "%s  -  D %g x H %g mm" % (nume, d, h), "caption %r" % t.dxf.text)
    verifica(t.dxf.layer == "COTE" and abs(t.dxf.height - 2.5) < 1e-9, "caption layer or height")
    verifica(abs(t.dxf.insert.x + d / 2) < 1e-9 and abs(t.dxf.insert.y - (h + 8)) < 1e-9,
             "caption at %r" % (t.dxf.insert,))
for e in erori:
    print(e)
sys.exit(1 if erori else 0)
