#pragma once

// Corner rules of a polyline: rounding, chamfer or notch of a given size at
// chosen vertices, each shrunk to the largest size that still fits between
// its neighbours, with notes for the corners that stayed sharp or shrank.

#include "baza/dict.h"
#include "baza/tipuri.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace colturi {

// Corner kinds, in menu order; any other text means a sharp vertex.
inline const QString ROTUNJIRE = QStringLiteral("rotunjire");
inline const QString TESITURA = QStringLiteral("tesitura");
inline const QString SCOBITURA = QStringLiteral("scobitura");
inline const QStringList FELURI{QStringLiteral("rotunjire"), QStringLiteral("tesitura"),
                                QStringLiteral("scobitura")};

// Kind key to translated label, the empty key ("Sharp") first. Built on
// first use, in the language of the run.
const DictOrdonat<QString, QString>& ETICHETE();

// Length tolerance, millimetres.
inline constexpr double _EPS = 1e-9;

// Polar angle of p around c, in (-pi, pi].
double _unghi(Punct2 p, Punct2 c);
// Angle swept from `de_la` to `pana_la` turning in `sens` (+1 ccw, -1 cw), in
// [0, 2pi); a sweep within 1e-12 of a full turn counts as none.
double _parcurs(double de_la, double pana_la, int sens);

// A segment's carrier (its whole line or circle) moved sideways.
struct Purtator {
    enum class Fel { L, C };
    Fel fel = Fel::L;
    // "L": a point of the line; "C": the centre.
    Punct2 p;
    // "L": the unit direction of the line.
    Punct2 d;
    // "C": the radius.
    double r = 0.0;
};

// Meeting points of the line through p with unit direction d and the circle
// (c, r): none or two, the one further back along d first.
std::vector<Punct2> _dreapta_cerc(Punct2 p, Punct2 d, Punct2 c, double r);
// Meeting points of two circles: none or two, the one left of c1 -> c2 first.
std::vector<Punct2> _cerc_cerc(Punct2 c1, double r1, Punct2 c2, double r2);

// One straight or bulge-arc segment of a path, from a to b.
struct _Seg {
    _Seg(Punct2 a_, Punct2 b_, double bulge_);

    Punct2 a;
    Punct2 b;
    double bulge = 0.0;
    bool arc = false;
    // Arcs only: centre, radius and sense (+1 ccw).
    Punct2 c;
    double R = 0.0;
    int o = 1;
    // Length along the segment.
    double L = 0.0;

    // Unit direction of travel at p (a point of the segment).
    Punct2 tangenta(Punct2 p) const;
    // The point at distance s from a (or back from b when `de_la_capat`).
    Punct2 punct(double s, bool de_la_capat) const;
    // Distance along the segment to p, or nothing when p lies outside it.
    std::optional<double> lungime(Punct2 p, bool de_la_capat) const;
    // The carrier moved by d to side `latura` (+1 left of travel), or nothing
    // when an arc's circle would shrink to a radius of at most _EPS.
    std::optional<Purtator> paralela(double d, int latura) const;
    // Foot of p on the carrier, or nothing for p at an arc's centre.
    std::optional<Punct2> piciorul(Punct2 p) const;
    // Where the carrier meets the circle (c, r).
    std::vector<Punct2> cu_cercul(Punct2 centru, double r) const;
};

// A corner made at one vertex.
struct Colt {
    // Where it leaves the incoming segment and joins the outgoing one.
    Punct2 a;
    Punct2 b;
    // Bulge of the corner's own segment from a to b (0 for a chamfer).
    double bulge = 0.0;
    // Path lengths taken from the incoming and the outgoing segment.
    double da = 0.0;
    double db = 0.0;
};

// Meeting points of two offset carriers (none when either is missing).
std::vector<Punct2> _intersectii(const std::optional<Purtator>& g1,
                                 const std::optional<Purtator>& g2);

// The corner of kind `fel` and size `raza` between `intra` (ending at v) and
// `iese` (starting at v), or nothing.
std::optional<Colt> _colt(const _Seg& intra, const _Seg& iese, Punct2 v, const QString& fel,
                          double raza);

// The corner of the requested size when it fits within the reach limits, else
// the largest smaller one the halving search found, with the size made;
// (nothing, 0) when none fits.
std::pair<std::optional<Colt>, double> _colt_care_incape(const _Seg& intra, const _Seg& iese,
                                                         Punct2 v, const QString& fel, double raza,
                                                         double max_i, double max_e);

// One corner rule: kind and size in millimetres.
struct Regula {
    QString fel;
    double raza = 0.0;
};

struct Rezultat {
    std::vector<Punct3> varfuri;
    QStringList note;
};

// Applies the rules (vertex index -> rule) to a vertex list (x, y, bulge,
// Bezier controls marked by their bulge). The result is closed exactly when
// the input is.
Rezultat aplica(const std::vector<Punct3>& vf, bool inchis, const std::map<int, Regula>& colturi);

} // namespace colturi
