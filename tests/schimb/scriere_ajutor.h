/*
 * Builds a drawing in memory, works out from that same drawing what a DXF written from it must
 * contain, and hands both to the judge. The expected side goes through calcul::Calcul and the
 * geometrie helpers, and gives curves as exact arcs, ellipses and cubics even where the file may
 * hold an approximation. Entity types and the tolerance follow dxf_io::CURBE as it stands when
 * asteptat is called, so a test that changes the mode must do so before asking for the expected
 * list.
 */
#pragma once

// What the writer's tests share: the fixture drawing, the drawing's own
// outlines as exact pieces for the outside judge, and the judge itself.

#include "ajutor.h"

#include "calcul/calcul.h"
#include "comun/judecatori.h"
#include "schimb/dxf_io.h"

#include <QProcess>
#include <QTemporaryDir>

namespace ajutor {

using model::Json;

// Field values are strings and may be expressions. Text, orientation, points, colour and picture
// are set on the returned shape afterwards.
inline model::FormaPtr forma(const QString& nume, const QString& tip, const QString& layer,
                             model::Campuri c) {
    return std::make_shared<model::Forma>(nume, tip, layer, std::move(c));
}

// Every kind the writer meets: sharp and rounded rectangles, a circle, an
// elliptic circle and arc, bulges, Bezier runs and a hole, a 3 x 2 array,
// texts (one 50 % wide, one with a line break), the three dimension kinds,
// colours and widths, a hidden layer and a picture.
inline model::Document desen_proba() {
    model::Document d;
    // The slash in "Gaur/i" is not allowed in a DXF layer name, so this layer cannot be written
    // under its own name unchanged.
    d.layere = {model::Layer{"CONTUR", "#1f5fbf"}, model::Layer{"Gaur/i", "#ff0000"},
                model::Layer{"Ascuns", "#00ff00", false}, model::Layer{"Cote", "#000000"}};
    // D1 takes its width from this variable, so its outline is right only if expressions are
    // evaluated.
    d.variabile = {{"L", "120"}};
    auto dr = forma("D1", model::DREPTUNGHI, "CONTUR",
                    {{"x", "0"},
                     {"y", "0"},
                     {"w", "L"},
                     {"h", "60"},
                     {"nx", "3"},
                     {"ny", "2"},
                     {"px", "150"},
                     {"py", "80"}});
    // The list made by asteptat holds no colours or line widths; a test that cares about them has
    // to check them itself.
    dr->culoare = "#123456";
    dr->grosime = 0.25;
    d.forme.append(dr);
    d.forme.append(forma("D2", model::DREPTUNGHI, "CONTUR",
                         {{"x", "10"}, {"y", "200"}, {"w", "50"}, {"h", "30"}, {"r", "6"}}));
    d.forme.append(forma("C1", model::CERC, "Gaur/i", {{"cx", "30"}, {"cy", "30"}, {"r", "8"}}));
    d.forme.append(forma("C2", model::CERC, "Gaur/i",
                         {{"cx", "200"}, {"cy", "250"}, {"r", "10"}, {"rx", "20"}, {"ry", "10"}}));
    // Taller than wide, unlike C2. A DXF ELLIPSE stores its major axis and a ratio of at most 1,
    // so here the major axis must lie along y.
    d.forme.append(forma("A1", model::ARC, "Gaur/i",
                         {{"cx", "260"},
                          {"cy", "250"},
                          {"r", "5"},
                          {"rx", "5"},
                          {"ry", "12"},
                          {"a1", "0"},
                          {"a2", "90"}}));
    d.forme.append(forma("A2", model::ARC, "CONTUR",
                         {{"cx", "300"}, {"cy", "250"}, {"r", "9"}, {"a1", "30"}, {"a2", "120"}}));
    auto p = forma("P1", model::POLILINIE, "CONTUR", {{"x", "100"}, {"y", "200"}});
    // The third number of an arc's start point is its bulge, the tangent of a quarter of the
    // sweep: 0.4 turns about 87 degrees. The last point's -0.25 bends the closing segment, which
    // exists only because the shape is closed.
    p->puncte = {{"0", "0", "0"},         {"40", "0", "0.4"},      {"50", "20", "0"},
                 {"45", "35", "1000000"}, {"20", "40", "1000000"}, {"0", "30", "-0.25"}};
    p->inchisa = true;
    // The bulge of 1 makes the hole's closing segment, from (20, 20) back to (10, 10), a half
    // circle.
    p->inele = {{{"10", "10", "0"}, {"20", "10", "0"}, {"20", "20", "1"}}};
    p->grosime = 0.375;
    d.forme.append(p);
    auto q = forma("P2", model::POLILINIE, "CONTUR", {{"x", "200"}, {"y", "300"}});
    q->puncte = {{"0", "0", "0"},
                 {"10", "30", "1000000"},
                 {"40", "0", "0"},
                 {"60", "10", "0.7"},
                 {"80", "0", "0"}};
    d.forme.append(q);
    d.forme.append(forma("L1", model::LINIE, "CONTUR",
                         {{"x1", "0"}, {"y1", "-20"}, {"x2", "100"}, {"y2", "-30"}}));
    auto t1 = forma("T1", model::TEXT, "CONTUR",
                    {{"x", "0"}, {"y", "-60"}, {"h", "5"}, {"a", "10"}, {"kx", "50"}});
    // The escape takes exactly four hex digits, so the final 6 is a character of its own after the
    // diameter sign.
    t1->text = "Piesa \u00d86";
    d.forme.append(t1);
    auto t2 = forma("T2", model::TEXT, "CONTUR", {{"x", "0"}, {"y", "-80"}, {"h", "4"}});
    // One TEXT is expected for this shape, not one for each line.
    t2->text = "two\nlines";
    d.forme.append(t2);
    auto k1 =
        forma("K1", model::COTA, "Cote",
              {{"x1", "0"}, {"y1", "0"}, {"x2", "120"}, {"y2", "0"}, {"d", "-15"}, {"ht", "3.5"}});
    k1->orient = "h";
    d.forme.append(k1);
    auto k2 =
        forma("K2", model::COTA, "Cote",
              {{"x1", "0"}, {"y1", "0"}, {"x2", "0"}, {"y2", "60"}, {"d", "-12"}, {"ht", "2.5"}});
    k2->orient = "v";
    // A number as a dimension's text sets its decimals: asteptat expects dimdec 3 here, where K1
    // with no text gets 2.
    k2->text = "3";
    d.forme.append(k2);
    auto k3 = forma("K3", model::COTA, "Cote",
                    {{"x1", "10"}, {"y1", "200"}, {"x2", "60"}, {"y2", "230"}, {"d", "8"}});
    k3->orient = "a";
    d.forme.append(k3);
    // Seen from the first point, the other two lie along +x and +y, a right angle.
    auto k4 = forma("K4", model::COTA, "Cote",
                    {{"x1", "300"},
                     {"y1", "250"},
                     {"x2", "320"},
                     {"y2", "250"},
                     {"x3", "300"},
                     {"y3", "280"},
                     {"d", "15"}});
    k4->orient = "u";
    d.forme.append(k4);
    // Expected only when a caller names H1 in `doar`, since its layer is hidden.
    d.forme.append(forma("H1", model::CERC, "Ascuns", {{"cx", "0"}, {"cy", "0"}, {"r", "3"}}));
    auto poza = forma("I1", model::DREPTUNGHI, "CONTUR",
                      {{"x", "0"}, {"y", "400"}, {"w", "40"}, {"h", "30"}});
    poza->imagine = "ab12";
    d.forme.append(poza);
    return d;
}

// The segments of a vertex list as exact pieces for the judge.
inline Json primitive(const geometrie::Varfuri& vf, bool inchisa) {
    Json r = Json::array();
    for (const geometrie::Segment& s : geometrie::segmente(vf, inchisa)) {
        const Punct3& a = vf[static_cast<size_t>(s.i)];
        const Punct3& b = vf[static_cast<size_t>(s.j)];
        // Control points are looked at before the bulge, so a segment that has them is a cubic
        // whatever its start point's third number is.
        if (!s.ctrl.empty()) {
            const auto [c1, c2] = geometrie::_controale(vf, s.ctrl, a, b);
            r.push_back({{"c", {a.x, a.y, c1.x, c1.y, c2.x, c2.y, b.x, b.y}}});
        } else if (std::fabs(a.b) > 1e-12 && (a.x != b.x || a.y != b.y)) {
            // Coinciding ends have no chord to build a circle on, so they fall through to a line
            // of zero length.
            const auto arc = geometrie::_bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
            // Centre, radius, start angle and signed sweep in radians. For ends (20, 20) and (10,
            // 10) with bulge 1: centre (15, 15), radius 7.07, start 0.785, sweep 3.14. A negative
            // bulge gives a clockwise sweep.
            r.push_back({{"a",
                          {arc.cx, arc.cy, arc.r, std::atan2(a.y - arc.cy, a.x - arc.cx),
                           4 * std::atan(a.b)}}});
        } else {
            r.push_back({{"l", {a.x, a.y, b.x, b.y}}});
        }
    }
    return r;
}

// Works on its own copy. The third number is left alone because moving an outline does not change
// its bulges.
inline geometrie::Varfuri mutat(geometrie::Varfuri vf, double dx, double dy) {
    for (Punct3& p : vf) {
        p.x += dx;
        p.y += dy;
    }
    return vf;
}

// What the model space of the written file must hold, entity by entity:
// the drawing's own outlines of every shape copy, the dimensions' overrides.
inline Json asteptat(const model::Document& doc, const std::optional<QSet<QString>>& doar = {}) {
    const calcul::Calcul calc(doc);
    Json ent = Json::array(), cote = Json::array();
    const double pi = std::numbers::pi;
    for (const model::FormaPtr& f : doc.forme) {
        const model::Layer* l = doc.layer(f->layer);
        // `doar` replaces the visibility test: a named shape counts even on a hidden layer.
        // Without it, a shape whose layer is unknown is left out like a hidden one.
        if (doar ? !doar->contains(f->nume) : (!l || !l->vizibil)) continue;
        if (f->imagine) continue;
        // Values are found by shape name, so names in a test drawing must be unique and each shape
        // that gets here must have been evaluated.
        const ValoriEvaluate& v = *calc.val.value(f->nume);
        for (const Punct2& o : geometrie::instante(v)) {
            if (f->tip == model::DREPTUNGHI) {
                ent.push_back(
                    {{"tip", "LWPOLYLINE"},
                     {"primitive",
                      primitive(mutat(geometrie::dreptunghi_varfuri(v), o.x, o.y), true)}});
            } else if (f->tip == model::CERC || f->tip == model::ARC) {
                const auto rz = geometrie::raze(v);
                const double cx = v.value("cx") + o.x, cy = v.value("cy") + o.y;
                const bool cerc = f->tip == model::CERC;
                const double a1 = cerc ? 0 : v.value("a1") * pi / 180;
                double s = cerc ? 2 * pi : (v.value("a2") - v.value("a1")) * pi / 180;
                // Brings the sweep above zero: 350 to 10 degrees gives -340, then 20. Equal angles
                // become a full turn.
                while (s <= 0)
                    s += 2 * pi;
                const bool circular = std::fabs(rz.rx - rz.ry) < 1e-9;
                const char* tip = circular                              ? (cerc ? "CIRCLE" : "ARC")
                                  : dxf_io::CURBE.mod == dxf_io::SPLINE ? "ELLIPSE"
                                                                        : "LWPOLYLINE";
                // The piece stays a true ellipse even when the entity is a polyline; the tolerance
                // returned below covers the difference.
                Json p = circular ? Json{{"a", {cx, cy, rz.rx, a1, s}}}
                                  : Json{{"e", {cx, cy, rz.rx, rz.ry, a1, s}}};
                ent.push_back({{"tip", tip}, {"primitive", Json::array({p})}});
            } else if (f->tip == model::LINIE) {
                ent.push_back(
                    {{"tip", "LINE"},
                     {"primitive",
                      Json::array({Json{{"l",
                                         {v.value("x1") + o.x, v.value("y1") + o.y,
                                          v.value("x2") + o.x, v.value("y2") + o.y}}}})}});
            } else if (f->tip == model::POLILINIE) {
                const auto vf = geometrie::polilinie_varfuri(v, *calc.puncte.value(f->nume), true);
                const bool spline =
                    dxf_io::CURBE.mod == dxf_io::SPLINE && geometrie::are_bezier(vf);
                ent.push_back({{"tip", spline ? "SPLINE" : "LWPOLYLINE"},
                               {"primitive", primitive(mutat(vf, o.x, o.y), f->inchisa)}});
                // Holes follow their outline within each copy. They are closed even if the outline
                // is open, and stay LWPOLYLINE in either curve mode.
                if (const auto inele = calc.inele.value(f->nume))
                    for (const auto& inel : *inele) {
                        const auto vi = geometrie::polilinie_varfuri(v, inel, true);
                        ent.push_back({{"tip", "LWPOLYLINE"},
                                       {"primitive", primitive(mutat(vi, o.x, o.y), true)}});
                    }
            } else if (f->tip == model::TEXT) {
                ent.push_back({{"tip", "TEXT"}});
            } else if (f->tip == model::COTA) {
                ent.push_back({{"tip", "DIMENSION"}});
                const double ht = v.value("ht", 10);
                bool ok = false;
                // A failed conversion gives 0 with `ok` false, and the defaults below are then
                // used. "12" is held to 8 and "-1" to 0.
                const int zec = std::clamp(f->text.trimmed().toInt(&ok), 0, 8);
                // Sizes scale with the text height: K1's 3.5 gives arrows of 2.45 and a gap of
                // 0.7. A dimzin of 8 drops trailing zeros, so it goes only with the default
                // decimals.
                cote.push_back({{"stil",
                                 {{"dimtxt", ht},
                                  {"dimasz", ht * 0.7},
                                  {"dimexe", ht * 0.3},
                                  {"dimexo", 0},
                                  {"dimgap", ht * 0.2},
                                  {"dimdec", ok ? zec : 2},
                                  {"dimzin", ok ? Json() : Json(8)},
                                  {"dimadec", ok ? zec : 2}}},
                                {"text", calcul::text_cota(*f, v).toStdString()}});
            }
        }
    }
    // Arcs are fitted within the tolerance of points that lie within a
    // quarter of it of the curve.
    return {
        {"toleranta", dxf_io::CURBE.mod == dxf_io::SPLINE ? 1e-6 : 1.25 * dxf_io::CURBE.toleranta},
        {"entitati", ent},
        {"cote", cote}};
}

// The judge's verdict on a written file: empty when it passes.
inline QString judeca(const QString& dxf, const std::optional<Json>& a = {}) {
    QString j;
    if (a) {
        // The list lies beside the drawing under a name made from it, so a second call for the
        // same file overwrites the first list.
        j = dxf + QStringLiteral(".json");
        QFile f(j);
        f.open(QIODevice::WriteOnly);
        f.write(model::scrie_json(*a));
        // Closing flushes the list to disk before the judge is given its path.
        f.close();
    }
    return judecatori::dxf(dxf, j);
}

} // namespace ajutor
