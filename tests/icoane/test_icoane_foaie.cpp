// Pictures of the whole set to look at: a contact sheet, the tool pictures and
// toolbars of every icon, written into the build tree beside the test program.

#include "ajutor.h"
#include "limbi/tema.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace icoane;

namespace {

QString cale(const char* fisier) {
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(fisier);
}

void tabla_de_sah(QPainter& p, const QRect& r) {
    for (int y = r.top(); y < r.bottom(); y += 6)
        for (int x = r.left(); x < r.right(); x += 6)
            p.fillRect(QRect(x, y, 6, 6).intersected(r),
                       ((x - r.left()) / 6 + (y - r.top()) / 6) % 2 ? QColor("#c8c8c8")
                                                                    : Qt::white);
}

// One cell per name: the four sizes and the Disabled 24 px, on the bars'
// background and on a checkerboard, with the name underneath; 30 names a page.
constexpr int PE_PAGINA = 30;

QImage foaie(int pagina) {
    constexpr int latime_celula = 180, inaltime_celula = 134, coloane = 6;
    const int primul = pagina * PE_PAGINA;
    const int cate = std::min(PE_PAGINA, int(TOATE.size()) - primul);
    const int randuri = (cate + coloane - 1) / coloane;
    QImage im(coloane * latime_celula, randuri * inaltime_celula, QImage::Format_ARGB32);
    im.fill(Qt::white);
    QPainter p(&im);
    QFont f;
    f.setPixelSize(11);
    p.setFont(f);
    for (int i = 0; i < cate; ++i) {
        const QString nume = TOATE[primul + i].toString();
        const QIcon ic = icoana(nume);
        const QPoint o((i % coloane) * latime_celula, (i / coloane) * inaltime_celula);
        for (int rand = 0; rand < 2; ++rand) {
            const QRect fundal(o + QPoint(2, 2 + rand * 54), QSize(latime_celula - 4, 52));
            if (rand == 0) {
                p.fillRect(fundal, QColor(tema::FUNDAL_BARE));
            } else {
                tabla_de_sah(p, fundal);
            }
            int x = fundal.left() + 4;
            for (int m : MARIMI) {
                p.drawPixmap(x, fundal.top() + 2 + (48 - m), ic.pixmap(QSize(m, m)));
                x += m + 6;
            }
            p.drawPixmap(x, fundal.top() + 26, ic.pixmap(QSize(24, 24), QIcon::Disabled));
        }
        p.setPen(QColor(tema::TEXT));
        p.drawText(QRect(o + QPoint(2, 110), QSize(latime_celula - 4, 20)), Qt::AlignCenter, nume);
    }
    return im;
}

QImage scule() {
    const char* tipuri[] = {"cilindrica", "v", "sferica", "burghiu", "forma"};
    QImage im(5 * 120 + 120, 160, QImage::Format_ARGB32);
    im.fill(QColor(tema::FUNDAL_BARE));
    QPainter p(&im);
    for (int i = 0; i < 5; ++i)
        p.drawPixmap(5 + i * 120, 10, poza_scula(tipuri[i], 110, 130, tipuri[i]));
    p.drawPixmap(5 + 5 * 120, 10, poza_scula("v", 110, 130, "v 60", 60.0));
    return im;
}

} // namespace

TEST(Foaie, ContactSheetToolPicturesAndToolbars) {
    for (int pagina = 0; pagina * PE_PAGINA < int(TOATE.size()); ++pagina) {
        const QString fisier = QStringLiteral("icoane_foaie_%1.png").arg(pagina + 1);
        EXPECT_TRUE(foaie(pagina).save(cale(fisier.toUtf8().constData())));
    }
    EXPECT_TRUE(scule().save(cale("icoane_scule.png")));

    // Every icon on a toolbar, every second one disabled, as the window shows them.
    QWidget w;
    w.setStyleSheet(tema::QSS);
    auto* l = new QVBoxLayout(&w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    QToolBar* bara = nullptr;
    for (int i = 0; i < int(TOATE.size()); ++i) {
        if (i % 25 == 0) {
            bara = new QToolBar(&w);
            bara->setIconSize(QSize(24, 24));
            l->addWidget(bara);
        }
        QAction* a = bara->addAction(icoana(TOATE[i].toString()), TOATE[i].toString());
        a->setEnabled(i % 2 == 0);
    }
    w.resize(w.sizeHint());
    const QPixmap bare = w.grab();
    EXPECT_TRUE(bare.save(cale("icoane_bara.png")));

    // The style greys a disabled icon: the same shape, no colour left.
    const QImage normal = ajutor::drept(icoana("salveaza").pixmap(QSize(24, 24)).toImage());
    const QImage dezactivat =
        ajutor::drept(icoana("salveaza").pixmap(QSize(24, 24), QIcon::Disabled).toImage());
    const QColor n = normal.pixelColor(5, 11), d = dezactivat.pixelColor(5, 11);
    EXPECT_TRUE(ajutor::aproape(n, ALBASTRU));
    EXPECT_GT(d.alpha(), 0);
    EXPECT_LT(d.hsvSaturation(), 60);
}
