// Files dropped on the canvas: what a drag may carry, drawings and pictures
// placed where they fall, each file on its own, and the view kept on them.

#include "evenimente.h"

#include "comun/temp.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

using namespace ajutor;
using namespace evenimente;

namespace {

// A drawing reader standing in for the DXF one: each line of the file is a
// rectangle "x y w h".
editor::Editor::RezultatImport citeste_dreptunghiuri(const QString& cale, model::Document& d) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw Eroare(QStringLiteral("missing"));
    editor::Editor::RezultatImport r;
    const QByteArray text = f.readAll();
    if (text.startsWith("huge")) throw std::bad_alloc();
    for (const QByteArray& linie : text.split('\n')) {
        const QList<QByteArray> v = linie.split(' ');
        if (v.size() != 4) {
            if (!linie.trimmed().isEmpty()) throw Eroare(QStringLiteral("not a drawing"));
            continue;
        }
        auto g = dreptunghi("", v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
        r.noi << d.adauga(g)->nume;
    }
    return r;
}

class Picaturi : public Gest {
public:
    FolderTemporar tmp;
    editor::Editor::Cititori vechi = editor::Editor::cititori();

    Picaturi() {
        editor::Editor::cititori().dxf = [](const QString& cale, model::Document& d, const QString&,
                                            model::Json*) {
            return citeste_dreptunghiuri(cale, d);
        };
    }
    ~Picaturi() override { editor::Editor::cititori() = vechi; }

    QString fisier(const QString& nume, const QByteArray& date) {
        QFile f(tmp.cale(nume));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(date);
        return f.fileName();
    }
    QString poza(const QString& nume, int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.setDotsPerMeterX(10000); // 10 px per mm
        img.setDotsPerMeterY(10000);
        EXPECT_TRUE(img.save(tmp.cale(nume), "PNG"));
        return tmp.cale(nume);
    }
    static std::unique_ptr<QMimeData> date(const QList<QUrl>& urls) {
        auto m = std::make_unique<QMimeData>();
        m->setUrls(urls);
        return m;
    }
    static QList<QUrl> locale(const QStringList& cai) {
        QList<QUrl> r;
        for (const QString& c : cai)
            r << QUrl::fromLocalFile(c);
        return r;
    }
    bool intra(const QMimeData& m) {
        QDragEnterEvent e(QPoint(300, 300), Qt::CopyAction, &m, Qt::LeftButton, {});
        QApplication::sendEvent(p.get(), &e);
        QDragMoveEvent mv(QPoint(310, 300), Qt::CopyAction, &m, Qt::LeftButton, {});
        QApplication::sendEvent(p.get(), &mv);
        EXPECT_EQ(e.isAccepted(), mv.isAccepted());
        return e.isAccepted();
    }
    // As a real drop: an enter, which makes the canvas the target, then the drop.
    bool lasa(const QMimeData& m, QPointF unde) {
        QDragEnterEvent intrare(unde.toPoint(), Qt::CopyAction, &m, Qt::LeftButton, {});
        QApplication::sendEvent(p.get(), &intrare);
        QDropEvent e(unde, Qt::CopyAction, &m, Qt::LeftButton, {});
        QApplication::sendEvent(p.get(), &e);
        return e.isAccepted();
    }
    calcul::Cutie comuna(const QStringList& nume) const {
        calcul::Cutie c = cutie(nume.first());
        for (const QString& n : nume) {
            const calcul::Cutie b = cutie(n);
            c = {std::min(c[0], b[0]), std::min(c[1], b[1]), std::max(c[2], b[2]),
                 std::max(c[3], b[3])};
        }
        return c;
    }
};

} // namespace

TEST_F(Picaturi, CeSePoateTrage) {
    const QString dxf = fisier("PLATE.DXF", "0 0 10 10\n");
    const QString png = poza("a.png", 20, 10);
    QDir(tmp.dir.path()).mkdir("dosar.png");
    const QString fara = fisier("fara_sufix", "x");
    const QString txt = fisier("note.txt", "x");
    const struct {
        QList<QUrl> urls;
        QStringList acceptate;
    } cazuri[] = {
        {locale({dxf}), {dxf}},
        {locale({fara, txt}), {}},
        {{QUrl("https://example.com/a.png")}, {}},
        {locale({tmp.cale("dosar.png"), txt, png}), {tmp.cale("dosar.png"), png}},
    };
    for (const auto& c : cazuri) {
        auto m = date(c.urls);
        EXPECT_EQ(plansa::Plansa::_fisiere(m.get()), c.acceptate);
        EXPECT_EQ(intra(*m), !c.acceptate.isEmpty());
    }
    // A drop of nothing acceptable changes nothing.
    auto m = date(locale({txt}));
    const qsizetype pasi = ed._undo.size();
    EXPECT_FALSE(lasa(*m, QPointF(300, 300)));
    EXPECT_EQ(ed._undo.size(), pasi);
}

