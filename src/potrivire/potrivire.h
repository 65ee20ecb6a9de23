#pragma once

// Fit Curves: an outline rebuilt as circular arcs, cubic Beziers or straight
// segments within a deviation, keeping its sharp corners. The outline is
// resampled densely, cut at its corners into runs, and each run is fitted.

#include "baza/tipuri.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace potrivire {

// Fit modes: arcs and lines, cubic Beziers, straight segments.
inline const QString ARCE = QStringLiteral("arce");
inline const QString BEZIER = QStringLiteral("bezier");
inline const QString DREPTE = QStringLiteral("drepte");
inline const QStringList MODURI{QStringLiteral("arce"), QStringLiteral("bezier"),
                                QStringLiteral("drepte")};
// Default deviation, mm, and corner threshold, degrees.
inline constexpr double TOLERANTA = 0.2;
inline constexpr double UNGHI = 60.0;

using Puncte = std::vector<Punct2>;

// --- Preparation: dense points and sharp corners ---

// The path (lines, bulge arcs, Bezier spans) as plain points no gap of which
// reaches the step max(5 tol, length / 3000, 0.001).
Puncte puncte_dese(const std::vector<Punct3>& vf, bool inchis, double tol);

// Indices of q, ascending, where the simplified outline turns by more than
// `unghi` degrees.
std::vector<int> colturi_ascutite(const Puncte& q, bool inchis, double tol, double unghi);

// The m - 1 inner points of the bulge arc p1-p2 in m equal steps, then p2.
Puncte _pe_arc(Punct2 p1, Punct2 p2, double b, int m);

// q with points inserted so that every gap is shorter than the step.
Puncte _deseste(const Puncte& q, bool inchis, double tol);

// Distance from p to the segment a-b.
double _dist_coarda(Punct2 p, Punct2 a, Punct2 b);

// Douglas-Peucker: the kept indices from i to j, ascending, both ends kept.
std::vector<int> _dp(const Puncte& q, int i, int j, double tol);

// Turning angle at b, degrees in [0, 180].
double _intoarcere(Punct2 a, Punct2 b, Punct2 c);

// --- Single cubic fit ---

using Control = std::array<Punct2, 4>;

Punct2 _sub(Punct2 a, Punct2 b);
// Unit vector along v, or (0, 0) for a length of at most 1e-12.
Punct2 _norm(Punct2 v);
// Unit direction from q[i] towards the first point in direction `pas` at least
// L away (or the list's end that way); (0, 0) when there is none.
Punct2 _tangenta(const Puncte& q, int i, int pas, double L);
Punct2 _bez(const Control& c, double t);
Punct2 _bez_d(const Control& c, double t);
Punct2 _bez_dd(const Control& c, double t);
// Chord-length parameters of q[a..b], 0 to 1.
std::vector<double> _parametri(const Puncte& q, int a, int b);
// Least-squares cubic through q[a] and q[b] with handles along t1 and t2.
Control _genereaza(const Puncte& q, int a, int b, const std::vector<double>& u, Punct2 t1,
                   Punct2 t2);
// Largest distance of the run from the cubic, and the index where it occurs.
std::pair<double, int> _eroare(const Puncte& q, int a, int b, const Control& c,
                               const std::vector<double>& u);
// One Newton step per point towards its nearest curve point.
std::vector<double> _reparametrizeaza(const Puncte& q, int a, const Control& c,
                                      const std::vector<double>& u);

// --- Bezier runs ---

// One fitted segment; c1 and c2 are absent for a straight one.
struct Segment {
    Punct2 p0;
    std::optional<Punct2> c1;
    std::optional<Punct2> c2;
    Punct2 p3;
};

// Whether every point strictly between a and b lies within tol of the chord.
bool _drept(const Puncte& q, int a, int b, double tol);

// A tangent-continuous chain of cubics and lines within tol of q, in order.
std::vector<Segment> bezier_sir(const Puncte& q, double tol,
                                std::optional<Punct2> t_start = std::nullopt,
                                std::optional<Punct2> t_end = std::nullopt);

// --- Fit Curves ---

struct Bucati {
    std::vector<std::vector<int>> bucati;
    // True when the only run is the whole ring with its first index repeated.
    bool ciclic = false;
};

// The runs of a dense list of n points cut at `rupturi`.
Bucati _bucati(int n, bool inchis, const std::vector<int>& rupturi);

// The outline refitted in mode `mod` ("arce", "drepte", anything else Beziers)
// within tol (at least 0.0001), cut at corners sharper than `unghi` degrees
// unless that is absent.
std::vector<Punct3> potriveste(const std::vector<Punct3>& vf, bool inchis,
                               const QString& mod = BEZIER, double tol = TOLERANTA,
                               std::optional<double> unghi = UNGHI);

// The vertices that are not Bezier control points.
int varfuri(const std::vector<Punct3>& vf);

} // namespace potrivire
