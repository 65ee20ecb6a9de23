// The nesting page with pieces drawn as outlines that cross themselves (a
// figure eight, a bow tie, a pentagram) among rectangles and circles: the
// real search, in the fast mode and with compaction, leaves a layout that
// shapely finds sound, each piece read as everything its outline goes
// round, and the report names the pieces read that way.

#include "ajutor.h"
#include "calcul/calcul.h"
#include "editor/ajutor.h"
#include "limbi/limbi.h"
#include "nesting/forme_incrucisate.h"
#include "nesting/judecator_shapely.h"
#include "nesting/nesting.h"
#include "operatii/operatii.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace ajutor;
using andocari::DocherNesting;

namespace {

// A closed polyline of the points, placed by its fields at (x, y).
model::FormaPtr inchisa(const QString& n, const std::vector<Punct2>& p, double x, double y) {
    PuncteText t;
    for (const Punct2& q : p)
        t.append({QString::number(q.x, 'g', 17), QString::number(q.y, 'g', 17), "0"});
    return polilinie(n, t, true, {{"x", QString::number(x)}, {"y", QString::number(y)}});
}

void scrie_text(QComboBox* c, const QString& t) {
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(c->lineEdit(), t);
}

class PaginaIncrucisate : public DocherTest {
protected:
    // The sheet F, 330 x 230, and the pieces beside it.
    QStringList deseneaza() {
        using namespace forme_incrucisate;
        ed.doc->adauga(inchisa("Eight", opt(60), 500, 0));
        ed.doc->adauga(inchisa("Bow", funda(60, 40), 650, 0));
        ed.doc->adauga(inchisa("Star", pentagrama(35), 750, 0));
        QStringList sel{"Eight", "Bow", "Star"};
        for (int k = 0; k < 6; ++k) {
            const QString n = QStringLiteral("R%1").arg(k);
            ed.doc->adauga(dreptunghi(n, QString::number(500 + 80 * k), "200", "70", "30"));
            sel.append(n);
        }
        for (int k = 0; k < 3; ++k) {
            const QString n = QStringLiteral("C%1").arg(k);
            ed.doc->adauga(cerc(n, QString::number(520 + 60 * k), "300", "20"));
            sel.append(n);
        }
        ed.doc->adauga(dreptunghi("F", "0", "0", "330", "230"));
        ed.recalculeaza();
        sel.append("F");
        ed.selecteaza(sel);
        return sel.mid(0, sel.size() - 1);
    }

    // Every piece as the drawing now holds it, against the sheet.
    QString judeca(const QStringList& piese, double distanta) {
        std::vector<geos::Geometrie> contururi;
        judecator_shapely::Lucrare j;
        for (const QString& n : piese) {
            const model::Forma* f = ed.doc->forma(n);
            for (const operatii::InelFin& r : operatii::inele_fine(*f, *ed.calc)) {
                contururi.push_back(
                    geos::poligon(std::vector<Punct2>(r.puncte.begin(), r.puncte.end())));
                j.piese.push_back({n, contururi.back().get()});
            }
        }
        const geos::Geometrie foaie =
            geos::poligon(std::vector<Punct2>{{0, 0}, {330, 0}, {330, 230}, {0, 230}});
        j.zona = foaie.get();
        j.distanta = distanta;
        j.marja = nesting::TOL;
        return judecator_shapely::judeca(j);
    }
};

} // namespace

TEST_F(PaginaIncrucisate, FastAndCompactedLayoutsAreSoundAndTheReportSaysWhy) {
    DocherNesting& p = pagina<DocherNesting>({380, 700});
    for (const int mod : {0, 1}) {
        SCOPED_TRACE(mod);
        ed.doc->forme.clear();
        const QStringList piese = deseneaza();
        scrie_text(p.distanta, "3");
        scrie_text(p.margine, "0");
        p.mod->setCurrentIndex(mod);
        p.timp->setEditText("5");
        p.copii->setChecked(false);
        QTest::mouseClick(p.buton, Qt::LeftButton);
        const QString t = p.rezultat->text();
        EXPECT_TRUE(
            t.startsWith(limbi::tr("Placed {n} of {total} pieces.", {{"n", 12}, {"total", 12}})))
            << t.toStdString();
        // Named in the order of the units, largest first.
        QStringList nume{"Bow", "Eight", "Star"};
        bool spus = false;
        do
            spus = spus || t.endsWith(nesting::text_citite_ca_uniune(nume));
        while (std::next_permutation(nume.begin(), nume.end()));
        EXPECT_TRUE(spus) << t.toStdString();
        EXPECT_EQ(judeca(piese, 3).toStdString(), "");
    }
}

// The report's line, one piece and many: the names, at most eight of them.
TEST(TextIncrucisate, OneAndMany) {
    EXPECT_EQ(nesting::text_citite_ca_uniune({}), "");
    EXPECT_EQ(nesting::text_citite_ca_uniune({"A"}),
              limbi::tr("{n} crosses or touches itself: nested as everything its outline goes "
                        "round.",
                        {{"n", "A"}}));
    QStringList zece;
    for (int k = 0; k < 10; ++k)
        zece.append(QStringLiteral("P%1").arg(k));
    EXPECT_EQ(nesting::text_citite_ca_uniune(zece),
              limbi::tr("{n} cross or touch themselves: nested as everything their outlines go "
                        "round.",
                        {{"n", "P0, P1, P2, P3, P4, P5, P6, P7, …"}}));
}
