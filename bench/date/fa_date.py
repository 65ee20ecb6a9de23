#!/usr/bin/python3
# Writes the synthetic nesting instances of bench/nesting.cpp in the ESICUP
# layout (plus `strip_length` and `spacing` for a sheet): 60 irregular parts
# with holes (12 shapes x 5) and 200 rectangles of 30 sizes, each on a
# 2440 x 1220 sheet with spacing 6. Run from this folder; the output is committed.
import json, math, random

random.seed(7)

def inel(p):
    return [[round(x, 3), round(y, 3)] for x, y in p] + [[round(p[0][0], 3), round(p[0][1], 3)]]

def dreptunghi(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]

def cerc(cx, cy, r, n):
    return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n)]

def invers(p):
    return list(reversed(p))

def zimti(p, n, adanc):
    """The outline with n shallow notches cut into each edge: irregular parts."""
    r = []
    for i in range(len(p)):
        (x0, y0), (x1, y1) = p[i], p[(i + 1) % len(p)]
        L = math.hypot(x1 - x0, y1 - y0)
        nx, ny = (y1 - y0) / L, -(x1 - x0) / L  # outward for counter-clockwise rings
        r.append((x0, y0))
        for k in range(n):
            t0, t1 = (k + 0.35) / n, (k + 0.65) / n
            m = (t0 + t1) / 2
            r.append((x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0))
            r.append((x0 + (x1 - x0) * m - nx * adanc, y0 + (y1 - y0) * m - ny * adanc))
            r.append((x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1))
    return r

def forme():
    f = []
    # plates with two round holes and notched sides
    f.append((zimti(dreptunghi(0, 0, 320, 180), 2, 12), [invers(cerc(60, 90, 25, 16)), invers(cerc(260, 90, 25, 16))]))
    # an L with a slot
    f.append(([(0, 0), (300, 0), (300, 80), (90, 80), (90, 260), (0, 260)], [invers(dreptunghi(20, 120, 40, 110))]))
    # a ring with three lugs
    inel_ = []
    for k in range(36):
        a = 2 * math.pi * k / 36
        r = 135 if k % 12 in (0, 1) else 110
        inel_.append((110 + r * math.cos(a), 110 + r * math.sin(a)))
    f.append((inel_, [invers(cerc(110, 110, 60, 24))]))
    # a frame with notched outer edges
    f.append((zimti(dreptunghi(0, 0, 260, 200), 1, 20), [invers(dreptunghi(40, 40, 180, 120))]))
    # a T with a hole in its stem
    f.append(([(0, 150), (105, 150), (105, 0), (175, 0), (175, 150), (280, 150), (280, 220), (0, 220)], [invers(cerc(140, 60, 18, 12))]))
    # a star with a hole
    st = []
    for k in range(12):
        r = 130 if k % 2 == 0 else 70
        a = math.pi * k / 6
        st.append((130 + r * math.cos(a), 130 + r * math.sin(a)))
    f.append((st, [invers(cerc(130, 130, 30, 12))]))
    # a trapezoid with three holes and a notched base
    f.append((zimti([(0, 0), (360, 0), (290, 150), (70, 150)], 1, 15), [invers(cerc(90, 60, 20, 12)), invers(cerc(180, 60, 20, 12)), invers(cerc(270, 60, 20, 12))]))
    # a U
    f.append(([(0, 0), (240, 0), (240, 200), (180, 200), (180, 60), (60, 60), (60, 200), (0, 200)], [invers(cerc(120, 30, 12, 10))]))
    # a hexagon with a hexagonal hole and notched edges
    f.append((zimti(cerc(120, 104, 120, 6), 1, 18), [invers(cerc(120, 104, 50, 6))]))
    # a flange: a rounded rectangle with bolt holes
    rr = []
    for k in range(4):
        cx, cy = [(330, 130), (70, 130), (70, 70), (330, 70)][k]
        for j in range(6):
            a = math.pi / 2 * k + math.pi / 2 * j / 5
            rr.append((cx + 70 * math.cos(a), cy + 70 * math.sin(a)))
    f.append((rr, [invers(cerc(70, 100, 15, 10)), invers(cerc(330, 100, 15, 10)), invers(cerc(200, 100, 40, 16))]))
    # a cross with a square hole
    f.append(([(70, 0), (150, 0), (150, 70), (220, 70), (220, 150), (150, 150), (150, 220), (70, 220), (70, 150), (0, 150), (0, 70), (70, 70)], [invers(dreptunghi(95, 95, 30, 30))]))
    # a bracket: a triangle whose long side curves in, with a hole
    br = [(0, 0), (300, 0)]
    for k in range(1, 12):
        t = k / 12
        x, y = 300 * (1 - t), 240 * t
        br.append((x - 40 * math.sin(math.pi * t) * 0.8, y - 40 * math.sin(math.pi * t) * 0.6))
    br.append((0, 240))
    f.append((br, [invers(cerc(60, 50, 20, 14))]))
    return f

articole = []
for i, (ext, gauri) in enumerate(forme()):
    articole.append({"id": i, "demand": 5, "allowed_orientations": [0.0, 90.0, 180.0, 270.0],
                     "shape": {"type": "polygon", "data": {"outer": inel(ext), "inner": [inel(g) for g in gauri]}}})
with open("piese_cu_gauri.json", "w") as f:
    json.dump({"name": "piese_cu_gauri", "strip_height": 1220.0, "strip_length": 2440.0, "spacing": 6.0,
               "items": articole}, f, indent=1)

marimi = [(random.randint(40, 300), random.randint(40, 300)) for _ in range(30)]
articole = []
for i, (w, h) in enumerate(marimi):
    articole.append({"id": i, "demand": 200 // 30 + (1 if i < 200 % 30 else 0), "allowed_orientations": [0.0, 90.0],
                     "shape": {"type": "simple_polygon", "data": inel(dreptunghi(0, 0, w, h))}})
with open("dreptunghiuri_200.json", "w") as f:
    json.dump({"name": "dreptunghiuri_200", "strip_height": 1220.0, "strip_length": 2440.0, "spacing": 6.0,
               "items": articole}, f, indent=1)
