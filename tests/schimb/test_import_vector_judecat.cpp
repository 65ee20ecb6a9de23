// The import judged by librsvg: the source rendered at 96 dpi and the
// imported shapes painted in the same page frame carry the same ink.

#include "comun/judecatori.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace judecatori;
namespace ev = export_vector;

namespace {

ValoriEvaluate valori(const model::Forma& f) {
    ValoriEvaluate v;
    for (auto it = f.campuri.begin(); it != f.campuri.end(); ++it)
        v.insert(it->first, it->second.toDouble());
    return v;
}

geometrie::Varfuri varfuri(const PuncteText& p) {
    geometrie::Varfuri r;
    for (const PunctText& q : p)
        r.push_back({q[0].toDouble(), q[1].toDouble(), q[2].toDouble()});
    return r;
}

// The imported shapes as painter layers, the fields taken as they stand.
ev::Straturi straturi(const QList<model::FormaPtr>& forme) {
    ev::Straturi s;
    for (const model::FormaPtr& f : forme) {
        const ValoriEvaluate v = valori(*f);
        ev::Strat st;
        if (f->tip == model::CERC)
            st.cale.addEllipse(QPointF(v["cx"], v["cy"]), v["r"], v["r"]);
        else if (f->tip == model::DREPTUNGHI)
            ev::_adauga_varfuri(st.cale, geometrie::dreptunghi_varfuri(v), true);
        else if (f->tip == model::POLILINIE) {
            ev::_adauga_varfuri(st.cale, geometrie::polilinie_varfuri(v, varfuri(f->puncte), true),
                                f->inchisa);
            for (const PuncteText& inel : f->inele)
                ev::_adauga_varfuri(st.cale, geometrie::polilinie_varfuri(v, varfuri(inel), true),
                                    true);
        }
        st.umplere = f->umplere;
        st.contur = f->culoare ? f->culoare : std::optional<QString>(QStringLiteral("#000000"));
        if (f->culoare && f->culoare->isEmpty()) st.contur.reset();
        st.grosime = f->grosime.value_or(0.1);
        s.push_back(std::move(st));
    }
    return s;
}

TEST(ImportJudecat, RsvgVedeAceeasiCerneala) {
    const QString svg = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/judecat.svg");
    const import_vector::CitireForme r = import_vector::_citeste_svg(svg);
    ASSERT_EQ(r.forme.size(), 8);
    const QImage lor = din_svg(svg);
    ASSERT_FALSE(lor.isNull());
    // The page is 160 x 80 mm with its lower left at the origin.
    QImage noi(lor.size(), QImage::Format_ARGB32);
    noi.fill(Qt::white);
    {
        QPainter p(&noi);
        p.setRenderHint(QPainter::Antialiasing);
        const double k = 96 / 25.4;
        p.setTransform(QTransform(k, 0, 0, -k, 0, 80 * k));
        ev::_deseneaza(p, straturi(r.forme));
    }
    noi.save(captura(QStringLiteral("import_judecat_noi.png")));
    lor.save(captura(QStringLiteral("import_judecat_rsvg.png")));
    EXPECT_TRUE(aceeasi_cerneala(noi, lor));
}

} // namespace