TEST_F(Picaturi, PozaSeCentreazaSubPunct) {
    // 2000 x 1000 px at 10 px/mm: 200 x 100 mm, wider than the view, no zoom.
    auto m = date(locale({poza("mare.png", 2000, 1000)}));
    EXPECT_TRUE(lasa(*m, la(40, 30)));
    ASSERT_EQ(sel().size(), 1);
    EXPECT_EQ(cutie(sel().first()), (calcul::Cutie{-60, -20, 140, 80}));
    EXPECT_EQ(p->z, 2);
    EXPECT_EQ(mesaje.last().left(10), "Image mare");
}

TEST_F(Picaturi, DesenulSeMutaSubPunctSiSeVede) {
    // Small, dropped in the middle: placed, selected, the view stays.
    auto mic = date(locale({fisier("mic.dxf", "0 0 10 10\n20 0 10 10\n")}));
    EXPECT_TRUE(lasa(*mic, la(100, 100)));
    ASSERT_EQ(sel().size(), 2);
    EXPECT_EQ(comuna(sel()), (calcul::Cutie{85, 95, 115, 105}));
    EXPECT_EQ(p->z, 2);
    // One undo removes the import and its placement.
    ed.anuleaza();
    EXPECT_TRUE(ed.doc->forme.isEmpty());

    // Far wider than the view: the view zooms to the whole drawing.
    auto mare = date(locale({fisier("mare.dxf", "0 0 5000 100\n")}));
    lasa(*mare, la(100, 100));
    EXPECT_EQ(comuna(sel()), (calcul::Cutie{-2400, 50, 2600, 150}));
    EXPECT_LT(p->z, 0.3);
    const QPointF a = p->la_ecran(-2400, 150), b = p->la_ecran(2600, 50);
    EXPECT_GE(a.x(), 0);
    EXPECT_LE(b.x(), p->width());
}

TEST_F(Picaturi, FiecareFisierPeCont) {
    // Own drawing file with one shape.
    editor::Editor alt;
    alt.adauga_forma(dreptunghi("X", 0, 0, 4, 4), false);
    alt.salveaza(tmp.cale("desen.quilv"));
    const QString stricat = fisier("stricat.png", "\x89PNG nothing more");
    const QString gol = fisier("gol.dxf", "");
    const QString urat = fisier("urat.dxf", "this is not a drawing\n");
    const QString imens = fisier("imens.dxf", "huge");
    QDir(tmp.dir.path()).mkdir("dosar.png");
    auto m = date(locale({stricat, tmp.cale("dosar.png"), gol, urat, imens, poza("p.png", 10, 10),
                          tmp.cale("desen.quilv"), fisier("d.dxf", "0 0 2 2\n")}));
    EXPECT_TRUE(lasa(*m, la(50, 50)));
    EXPECT_TRUE(mesaje.filter("Cannot read stricat.png: ").size() == 1)
        << mesaje.join("\n").toStdString();
    EXPECT_EQ(mesaje.filter("Cannot read dosar.png: ").size(), 1);
    EXPECT_EQ(mesaje.filter("Cannot read urat.dxf: not a drawing").size(), 1);
    EXPECT_EQ(mesaje.filter("Cannot read imens.dxf: std::bad_alloc").size(), 1);
    // Two drawings on the same point, the picture not among the selected.
    ASSERT_EQ(sel().size(), 2);
    for (const QString& n : sel()) {
        const calcul::Cutie c = cutie(n);
        EXPECT_EQ((c[0] + c[2]) / 2, 50);
        EXPECT_EQ((c[1] + c[3]) / 2, 50);
    }
    EXPECT_EQ(ed.doc->forme.size(), 3);

    // The reader seam left empty: the drawing fails with the editor's text.
    editor::Editor::cititori().dxf = nullptr;
    mesaje.clear();
    auto d = date(locale({fisier("x.dxf", "0 0 1 1\n")}));
    lasa(*d, la(0, 0));
    ASSERT_EQ(mesaje.size(), 1);
    EXPECT_TRUE(mesaje.first().startsWith("Cannot read x.dxf: x.dxf: files of this kind"));
}

TEST_F(Picaturi, ImportulLaCentrulPlanseiPentruFereastra) {
    const QString a = poza("a.png", 100, 100), b = poza("b.png", 100, 100);
    const Punct2 c = p->la_lume(QPointF(p->rect().center()));
    p->importa_la({a, b}, c.x, c.y);
    ASSERT_EQ(sel().size(), 1);
    EXPECT_EQ(ed.doc->forme.size(), 2);
    EXPECT_EQ(sel().first(), ed.doc->forme.last()->nume);
    const calcul::Cutie k = cutie(sel().first());
    EXPECT_EQ((k[0] + k[2]) / 2, c.x);
}
