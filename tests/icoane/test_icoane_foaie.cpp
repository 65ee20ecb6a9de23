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
#include <limits>

using namespace icoane;

namespace {

// applicationDirPath() needs the application object, so call this only once that exists. Nothing
// checks the path here; a bad one shows up as save() returning false.
QString cale(const char* fisier) {
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(fisier);
}

void tabla_de_sah(QPainter& p, const QRect& r) {
    // Tiles count from r's own corner, so the first is white wherever r sits. intersected() trims
    // the last ones: a 52 px high band ends in a row 4 px high.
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
    // Rounds up so that a part-filled row keeps its height: 8 names give (8 + 5) / 6 = 2 rows. The
    // page must start before the end of TOATE, or no names are left to size the image by.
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
            // The bands start 2 and 56 px below the cell's top, so the second ends at 108 and
            // clears the name's box at 110.
            const QRect fundal(o + QPoint(2, 2 + rand * 54), QSize(latime_celula - 4, 52));
            if (rand == 0) {
                p.fillRect(fundal, QColor(tema::FUNDAL_BARE));
            } else {
                tabla_de_sah(p, fundal);
            }
            int x = fundal.left() + 4;
            for (int m : MARIMI) {
                // 48 - m stands the sizes on one baseline, 50 px below the band's top: a 16 px
                // picture starts at 34. The Disabled one below meets it with 26 + 24.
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
    // The sixth slot repeats "v" with an explicit angle of 60, beside the loop's "v", which passes
    // none.
    p.drawPixmap(5 + 5 * 120, 10, poza_scula("v", 110, 130, "v 60", 60.0));
    return im;
}

// The section pictures at the edge values of their layout, two a row, each
// with its case written under it.
QImage sectiuni() {
    struct Caz {
        const char* titlu;
        QPixmap poza;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Some cases are chosen for their arithmetic. As doubles, 2.1 / 0.7 lands just above 3, so a
    // plain round-up would count 4 passes where the title says 3. At 180 degrees the half angle is
    // 90, where the tangent has no finite value. NaN fails every ordered comparison, so a check
    // such as "depth <= 0" does not catch it. Designated initialisers must follow the order in
    // which the option fields are declared.
    const Caz cazuri[] = {
        {"profil", poza_operatie("profil")},
        {"profil interior adaos 0.1", poza_operatie("profil", {.parte = "interior", .adaos = 0.1})},
        {"profil pe_linie adaos 3", poza_operatie("profil", {.parte = "pe_linie", .adaos = 3})},
        {"profil 2.1 / 0.7 (3 passes)", poza_operatie("profil", {.pas_z = 0.7, .adancime = 2.1})},
        {"buzunar 20 in 18, adaos 1", poza_operatie("buzunar", {.adancime = 20, .adaos = 1})},
        {"buzunar v 60", poza_operatie("buzunar", {.tip_scula = "v", .unghi = 60})},
        {"gaurire ciocanire 4", poza_operatie("gaurire", {.ciocanire = 4})},
        {"gaurire 20 in 18, ciocanire 30",
         poza_operatie("gaurire", {.adancime = 20, .ciocanire = 30})},
        {"relief plata 6, adaos 0.5", poza_operatie("relief", {.adaos = 0.5, .diam_plata = 6})},
        {"relief inversat, tesit, panta 3",
         poza_operatie("relief", {.profil_relief = "tesit", .panta = 3, .inversat = true})},
        {"relief con 20 in 18", poza_operatie("relief", {.adancime = 20, .profil_relief = "con"})},
        {"grosime 0, adancime 0", poza_operatie("buzunar", {.grosime = 0, .adancime = 0})},
        {"gravura_v", poza_gravura_v()},
        {"gravura_v adancime 3, freze 3 6", poza_gravura_v({.adancime = 3, .freze = {3, 6}})},
        {"gravura_v 180 deg, start 2", poza_gravura_v({.unghi = 180, .start = 2})},
        {"gravura_v 5 deg, freze 8 2 2 2", poza_gravura_v({.unghi = 5, .freze = {8, 2, 2, 2}})},
        {"gravura_v adancime 0.03, 1e9 mm bit", poza_gravura_v({.diam_v = 1e9, .adancime = 0.03})},
        {"profil adancime NaN (empty)", poza_operatie("profil", {.adancime = nan})},
    };
    constexpr int w = 420, h = 160;
    const int n = static_cast<int>(std::size(cazuri));
    // n + 1 keeps a row for an odd last case; the 18 cases here fill 9 rows, 840 by 1440 px.
    QImage im(2 * w, (n + 1) / 2 * h, QImage::Format_ARGB32);
    im.fill(QColor(tema::FUNDAL_BARE));
    QPainter p(&im);
    QFont f;
    f.setPixelSize(11);
    p.setFont(f);
    for (int i = 0; i < n; ++i) {
        const QPoint o((i % 2) * w, (i / 2) * h);
        p.drawPixmap(o, cazuri[i].poza);
        p.setPen(QColor(tema::TEXT));
        p.drawText(QRect(o + QPoint(0, 140), QSize(w, 18)), Qt::AlignCenter,
                   QString::fromUtf8(cazuri[i].titlu));
    }
    return im;
}

} // namespace

TEST(Foaie, ContactSheetToolPicturesAndToolbars) {
    EXPECT_TRUE(sectiuni().save(cale("icoane_sectiuni.png")));
    // The condition tests the page's first index, so foaie() gets at least one name: 60 names make
    // two pages, 61 make three. A failed save is reported without stopping the remaining pictures.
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
        // True at i = 0, so bara is set before its first use, then again for each further 25
        // icons. The parent w owns the bars and deletes them when the test ends.
        if (i % 25 == 0) {
            bara = new QToolBar(&w);
            bara->setIconSize(QSize(24, 24));
            l->addWidget(bara);
        }
        QAction* a = bara->addAction(icoana(TOATE[i].toString()), TOATE[i].toString());
        // Parity runs over the whole set, not per bar. As 25 is odd, the second bar starts with a
        // disabled icon (i = 25).
        a->setEnabled(i % 2 == 0);
    }
    // The window is not shown, so it gets its size here, wide enough for the bars' buttons; grab()
    // then renders it off screen.
    w.resize(w.sizeHint());
    const QPixmap bare = w.grab();
    EXPECT_TRUE(bare.save(cale("icoane_bara.png")));

    // The style greys a disabled icon: the same shape, no colour left.
    const QImage normal = ajutor::drept(icoana("salveaza").pixmap(QSize(24, 24)).toImage());
    const QImage dezactivat =
        ajutor::drept(icoana("salveaza").pixmap(QSize(24, 24), QIcon::Disabled).toImage());
    const QColor n = normal.pixelColor(5, 11), d = dezactivat.pixelColor(5, 11);
    EXPECT_TRUE(ajutor::aproape(n, ALBASTRU));
    // A fully transparent pixel has no saturation either, so without this check a vanished icon
    // would pass the next line. Saturation runs from 0 to 255.
    EXPECT_GT(d.alpha(), 0);
    EXPECT_LT(d.hsvSaturation(), 60);
}
