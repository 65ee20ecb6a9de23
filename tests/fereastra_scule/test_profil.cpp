// A form tool's profile from the drawing and from a DXF file, and its
// drawing for the tool maker.

#include "ajutor_scule.h"
#include "editor/editor.h"
#include "schimb/dxf_io.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <limits>

using namespace ajutor_scule;

namespace {

using Profil = MediuScule;

// A library record holding scule::profil_implicit(), so a test can tell an untouched tool by
// comparing its profile with that same value.
Json forma(const char* nume) {
    scule::Scula s;
    s.nume = QString::fromUtf8(nume);
    s.tip = QStringLiteral("forma");
    s.pune_profil(scule::profil_implicit());
    return s.in_dict();
}

// Read back from the program's settings, not from the window, so it shows what was really written.
// A key that was never set reads as an empty string.
QString dosar_setat() {
    return setari_program().value(QStringLiteral("scule/dosar_profil")).toString();
}

TEST_F(Profil, FromTheSelectedShapesOfTheDrawing) {
    profil("A", {forma("Ogee")});
    editor::Editor ed;
    model::DateForma f;
    f.nume = QStringLiteral("D1");
    f.tip = model::DREPTUNGHI;
    // Symmetric about x = 13: half the width of 6 is the radius 3, so the tool comes out as Ø 6
    // mm, and h gives its height of 12 mm.
    for (const auto& [k, v] : {std::pair{"x", "10"}, {"y", "0"}, {"w", "6"}, {"h", "12"}})
        f.campuri.seteaza(QString::fromLatin1(k), QString::fromLatin1(v));
    ed.adauga_forma(std::make_shared<model::Forma>(std::move(f)));
    // The CAM page carries the drawing's editor; the window finds it above itself.
    QWidget pagina;
    // Stored as a plain QObject*, because a QVariant holds the exact type it was given.
    pagina.setProperty("editor", QVariant::fromValue<QObject*>(&ed));
    // The selection is emptied explicitly, so the disabled button does not depend on what adding a
    // shape does to the selection.
    ed.selecteaza({});
    d = std::make_unique<fereastra_scule::DialogScule>(&pagina);
    EXPECT_FALSE(d->b_din_desen->isEnabled());
    EXPECT_EQ(d->b_din_desen->toolTip(), "Select the profile in the drawing first (close this "
                                         "window, select it, open the library again).");
    ed.selecteaza({QStringLiteral("D1")});
    // A second window for the new selection, as its button's tooltip tells the user to do. The new
    // one is built before the assignment destroys the old one.
    d = std::make_unique<fereastra_scule::DialogScule>(&pagina);
    d->show();
    ASSERT_TRUE(d->b_din_desen->isEnabled());
    QTest::mouseClick(d->b_din_desen, Qt::LeftButton);
    EXPECT_EQ(
        ultima("informatie"),
        "Profile taken: Ø 6 mm, 12 mm tall. The drawing is symmetric: the axis is in its middle.");
    EXPECT_EQ(cutii.back().titlu, "Tool Library — A");
    EXPECT_EQ(d->curenta->diametru, 6.0);
    EXPECT_EQ(d->dia->value(), 6.0);
    EXPECT_TRUE(d->murdar);
    EXPECT_TRUE(d->t_profil->text().startsWith("Ø 6 mm, 12 mm tall, "));
    // The page is a local and deletes its children when the test body ends, while d outlives the
    // body: left in place, the window would be deleted twice.
    d.reset(); // before the page that parents it
}

// From the window with the drawing's editor above it: a picture is no
// profile, a polyline drawn out from the axis keeps its own points, and the
// diameter box shows a form tool's diameter however wide.
TEST_F(Profil, FromTheDrawingOnlyLinesTheirOwnPointsAndTheRealDiameter) {
    scule::Scula freza;
    freza.nume = QStringLiteral("Mill");
    freza.numar = 2;
    profil("A", {forma("Ogee"), freza.in_dict()});
    editor::Editor ed;
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QByteArray png;
    QBuffer buf(&png);
    img.save(&buf, "PNG");
    const QString poza = ed.adauga_poza(png, QStringLiteral("poza.png"), Punct2{0, 0});
    // The shape sits at 100, 50, while the profile expected from P1 starts at 0, 0: a profile that
    // kept its place in the drawing would fail.
    const auto linie = [&](const char* nume, const std::vector<std::pair<const char*, const char*>>& p) {
        model::DateForma f;
        f.nume = QString::fromLatin1(nume);
        f.tip = model::POLILINIE;
        f.campuri.seteaza(QStringLiteral("x"), QStringLiteral("100"));
        f.campuri.seteaza(QStringLiteral("y"), QStringLiteral("50"));
        for (const auto& [x, y] : p)
            f.puncte.append({QString::fromLatin1(x), QString::fromLatin1(y), QStringLiteral("0")});
        ed.adauga_forma(std::make_shared<model::Forma>(std::move(f)));
    };
    // Five points, the last going down the outer side.
    linie("P1", {{"0", "0"}, {"3", "0"}, {"9", "6"}, {"12", "6"}, {"12", "0"}});
    // Reaches 70 mm from the axis, so the diameter is 140 mm, above the 100 mm at which the box
    // stops for an end mill.
    linie("P2", {{"0", "0"}, {"70", "0"}, {"70", "20"}});
    QWidget pagina;
    pagina.setProperty("editor", QVariant::fromValue<QObject*>(&ed));
    // Selects first and then opens a new window, the order a user has to follow. The boxes
    // recorded so far are cleared before the click, so ultima() can only find a message this click
    // caused.
    const auto din_desen = [&](const QStringList& sel) {
        ed.selecteaza(sel);
        d = std::make_unique<fereastra_scule::DialogScule>(&pagina);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        EXPECT_TRUE(d->b_din_desen->isEnabled());
        cutii.clear();
        QTest::mouseClick(d->b_din_desen, Qt::LeftButton);
    };

    // The second selection also holds a usable polyline: one picture among the shapes refuses the
    // whole selection instead of being skipped.
    for (const QStringList& sel : {QStringList{poza}, QStringList{"P1", poza}}) {
        din_desen(sel);
        EXPECT_EQ(ultima("avertisment"),
                  "Not a line shape: " + poza +
                      ". The profile is taken only from lines, arcs, curves and outlines: "
                      "select only the cutting edge.");
        EXPECT_EQ(d->curenta->profil, scule::profil_implicit());
        EXPECT_FALSE(d->murdar);
    }

    // P1 is not symmetric, so its left edge becomes the axis: the farthest point, 12 mm away,
    // gives Ø 24 mm, and the highest one the 6 mm.
    din_desen({"P1"});
    EXPECT_EQ(ultima("informatie"),
              "Profile taken: Ø 24 mm, 6 mm tall. The axis is the left edge of the drawing.");
    // The last point is back at height 0, so the heights do not simply rise. The exact comparison
    // fails if a point is dropped, merged or sorted by height.
    EXPECT_EQ(d->curenta->profil,
              (std::vector<scule::PunctProfil>{{0, 0}, {3, 0}, {9, 6}, {12, 6}, {12, 0}}));

    din_desen({"P2"});
    // Kept apart because curenta changes with the row clicked, and the form tool is checked again
    // after that.
    const auto ogee = d->curenta;
    EXPECT_EQ(ogee->diametru, 140.0);
    EXPECT_EQ(d->dia->value(), 140.0);
    EXPECT_TRUE(d->t_profil->text().startsWith("Ø 140 mm, 20 mm tall, 3 points."));
    // Away to the end mill and back: the box still shows 140, and an edit of
    // the name writes no clamped diameter into the tool.
    clic(rand("T2  Mill"));
    EXPECT_EQ(d->dia->value(), 6.0);
    // The wider limit belongs to the form tool only; on the mill the box is back to its usual
    // range.
    EXPECT_EQ(d->dia->maximum(), 100.0);
    clic(rand("T1  Ogee"));
    EXPECT_EQ(d->dia->value(), 140.0);
    tasteaza(d->nume, "Ogee 140");
    EXPECT_EQ(ogee->diametru, 140.0);
    d->grab().save(QCoreApplication::applicationDirPath() + "/desen/scule_forma_140.png");
    d.reset(); // before the page that parents it
}

TEST_F(Profil, FromADxfFileAndItsRefusal) {
    profil("A", {forma("Ogee")});
    auto& w = fereastra();
    const auto s = w.curenta;
    // A copy, since a successful import replaces the tool's own profile.
    const auto profil_vechi = s->profil;
    const QString rau = appdata.filePath("dxf/rau.dxf");
    QDir().mkpath(appdata.filePath("dxf"));
    {
        // The block closes the file, so its bytes are on disk before the window reads it.
        QFile f(rau);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a drawing");
    }
    // Both are captured by reference: changing ales between clicks steers the next choice, and
    // start shows the folder the dialog was opened in.
    QString ales = rau, start;
    comenzi::dialoguri().deschidere = [&](QWidget*, const QString& t, const QString& st,
                                          const QString& filtru) {
        EXPECT_EQ(t, "Profile from DXF");
        EXPECT_EQ(filtru, "DXF (*.dxf)");
        start = st;
        return ales;
    };
    buton("From DXF...")->click();
    EXPECT_TRUE(ultima("avertisment").startsWith("The file could not be read: "));
    EXPECT_EQ(s->profil, profil_vechi);
    EXPECT_FALSE(w.murdar);
    // The folder is remembered once a file is chosen, even when that file cannot be read.
    EXPECT_EQ(dosar_setat(), appdata.filePath("dxf"));

    ales = QStringLiteral(QUILVANE_DATE_PROFIL) + "/inch.dxf";
    buton("From DXF...")->click();
    EXPECT_EQ(start, appdata.filePath("dxf"));
    EXPECT_TRUE(ultima("informatie").startsWith("Profile taken: Ø "))
        << ultima("informatie").toStdString();
    EXPECT_NE(s->profil, profil_vechi);
    EXPECT_TRUE(w.murdar);

    // A cancelled choice writes no setting.
    ales.clear();
    buton("From DXF...")->click();
    EXPECT_EQ(dosar_setat(),
              QFileInfo(QStringLiteral(QUILVANE_DATE_PROFIL) + "/inch.dxf").absolutePath());
}

// A native reader that asks for more memory than there is: the error is not
// the program's own, and must still end as the warning.
size_t nativ_lacom(const char*, size_t, double, unsigned char*, size_t) {
    return std::numeric_limits<size_t>::max() - 1;
}

TEST_F(Profil, AnyErrorOfTheDxfReadIsTheWarning) {
    profil("A", {forma("Ogee")});
    auto& w = fereastra();
    const auto s = w.curenta;
    const auto profil_vechi = s->profil;
    // The same file is read without trouble in the test above, so the failure here comes from the
    // replaced reader.
    comenzi::dialoguri().deschidere = [](QWidget*, const QString&, const QString&, const QString&) {
        return QStringLiteral(QUILVANE_DATE_PROFIL) + "/inch.dxf";
    };
    dxf_io::_seteaza_nativ(&nativ_lacom);
    // The reader is replaced for the whole process. The destructor puts it back however the test
    // ends, so later tests do not inherit it.
    struct Inapoi {
        ~Inapoi() { dxf_io::_seteaza_nativ(nullptr); }
    } inapoi;
    buton("From DXF...")->click();
    EXPECT_TRUE(ultima("avertisment").startsWith("The file could not be read: "))
        << ultima("avertisment").toStdString();
    EXPECT_EQ(s->profil, profil_vechi);
    EXPECT_FALSE(w.murdar);
}

TEST_F(Profil, ExportProposesASafeNameAndOpensTheFile) {
    profil("A", {forma("Form 1/2:R3")});
    auto& w = fereastra();
    QString propus;
    // No extension: the .dxf checked below comes from the filter the dialog returns, although the
    // proposed name ended in .pdf.
    QString cale = appdata.filePath("iesire/profil");
    QDir().mkpath(appdata.filePath("iesire"));
    comenzi::dialoguri().salvare_filtru = [&](QWidget*, const QString& t, const QString& start,
                                              const QString& filtre, const QString&) {
        EXPECT_EQ(t, "Export the profile");
        EXPECT_EQ(filtre, "PDF (*.pdf);;DXF (*.dxf)");
        propus = start;
        return std::pair{cale, QStringLiteral("DXF (*.dxf)")};
    };
    QList<QUrl> deschise;
    // Records the address instead of starting a viewer, and reports success.
    comenzi::dialoguri().deschide_url = [&](const QUrl& u) {
        deschise << u;
        return true;
    };
    buton("Export...")->click();
    // Both the slash and the colon become underscores. With no folder remembered yet, the proposal
    // is a bare name.
    EXPECT_EQ(propus, "Form 1_2_R3.pdf");
    EXPECT_TRUE(QFileInfo(cale + ".dxf").size() > 0);
    EXPECT_EQ(deschise, QList<QUrl>({QUrl::fromLocalFile(cale + ".dxf")}));
    EXPECT_FALSE(w.murdar);

    // The next proposal is in the remembered folder.
    buton("Export...")->click();
    EXPECT_EQ(propus, appdata.filePath("iesire/Form 1_2_R3.pdf"));

    // A folder in the way: the warning, no viewer.
    cale = appdata.filePath("iesire/blocat.pdf");
    // A folder bearing the file's own name makes the write fail whatever the user's rights. The
    // DXF filter must not add a second extension here, or the path would no longer be blocked.
    QDir().mkpath(cale);
    buton("Export...")->click();
    EXPECT_TRUE(ultima("avertisment").startsWith("The file could not be saved: "));
    // The two successful exports only; the failed one opened nothing.
    EXPECT_EQ(deschise.size(), 2);
}

} // namespace
