#!/usr/bin/env python3
"""An independent check of machine programs, standard library only.

    verifica_gcode.py [--pas P] [--numar PREFIX] [--cerc CX CY R]... FILE...

It replays the modal words of every line and checks:
- the text is ASCII and uses one line end throughout, ending with it;
- no "nan" or "inf" appears, and no number that is zero carries a minus;
- the end of every G02/G03 arc lies on its circle within one unit of the
  line's last decimal;
- with --cerc, every straight feed move with both ends on that circle is a
  chord within the arc tolerance (0.01 mm), and there is at least one;
- with --numar, the numbers after PREFIX at the start of lines step by
  --pas, starting again lower only where joined programs meet.
Exit code 0 when every file passes; the problems are printed otherwise.
"""

import math
import re
import sys

TOLERANTA_ARC = 0.01
CUVANT = re.compile(r"([A-Z])\s*([+-]?\d+(?:\.\d*)?|[+-]?\.\d+)")
COMENTARIU = re.compile(r"\([^)]*\)|;.*$")
NEFINIT = re.compile(r"nan|inf", re.IGNORECASE)


def zecimale(t):
    return len(t.split(".", 1)[1]) if "." in t else 0


def verifica(text, pas=None, numar=None, cercuri=()):
    probleme = []
    try:
        text.encode("ascii")
    except UnicodeEncodeError:
        probleme.append("the text is not ASCII")
    capete = set(re.findall(r"\r\n|\r|\n", text))
    if len(capete) != 1:
        probleme.append("line ends: %r" % sorted(capete))
        return probleme
    nl = capete.pop()
    if not text.endswith(nl):
        probleme.append("no line end after the last line")
    linii = text[: -len(nl)].split(nl) if text.endswith(nl) else text.split(nl)

    poz = {"X": None, "Y": None, "Z": None}
    miscare = None
    numar_anterior = None
    corzi = [0] * len(cercuri)
    for k, brut in enumerate(linii, 1):
        if NEFINIT.search(COMENTARIU.sub("", brut)):
            probleme.append("line %d: not a number: %s" % (k, brut))
        linie = brut
        if numar:
            m = re.match(re.escape(numar) + r"(\d+)", linie)
            if m:
                n = int(m.group(1))
                if numar_anterior is not None and n != numar_anterior + pas and n > numar_anterior:
                    probleme.append("line %d: number %d after %d" % (k, n, numar_anterior))
                numar_anterior = n
                linie = linie[m.end():]
        linie = COMENTARIU.sub("", linie)
        cuvinte = CUVANT.findall(linie.upper())
        for litera, valoare in cuvinte:
            if valoare.startswith("-") and float(valoare) == 0:
                probleme.append("line %d: a zero with a minus: %s" % (k, brut))
        valori = {}
        for litera, valoare in cuvinte:
            if litera == "G":
                cod = int(float(valoare))
                if cod in (0, 1, 2, 3) and float(valoare) == cod:
                    miscare = cod
            else:
                valori[litera] = valoare
        if not any(a in valori for a in "XYZIJ"):
            continue
        start = dict(poz)
        for a in "XYZ":
            if a in valori:
                poz[a] = float(valori[a])
        if miscare in (2, 3):
            if start["X"] is None or start["Y"] is None:
                probleme.append("line %d: an arc with no start" % k)
                continue
            unitate = 10.0 ** -max([zecimale(valori[a]) for a in "XYIJ" if a in valori] or [0])
            cx = start["X"] + float(valori.get("I", "0"))
            cy = start["Y"] + float(valori.get("J", "0"))
            r0 = math.hypot(start["X"] - cx, start["Y"] - cy)
            r1 = math.hypot(poz["X"] - cx, poz["Y"] - cy)
            if abs(r0 - r1) > unitate + 1e-9:
                probleme.append("line %d: the arc ends %.6f off its circle" % (k, abs(r0 - r1)))
        elif miscare == 1 and None not in (start["X"], start["Y"]):
            unitate = 10.0 ** -max([zecimale(valori[a]) for a in "XY" if a in valori] or [0])
            for c, (cx, cy, r) in enumerate(cercuri):
                pe = lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= unitate + 1e-9
                if pe(start["X"], start["Y"]) and pe(poz["X"], poz["Y"]):
                    mx = (start["X"] + poz["X"]) / 2
                    my = (start["Y"] + poz["Y"]) / 2
                    sageata = r - math.hypot(mx - cx, my - cy)
                    if sageata > TOLERANTA_ARC + unitate:
                        probleme.append("line %d: a chord %.4f from its arc" % (k, sageata))
                    corzi[c] += 1
    for c, n in enumerate(corzi):
        if n == 0:
            probleme.append("no straight piece on the circle %r" % (cercuri[c],))
    return probleme


def main(argv):
    pas, numar, cercuri, fisiere = None, None, [], []
    i = 0
    while i < len(argv):
        a = argv[i]
        if a == "--pas":
            pas = int(argv[i + 1])
            i += 2
        elif a == "--numar":
            numar = argv[i + 1]
            i += 2
        elif a == "--cerc":
            cercuri.append(tuple(float(x) for x in argv[i + 1 : i + 4]))
            i += 4
        else:
            fisiere.append(a)
            i += 1
    if numar and pas is None:
        print("--numar needs --pas")
        return 2
    rau = 0
    for f in fisiere:
        with open(f, "rb") as h:
            octeti = h.read()
        probleme = verifica(octeti.decode("latin-1"), pas, numar, cercuri)
        if probleme:
            rau = 1
            print(f)
            for p in probleme:
                print("  " + p)
    return rau


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
