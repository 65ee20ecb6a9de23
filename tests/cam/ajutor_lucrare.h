/*
 * Builds small drawings, tools and operations for the CAM job tests and passes finished programs
 * to an external checker. Desen owns a document together with its calculation pass: adding a shape
 * discards the pass, and c() builds it again when it is next asked for. Shapes take their values
 * as field texts, which nr writes from numbers. The resulting shapes, with an operation and its
 * tool, are what a job is made from, and verifica_programe writes the job's texts to disk and runs
 * the checker on them.
 */
#pragma once

// Drawings of the CAM job tests: shapes by their field values, the
// calculation pass, operations with a tool, and a look at move lists.

#include "ajutor.h"
#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "geometrie/geometrie.h"
#include "model/model.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

namespace cam_test {

// Seventeen significant digits bring every double back unchanged when the text is read, so a field
// adds no rounding of its own: 0.1 becomes 0.10000000000000001.
inline QString nr(double v) {
    return QString::number(v, 'g', 17);
}

using Campuri = std::vector<std::pair<QString, QString>>;

// A drawing and its pass, recalculated on demand.
struct Desen {
    model::Document doc;
    // Empty until c() is called and again after each added shape. Declared after doc, so it is
    // destroyed before it.
    std::unique_ptr<calcul::Calcul> calc;

    model::FormaPtr adauga(const QString& nume, const QString& tip, const Campuri& campuri,
                           const QString& layer = QStringLiteral("CONTUR")) {
        model::DateForma d;
        d.nume = nume;
        d.tip = tip;
        d.layer = layer;
        for (const auto& [k, v] : campuri)
            d.campuri.seteaza(k, v);
        auto f = doc.adauga(std::make_shared<model::Forma>(std::move(d)));
        // The old pass does not know the new shape. A reference obtained earlier from c() dangles
        // from here on, so tests must call c() again after adding.
        calc.reset();
        return f;
    }
    model::FormaPtr dreptunghi(const QString& n, double x, double y, double w, double h,
                               const QString& layer = QStringLiteral("CONTUR")) {
        return adauga(n, model::DREPTUNGHI, {{"x", nr(x)}, {"y", nr(y)}, {"w", nr(w)}, {"h", nr(h)}},
                      layer);
    }
    model::FormaPtr cerc(const QString& n, double cx, double cy, double r,
                         const QString& layer = QStringLiteral("CONTUR")) {
        return adauga(n, model::CERC, {{"cx", nr(cx)}, {"cy", nr(cy)}, {"r", nr(r)}}, layer);
    }
    model::FormaPtr linie(const QString& n, double x1, double y1, double x2, double y2,
                          const QString& layer = QStringLiteral("CONTUR")) {
        return adauga(n, model::LINIE,
                      {{"x1", nr(x1)}, {"y1", nr(y1)}, {"x2", nr(x2)}, {"y2", nr(y2)}}, layer);
    }
    model::FormaPtr text(const QString& n, const QString& t, double x, double y, double h) {
        auto f = adauga(n, model::TEXT, {{"x", nr(x)}, {"y", nr(y)}, {"h", nr(h)}});
        // Set after adauga, which has already dropped the pass, so the next c() sees the text. A
        // change made to a shape later by the test itself drops nothing and needs din_nou().
        f->text = t;
        return f;
    }
    // A polyline through drawing points; the pass places its box at ("x", "y").
    model::FormaPtr polilinie(const QString& nume, const std::vector<Punct2>& pts, bool inchisa) {
        std::vector<Punct3> vf;
        for (const Punct2& p : pts)
            vf.push_back({p.x, p.y, 0});
        // The box is taken with the position fields at 0, so it describes the points as given. Its
        // four numbers are used as two opposite corners: 10, 5, 40, 25 become x 10, y 5, w 30, h
        // 20.
        const geometrie::Cutie b =
            geometrie::cutie("polilinie", {{"x", 0}, {"y", 0}}, vf, inchisa, {}, {});
        auto f = adauga(nume, model::POLILINIE,
                        {{"x", nr(b[0])}, {"y", nr(b[1])}, {"w", nr(b[2] - b[0])}, {"h", nr(b[3] - b[1])}});
        // The third text of each point is its bulge, 0 as in vf above, so all sides are straight.
        for (const Punct2& p : pts)
            f->puncte.append({nr(p.x), nr(p.y), QStringLiteral("0")});
        f->inchisa = inchisa;
        return f;
    }
    const calcul::Calcul& c() {
        if (!calc) calc = std::make_unique<calcul::Calcul>(doc);
        return *calc;
    }
    // A new pass over the same drawing.
    const calcul::Calcul& din_nou() {
        calc.reset();
        return c();
    }
    lucrare::Forme forme(const QStringList& nume) const {
        // The order of the names is kept, and a name given twice appears twice.
        lucrare::Forme r;
        for (const QString& n : nume)
            r.append(doc.forma_ptr(n));
        return r;
    }
};

// Name and id come from the number alone: scula(6) and scula(8) are both T1 with id1. Tools that a
// job must tell apart need different numbers.
inline scule::Scula scula(double diametru, int numar = 1, const char* tip = "cilindrica") {
    scule::Scula s;
    s.nume = QStringLiteral("T%1").arg(numar);
    s.tip = QString::fromLatin1(tip);
    s.diametru = diametru;
    s.numar = numar;
    s.pas_z = 6.0;
    s.id = QStringLiteral("id%1").arg(numar);
    return s;
}

// The operation holds the tool in the form in_dict() gives, not as a Scula. Without s, it gets the
// 6 mm tool with number 1.
inline lucrare::OperatiePtr operatie(const char* tip, const QStringList& forme, double adancime,
                                     const scule::Scula& s = scula(6.0)) {
    auto o = std::make_shared<lucrare::Operatie>();
    o->tip = QString::fromLatin1(tip);
    o->forme = forme;
    o->adancime = adancime;
    o->scula = s.in_dict();
    return o;
}

// The job's program texts written into `dir` as job<suffix>.tap, then the
// independent checker over them all: its exit code and output.
inline std::pair<int, QString> verifica_programe(const QTemporaryDir& dir,
                                                 const lucrare::Lucrare::Fisiere& f) {
    QStringList cai;
    for (const auto& [s, t] : f.fisiere) {
        const QString c = dir.filePath(QStringLiteral("job") + s + QStringLiteral(".tap"));
        // The file object ends with each turn of the loop, which flushes and closes the program
        // before the checker reads it.
        QFile o(c);
        if (!o.open(QIODevice::WriteOnly)) return {-1, QStringLiteral("cannot write ") + c};
        o.write(t.toLatin1());
        cai.append(c);
    }
    // A job without programs counts as a failure; otherwise the checker would be started with
    // nothing to check.
    if (cai.isEmpty()) return {-1, QStringLiteral("no program")};
    return python(QStringList{QStringLiteral(QUILVANE_TESTE_CAM "/verifica_gcode.py")} + cai);
}

// Feed moves (kind not 'r') of a move list.
inline std::size_t taieri(const trasee::Miscari& m) {
    // Each comparison adds 1 when true, so arcs, plunges and lifts made at feed are counted too.
    std::size_t n = 0;
    for (const trasee::Miscare& x : m)
        n += x.fel != 'r';
    return n;
}

} // namespace cam_test
