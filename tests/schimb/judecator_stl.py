"""Outside judge of the STL reader: numpy-stl writes the fixtures and reads
them back, and reports what it read, for the reader to agree with.

    judecator_stl.py fixtures FOLDER   writes the models, prints one JSON
                                       line per file: name, facet count,
                                       per-axis minima and maxima
"""

import json
import math
import os
import sys
import warnings

warnings.simplefilter("ignore")

import numpy as np  # noqa: E402
from stl import mesh, Mode  # noqa: E402


def emisfera(r=10.0, benzi=48, felii=96):
    """A dome of radius r on z >= 0 closed by a flat base, its pole on top."""
    tri = []

    def p(t, f):
        # t: 0 at the pole, benzi at the equator
        th = (math.pi / 2) * t / benzi
        ph = 2 * math.pi * f / felii
        return (r * math.sin(th) * math.cos(ph), r * math.sin(th) * math.sin(ph),
                r * math.cos(th))

    for t in range(benzi):
        for f in range(felii):
            a, b = p(t, f), p(t, f + 1)
            c, d = p(t + 1, f), p(t + 1, f + 1)
            if t > 0:
                tri.append((a, c, b))
            tri.append((b, c, d))
    for f in range(felii):
        a, b = p(benzi, f), p(benzi, f + 1)
        tri.append(((0.0, 0.0, 0.0), b, a))
    m = mesh.Mesh(np.zeros(len(tri), dtype=mesh.Mesh.dtype))
    m.vectors[:] = np.array(tri, dtype=np.float32)
    return m


def placa():
    """A box 120 x 80 x 15 mm, off the origin, as twelve triangles."""
    x0, y0, z0 = -20.0, 5.5, 2.0
    x1, y1, z1 = x0 + 120, y0 + 80, z0 + 15
    c = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
         (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    fete = [(0, 2, 1), (0, 3, 2), (4, 5, 6), (4, 6, 7), (0, 1, 5), (0, 5, 4),
            (1, 2, 6), (1, 6, 5), (2, 3, 7), (2, 7, 6), (3, 0, 4), (3, 4, 7)]
    m = mesh.Mesh(np.zeros(len(fete), dtype=mesh.Mesh.dtype))
    for i, f in enumerate(fete):
        m.vectors[i] = np.array([c[k] for k in f], dtype=np.float32)
    return m


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "fixtures":
        sys.exit(__doc__)
    dosar = sys.argv[2]
    os.makedirs(dosar, exist_ok=True)
    # The fine dome is the height map's fixture, in binary only.
    fisiere = (("emisfera", emisfera(benzi=192, felii=384), (Mode.BINARY,)),
               ("emisfera_mica", emisfera(), (Mode.BINARY, Mode.ASCII)),
               ("placa", placa(), (Mode.BINARY, Mode.ASCII)))
    for nume, m, moduri in fisiere:
        for mod in moduri:
            sufix = "bin" if mod == Mode.BINARY else "ascii"
            cale = os.path.join(dosar, f"{nume}_{sufix}.stl")
            m.save(cale, mode=mod)
            citit = mesh.Mesh.from_file(cale)
            v = citit.vectors.reshape(-1, 3).astype(np.float64)
            print(json.dumps({"fisier": os.path.basename(cale), "n": int(len(citit.vectors)),
                              "min": v.min(axis=0).tolist(), "max": v.max(axis=0).tolist()}))


if __name__ == "__main__":
    main()
