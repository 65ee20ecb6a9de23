// A PDF page measured in its own unit (/UserUnit): the reader takes the page
// at its size on paper, as Ghostscript draws it, and a long drawing comes
// back from our own PDF at the size it went out.

#include "calcul/calcul.h"
#include "comun/judecatori.h"
#include "model/model.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace import_vector;
using namespace vector_ajutor;

namespace {

const QString VECTOR = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/");
constexpr double MM = 25.4 / 72;

// The boxes of a drawing's shapes, (w, h) each, smallest first.
std::vector<std::pair<double, double>> marimi(const model::Document& doc) {
    const calcul::Calcul calc(doc);
    std::vector<std::pair<double, double>> r;
    for (const model::FormaPtr& f : doc.forme) {
        const calcul::Cutie c = calc.cutii.value(f->nume);
        r.emplace_back(c[2] - c[0], c[3] - c[1]);
    }
    std::sort(r.begin(), r.end());
    return r;
}

// The union of the shapes' boxes, in points.
QRectF cutie_pt(const model::Document& doc) {
    const calcul::Calcul calc(doc);
    QRectF r;
    for (const model::FormaPtr& f : doc.forme) {
        const calcul::Cutie c = calc.cutii.value(f->nume);
        r |= QRectF(QPointF(c[0], c[1]) / MM, QPointF(c[2], c[3]) / MM);
    }
    return r;
}

class PdfUnitate : public FisiereTemporare {};

// The page's unit scales all it draws: a 100-unit square at unit 10 is
// 1000 pt a side, where Ghostscript paints it; a unit that is no positive
// number is the plain point, as poppler takes every page.
TEST_F(PdfUnitate, PaginaLaUnitateaEi) {
    // A page of the file, or one with the given /UserUnit text.
    const struct {
        const char* ce;
        const char* fisier;
        QByteArray text;
        double unitate;
        bool judecat; // Ghostscript reads the page
    } cazuri[] = {
        {"the square at unit 10", "unitate_10_patrat_100.pdf", {}, 10, true},
        {"unit 2.5", nullptr, "2.5", 2.5, true},
        {"unit 0.5", nullptr, "0.5", 0.5, true},
        {"unit 0", nullptr, "0", 1, false},
        {"unit -3", nullptr, "-3", 1, false},
        {"unit /Big", nullptr, "/Big", 1, false},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        const QString cale = c.fisier ? VECTOR + c.fisier
                                      : scrie(pagina("0 0 1 rg 100 100 100 100 re f", "<< >>", {},
                                                     "[0 0 300 300] /UserUnit " + c.text),
                                              "u.pdf");
        model::Document doc(QList<model::Layer>{});
        const Rezultat r = citeste(cale, doc);
        ASSERT_EQ(r.noi.size(), 1);
        const model::FormaPtr f = doc.forme[0];
        EXPECT_EQ(f->tip, model::DREPTUNGHI);
        EXPECT_NEAR(f->campuri.valoare("w").toDouble(), 100 * c.unitate * MM, 1e-3);
        EXPECT_NEAR(f->campuri.valoare("x").toDouble(), 100 * c.unitate * MM, 1e-3);
        if (!c.judecat) continue;
        int cod = 0;
        const QRectF gs = judecatori::cutie_gs(cale, {"-r72"}, &cod);
        ASSERT_EQ(cod, 0);
        const QRectF noi = cutie_pt(doc);
        EXPECT_NEAR(noi.left(), gs.left(), 1);
        EXPECT_NEAR(noi.right(), gs.right(), 1);
        EXPECT_NEAR(noi.top(), gs.top(), 1);
        EXPECT_NEAR(noi.bottom(), gs.bottom(), 1);
    }
}

// Every long drawing written as one PDF page, however many units that page
// is measured in, comes back through the vector import at its own size
// within 0.01 %; and so does the page an earlier export wrote.
TEST_F(PdfUnitate, DesenulLungSeIntoarceLaMarimeaLui) {
    std::vector<std::pair<std::string, model::Document>> desene;
    const auto dreptunghi = [](double w, double h) {
        return model::citeste_text(R"({"forme":[{"nume":"D","tip":"dreptunghi","campuri":{"w":)" +
                                   QByteArray::number(w) + R"(,"h":)" + QByteArray::number(h) +
                                   "}}]}");
    };
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{5080, 100},
                                                                     {5081, 100},
                                                                     {100000, 100},
                                                                     {120000, 100},
                                                                     {100, 120000},
                                                                     {120000, 20000},
                                                                     {184950, 100}})
        desene.emplace_back(std::to_string(w) + " x " + std::to_string(h), dreptunghi(w, h));
    desene.emplace_back("a rectangle and a circle",
                        model::citeste_fisier(VECTOR + "dreptunghi_120000.quilv"));
    for (const auto& [ce, doc] : desene) {
        SCOPED_TRACE(ce);
        const QString pdf = dir.filePath(QStringLiteral("lung.pdf"));
        QFile::remove(pdf);
        export_vector::exporta(pdf, doc);
        model::Document inapoi(QList<model::Layer>{});
        citeste(pdf, inapoi);
        const auto a = marimi(doc), b = marimi(inapoi);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(b[i].first, a[i].first, a[i].first * 1e-4);
            EXPECT_NEAR(b[i].second, a[i].second, a[i].second * 1e-4);
        }
    }
    model::Document doc(QList<model::Layer>{});
    citeste(VECTOR + "dreptunghi_120000_exportat.pdf", doc);
    const auto m = marimi(doc);
    ASSERT_EQ(m.size(), 2);
    EXPECT_NEAR(m[0].first, 60, 60e-4);
    EXPECT_NEAR(m[1].first, 120000, 12);
    EXPECT_NEAR(m[1].second, 100, 0.01);
}

} // namespace
