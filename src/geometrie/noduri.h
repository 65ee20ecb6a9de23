#pragma once

// The node model of polylines: a stored point list (anchors with Bezier
// control points between them) read as one vertex record per anchor, each
// carrying the segment that starts at it, and written back; node and segment
// kinds, handle alignment and the bulge helpers of node editing.

#include "baza/dict.h"
#include "baza/eroare.h"
#include "baza/tipuri.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace noduri {

// A point item that must be a plain number is not one (a formula, a decimal
// comma, a missing coordinate).
class EroareConversie : public Eroare {
public:
    using Eroare::Eroare;
};

// Node kinds as stored in item 5 of a point entry.
inline const QString ASCUTIT = QString();
inline const QString NETED = QStringLiteral("neted");
inline const QString SIMETRIC = QStringLiteral("simetric");

// Segment kinds, the values of `Varf::seg`.
inline const QString DREPT = QStringLiteral("drept");
inline const QString ARC = QStringLiteral("arc");
inline const QString BEZIER = QStringLiteral("bezier");

// Node kinds and segment kinds, key to translated label, in menu order.
// Built on first use, in the language of the run.
const DictOrdonat<QString, QString>& FELURI_NOD();
const DictOrdonat<QString, QString>& FELURI_SEGMENT();

// Included angle, in degrees, of the arc a straight segment becomes.
inline constexpr double UNGHI_ARC = 90.0;

// True for the empty text, "neted" and "simetric".
bool e_fel_nod(const QString& fel);

// One anchor of a point list and the segment that starts at it.
struct Varf {
    Varf(double x_, double y_, QStringList extra_ = {}, double bulge_ = 0.0,
         std::optional<Punct2> c1_ = std::nullopt, std::optional<Punct2> c2_ = std::nullopt,
         int index_ = -1)
        : x(x_), y(y_), extra(std::move(extra_)), bulge(bulge_), c1(c1_), c2(c2_), index(index_) {}

    double x = 0.0;
    double y = 0.0;
    // Items 3 on of the stored entry: radius, corner kind, node kind.
    QStringList extra;
    double bulge = 0.0;
    // The controls of a cubic segment starting here: both set or both empty.
    std::optional<Punct2> c1;
    std::optional<Punct2> c2;
    // Position of the anchor in the point list it was read from, or -1.
    int index = -1;

    QString fel() const;
    QString seg() const;
};

using Varfuri = std::vector<Varf>;

// Number to stored item, e.g. formule::fmt.
using Formatare = std::function<QString(double)>;

// Anchor position in the old point list -> its position in the new one.
using HartaPozitii = QHash<int, int>;

// The strict reader of point items: ordinary decimal or exponent notation
// with a point, blanks around it allowed; nothing for a formula, a decimal
// comma, inf, nan or a number too large for a double.
std::optional<double> zecimal(const QString& text);
// The first three items of a point read by `zecimal` (a missing bulge reads
// as 0); raises EroareConversie when one is no such number.
Punct3 numeric(const PunctText& p);
// `numeric` of every point, in order.
std::vector<Punct3> numerice(const PuncteText& puncte);

QString fel_nod(const PunctText& p);
PunctText cu_fel_nod(const PunctText& p, const QString& fel);

// Reads a point list whose first three items are plain numbers; raises
// EroareConversie otherwise. A missing bulge reads as 0. `inchisa` empty lets
// the control points at the ends decide.
Varfuri din_puncte(const PuncteText& puncte, std::optional<bool> inchisa);

// The same from numbers (control points marked by their bulge); no extra entries.
Varfuri din_numere(const std::vector<Punct3>& puncte, std::optional<bool> inchisa);
// The records as numbers, laid out as `in_puncte` lays out texts.
std::vector<Punct3> in_numere(const Varfuri& varfuri);

// Writes the records back: every cubic as two control points after its
// anchor, with the formatted marker as bulge.
std::pair<PuncteText, HartaPozitii> in_puncte(const Varfuri& varfuri, const Formatare& fmt);

// Neighbours in the vertex list, or null at the ends of an open list. In a
// closed list of one record, `_urm` is the record itself and `_ant` null.
Varf* _urm(Varfuri& varfuri, int k, bool inchisa);
const Varf* _urm(const Varfuri& varfuri, int k, bool inchisa);
Varf* _ant(Varfuri& varfuri, int k, bool inchisa);
const Varf* _ant(const Varfuri& varfuri, int k, bool inchisa);

// Makes the segment from `a` to `b` the cubic that reproduces it; changes `a`
// only, and nothing when it already is a cubic.
void _in_bezier(Varf& a, const Varf& b);

// Bulge of the arc from a through m to b; 0 when degenerate.
double bulge_prin(Punct2 a, Punct2 m, Punct2 b);
// Bulge whose sagitta is the distance of m from the chord a-b.
double bulge_din_sageata(Punct2 a, Punct2 m, Punct2 b);
// Middle point of the arc from a to b with that bulge.
Punct2 mijloc_arc(Punct2 a, Punct2 b, double bulge);

// 1 for a counter-clockwise (or zero-area) anchor polygon, -1 for clockwise.
int _sens(const Varfuri& varfuri);

// Sets the kind of the segments that start at the positions `alese`; the
// count of segments that changed.
int seteaza_segment(Varfuri& varfuri, const std::vector<int>& alese, const QString& fel,
                    bool inchisa);
// Lays both handles of a smooth or symmetric node on one line through it.
void aliniaza(Varfuri& varfuri, int k, bool inchisa);
// Sets the node kind of the positions `alese`; returns their count.
int seteaza_fel(Varfuri& varfuri, const std::vector<int>& alese, const QString& fel, bool inchisa);

// For a control point k of a cubic segment of a stored list: the index of its
// anchor and of the control on the other side of that anchor (if any). Null
// when k is no such control; raises EroareConversie when any x, y or bulge is
// not a plain number.
struct ManerOpus {
    int ancora;
    std::optional<int> opus;
    bool operator==(const ManerOpus&) const = default;
};
std::optional<ManerOpus> maner_opus(const PuncteText& puncte, bool inchisa, int k);

} // namespace noduri
