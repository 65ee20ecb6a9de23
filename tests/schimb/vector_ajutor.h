#pragma once

// What the vector-import tests share: files written into a temporary folder,
// the hand-written PDF files of comun/ostil_vector.h, and the drawing an
// import makes, painted as an outside renderer's picture is.

#include "calcul/calcul.h"
#include "comun/judecatori.h"
#include "comun/ostil_vector.h"
#include "model/model.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vector_ajutor {

class FisiereTemporare : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString scrie(const QByteArray& date, const QString& nume) {
        const QString cale = dir.filePath(nume);
        QFile f(cale);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(date);
        return cale;
    }
    static QString camp(const model::FormaPtr& f, const char* c) {
        return f->campuri.valoare(QString::fromLatin1(c));
    }
};

// The drawing the program makes of a file, painted on a page `h_mm` high
// into a picture of `marime` pixels at 96 dpi (or `dpi`).
inline QImage pictat(const QString& cale, QSize marime, double h_mm, double dpi = 96) {
    model::Document doc(QList<model::Layer>{});
    import_vector::citeste(cale, doc);
    const calcul::Calcul calc(doc);
    QImage noi(marime, QImage::Format_ARGB32);
    noi.fill(Qt::white);
    QPainter p(&noi);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = dpi / 25.4;
    p.setTransform(QTransform(k, 0, 0, -k, 0, h_mm * k));
    export_vector::_deseneaza(p, export_vector::straturi(doc, &calc));
    return noi;
}

// A 300 pt page, in mm.
inline const double PAGINA_MM = 300 * 25.4 / 72;

// The drawing the program makes of a 300 pt page against poppler's, at 72
// dpi: the same ink, and with `culori` the same flat colours.
inline ::testing::AssertionResult ca_poppler(const QString& cale, bool culori) {
    const QImage lor = judecatori::din_pdf(cale, 72);
    if (lor.isNull()) return ::testing::AssertionFailure() << "poppler drew nothing";
    const QImage noi = pictat(cale, lor.size(), PAGINA_MM, 72);
    const ::testing::AssertionResult a = judecatori::aceeasi_cerneala(noi, lor);
    if (!a || !culori) return a;
    return judecatori::aceleasi_culori(noi, lor);
}

// Pages of a gradient drawn in clips: `gradient` writes and reads one,
// `triunghi` checks the page's own triangle, drawn last.
class PaginiGradient : public FisiereTemporare {
protected:
    import_vector::CitireForme gradient(const QByteArray& continut,
                                        const std::vector<ostil_vector::Obiect>& extra = {},
                                        const QByteArray& resurse = ostil_vector::GRADIENT) {
        cale = scrie(ostil_vector::pagina_gradient(continut, extra, resurse), "g.pdf");
        return import_vector::_citeste_pdf(cale, nullptr, &masura);
    }
    static void triunghi(const import_vector::CitireForme& r, const std::string& ce) {
        ASSERT_FALSE(r.forme.isEmpty()) << ce;
        EXPECT_EQ(r.forme.back()->puncte.size(), 3) << ce;
        EXPECT_EQ(r.forme.back()->campuri.valoare("x"), "0") << ce;
    }
    QString cale;
    import_vector::Buget::Masura masura;
};

using ostil_vector::flate;
using ostil_vector::Obiect;
using ostil_vector::pagina;
using ostil_vector::pdf;

} // namespace vector_ajutor
