// Every message that carries a count, as the program builds it for one thing
// and for several: "1 tool", never "1 tools". Each row drives the code that
// shows the message, in the real window where it lives there.

#include "ajutor.h"

#include "cam/import_scule.h"
#include "cam/lucrare.h"
#include "cam/profiluri.h"
#include "cam/scule.h"
#include "comenzi/bara_panouri.h"
#include "comun/judecatori.h"
#include "fereastra_profiluri/fereastra_profiluri.h"
#include "fereastra_scule/fereastra_scule.h"
#include "fereastra_variante/fereastra_variante.h"
#include "geometrie/geos.h"
#include "nesting/nesting_intern.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panouri.h"
#include "profil_scula/profil_scula.h"
#include "variante/lista_piese.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <functional>

using namespace ajutor;

namespace {

// Field values are stored as strings, since a field can also hold a variable's name, as variante
// does with w. The height is always 10, the size the Grow Texts row starts from.
model::FormaPtr text(const QString& nume, double x, double y, double a) {
    model::DateForma d;
    d.nume = nume;
    d.tip = model::TEXT;
    d.campuri.seteaza(QStringLiteral("x"), QString::number(x));
    d.campuri.seteaza(QStringLiteral("y"), QString::number(y));
    d.campuri.seteaza(QStringLiteral("h"), QStringLiteral("10"));
    d.campuri.seteaza(QStringLiteral("a"), QString::number(a));
    d.text = QStringLiteral("Door");
    return std::make_shared<model::Forma>(std::move(d));
}

model::FormaPtr linie(const QString& nume, double x1, double y1, double x2, double y2) {
    model::DateForma d;
    d.nume = nume;
    d.tip = model::LINIE;
    // The first pair gives the list its type, a C string and a double. The bare braces after it
    // cannot be deduced and take that type.
    for (const auto& [k, v] : {std::pair{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}})
        d.campuri.seteaza(QString::fromLatin1(k), QString::number(v));
    return std::make_shared<model::Forma>(std::move(d));
}

// The shape's own x and y stay 0, so the numbers in `p` are also where the points lie on the
// drawing. The node box row counts on this when it places its box.
model::FormaPtr polilinie(const QString& nume, const std::vector<std::pair<int, int>>& p) {
    model::DateForma d;
    d.nume = nume;
    d.tip = model::POLILINIE;
    d.campuri.seteaza(QStringLiteral("x"), QStringLiteral("0"));
    d.campuri.seteaza(QStringLiteral("y"), QStringLiteral("0"));
    for (const auto& [x, y] : p)
        d.puncte.append({QString::number(x), QString::number(y), QStringLiteral("0")});
    return std::make_shared<model::Forma>(std::move(d));
}

// The name follows the diameter, so tools made in a loop that varies `d` differ in name even when
// they share a number: freza(1, 10) is "Mill 10" and freza(1, 11) is "Mill 11".
scule::Scula freza(int numar, double d) {
    scule::Scula s;
    s.tip = QStringLiteral("cilindrica");
    s.diametru = d;
    s.numar = numar;
    s.nume = QStringLiteral("Mill %1").arg(d);
    return s;
}

// The variants dialog as the window hands it its drawing and boxes.
class GazdaVariante : public fereastra_variante::Gazda {
public:
    // Keeps a reference to the window and owns nothing, so the window must outlive this object.
    explicit GazdaVariante(app::Fereastra& f) : f_(f) {}
    editor::Editor& ed() override { return *f_.ed; }
    comenzi::Dialoguri& dialoguri() override { return f_.dialoguri; }
    // Does nothing, like deschide_variante below: the rows read the dialog's own texts and never
    // look at the title or at an opened variant.
    void titlu() override {}
    void deschide_variante(const QString&, const std::optional<QString>&) override {}

private:
    app::Fereastra& f_;
};

} // namespace

// Rows replace callbacks in the shared dialog table as well as in the window's own, so this
// fixture also puts the shared table back after the test.
class TestNumarari : public TestFereastra {
protected:
    // A full copy, taken when the fixture is constructed and so before SetUp or the test body can
    // change the table.
    comenzi::Dialoguri vechi = comenzi::dialoguri();

    void TearDown() override {
        TestFereastra::TearDown();
        // Restored last, so the copy wins over whatever the base teardown leaves in the table. It
        // also drops callbacks that an early exit from the test would leave behind.
        comenzi::dialoguri() = vechi;
    }

    // A fresh drawing in the window.
    void desen_nou() {
        ed().nou();
        ed().selecteaza({});
        // The node box rows leave the canvas in "noduri", and the window is shared by all rows, so
        // the tool has to be reset along with the drawing and the selection.
        f->plansa->seteaza_unealta(QStringLiteral("selectie"));
        QCoreApplication::processEvents();
    }

    // The editor's last status text while `f` runs.
    QString mesaj(const std::function<void()>& f_) {
        // Each signal overwrites the text, so the last one wins. An empty result means that
        // nothing was said while `f_` ran.
        QString m;
        const auto c =
            QObject::connect(ed_ptr(), &editor::Editor::mesaj, [&m](const QString& t) { m = t; });
        f_();
        // The connected lambda writes to the local `m`, so the connection must end before this
        // method returns. Otherwise the editor's next message would write to a dead variable.
        QObject::disconnect(c);
        return m;
    }
    editor::Editor* ed_ptr() { return f->ed.get(); }

    // `n` texts at angle `a`, far apart, nothing selected (so every text),
    // then the window's command: the status line.
    QString pe_texte(int n, double a, const char* comanda) {
        desen_nou();
        // Texts stand 500 apart in y at height 10, so neighbours do not take each other's room
        // when the command enlarges them.
        for (int i = 0; i < n; ++i)
            ed().adauga_forma(text(QStringLiteral("T%1").arg(i), 0, 500.0 * i, a));
        ed().selecteaza({});
        act(comanda)->trigger();
        return stare();
    }

    // A box dragged over the canvas in node mode, world corners a and b.
    QString chenar_noduri(QPointF a, QPointF b) {
        // The corners become screen positions at the moment of the drag, with the view as it then
        // is. Callers therefore select their shapes and call tot() first.
        f->plansa->seteaza_unealta(QStringLiteral("noduri"));
        return mesaj([&] {
            trage_mouse(f->plansa, f->plansa->la_ecran(a.x(), a.y()),
                        f->plansa->la_ecran(b.x(), b.y()));
        });
    }

    // The variants dialog on a door with `randuri` rows of `buc` pieces each;
    // `joaca` reads what it shows.
    QString variante(int randuri, int64_t buc,
                     const std::function<QString(fereastra_variante::DialogVariante&)>& joaca) {
        desen_nou();
        // The door's width is bound to the variable L below, so a row that gives L a value changes
        // the door.
        ed().doc->variabile = {{"L", "600"}};
        ed().adauga_forma(dreptunghi("D1", 0, 0, 600, 400));
        ed().seteaza_camp("D1", "w", "L");
        // Declared before the dialog that uses it, so it is destroyed after it.
        GazdaVariante g(*f);
        fereastra_variante::DialogVariante d(g, f.get());
        for (int i = 0; i < randuri; ++i) {
            variante::Rand r;
            r.nume = QStringLiteral("V%1").arg(i + 1);
            r.buc = buc;
            // A different width for each row: three rows get L = 500, 600 and 700.
            r.val.seteaza(QStringLiteral("L"), QString::number(500 + 100 * i));
            d._rand_nou(r);
        }
        // With the timer stopped, the check runs here, directly, so the texts are current when
        // `joaca` reads them and no later tick interferes.
        d._timer->stop();
        d._verifica();
        // The dialog dies when this method returns, so `joaca` hands back a string of its own and
        // must not keep a reference to `d`.
        return joaca(d);
    }
};

// One row of the table: the message the program shows for `n` things.
struct Numarare {
    // Shown as the trace of a failed check, so it has to tell the row apart from the others.
    const char* ce;
    std::function<QString(int)> mesaj;
    // Must be a number the row's setup can produce. Lock Distances has four sides to offer, and
    // Duplicate builds its second case for exactly 2 copies.
    int multe;          // "several" for this message
    // Matched as a part of the message, so times, paths and other text that varies around it can
    // be left out.
    const char* unu;    // the text for one holds this
    // Each {n} is replaced, not just the first: with 3, "{n} tools|{n} tools" becomes "3 tools|3
    // tools".
    const char* cateva; // the text for several holds this, {n} their number
};

// One window serves the whole table, in order. The rows that use it begin with desen_nou, directly
// or through pe_texte or variante, so shapes from one row do not count in the next.
TEST_F(TestNumarari, FiecareMesajCuUnNumarAreSingularul) {
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // Declared before the table because the flutes row captures it by reference. The directory and
    // its files go away at the end of the test.
    const QTemporaryDir tmp;

    const std::vector<Numarare> tabel = {
        {"CAM page: active operations",
         [this](int n) {
             desen_nou();
             ed().adauga_forma(dreptunghi("A", 0, 0, 200, 100));
             ed().selecteaza({"A"});
             // Opens the CAM page. The template row that follows fetches the page from `pagini`
             // without opening it, so it depends on this row having run.
             f->_docher(QStringLiteral("cam"));
             QCoreApplication::processEvents();
             auto* p = qobject_cast<panou_cam::DocherCAM*>(
                 f->panouri->pagini.valoare(QStringLiteral("cam")));
             const auto ruleaza = comenzi::dialoguri().ruleaza;
             // Replaces the modal run: the dialog is shown, its OK is clicked at once and the
             // result is returned, so each click on the Profile button below can finish without a
             // user.
             comenzi::dialoguri().ruleaza = [](QDialog& d) {
                 d.show();
                 QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                   Qt::LeftButton);
                 return d.result();
             };
             QPushButton* profil = nullptr;
             // The button is found by its label, which comes from the same nume_tip call that
             // names the operation, so a changed wording does not break the search.
             for (auto* b : p->findChildren<QPushButton*>())
                 if (b->text() == lucrare::nume_tip(QStringLiteral("profil"))) profil = b;
             for (int i = 0; i < n; ++i)
                 QTest::mouseClick(profil, Qt::LeftButton);
             // Runs the event loop for 400 ms so that timers started by the clicks can fire. Only
             // then does asteapta wait for the page, and the summary is read after both.
             QTest::qWait(400);
             p->asteapta();
             comenzi::dialoguri().ruleaza = ruleaza;
             return p->rezumat->text();
         },
         3, "1 active operation, estimated time ", "{n} active operations, estimated time "},
        {"CAM page: a template over the job's operations",
         [this](int n) {
             desen_nou();
             ed().adauga_forma(dreptunghi("A", 0, 0, 200, 100));
             // The job holds n operations while the template below holds one, so the number in the
             // question can only come from the job.
             model::Json ops = model::Json::array();
             for (int i = 0; i < n; ++i)
                 ops.push_back({{"tip", "profil"}, {"forme", {"A"}}});
             ed().doc->cam = {{"operatii", ops}};
             auto* p = qobject_cast<panou_cam::DocherCAM*>(
                 f->panouri->pagini.valoare(QStringLiteral("cam")));
             QString intrebat;
             const auto butoane = comenzi::dialoguri().butoane;
             // Catches the question's text and answers -1, which is no button's index: the row
             // needs the wording, not the outcome.
             comenzi::dialoguri().butoane = [&](QWidget*, const QString&, const QString& x,
                                                const QStringList&, int) {
                 intrebat = x;
                 return -1;
             };
             panou_cam::_scrie_sabloane({{"Tpl", {{"operatii", {{{"tip", "profil"}}}}}}});
             p->_aplica_sablon(QStringLiteral("Tpl"));
             // The stub holds `intrebat` by reference, so it has to leave the shared table before
             // this lambda returns.
             comenzi::dialoguri().butoane = butoane;
             return intrebat;
         },
         2, "The drawing already has 1 operation.", "The drawing already has {n} operations."},
        {"tool database import: renumbered tools",
         [](int n) {
             // The tool already in the database has number 1, and so has each new one. With n = 3,
             // the 10, 11 and 12 mm mills all clash with it and all three must be renumbered.
             const auto una = std::make_shared<scule::Scula>(freza(1, 6));
             std::vector<std::shared_ptr<scule::Scula>> noi;
             for (int i = 0; i < n; ++i)
                 noi.push_back(std::make_shared<scule::Scula>(freza(1, 10 + i)));
             const auto a = import_scule::adauga({una}, noi);
             return a.mesaje.isEmpty() ? QString() : a.mesaje.last();
         },
         3, "1 tool got a new number (T) so it does not clash: check it against the machine.",
         "{n} tools got a new number (T) so they do not clash: check them against the machine."},
        {"machine profile: its summary and the profiles window",
         [](int n) {
             profiluri::Profil m;
             m.nume = QStringLiteral("Router %1").arg(n);
             for (int i = 0; i < n; ++i)
                 m.scule.push_back(freza(i + 1, 6 + i).in_dict());
             // Saved first because the window is given only the profile's name and has to find the
             // profile by it. The number in the name keeps the two runs apart.
             profiluri::salveaza(m);
             fereastra_profiluri::DialogProfiluri d(nullptr, m.nume);
             // Takes the second part of the summary, between the first two " · ", and joins it to
             // the window's label. The expected text spans the bar, so both places must be right.
             return m.rezumat().section(QStringLiteral(" · "), 1, 1) + u'|' + d.t_scule->text();
         },
         3, "1 tool|1 tool", "{n} tools|{n} tools"},
        {"form tool: the points of its profile",
         [](int n) {
             profiluri::Profil m;
             m.nume = QStringLiteral("Form %1").arg(n);
             scule::Scula s;
             s.tip = QStringLiteral("forma");
             s.nume = QStringLiteral("Ogee");
             s.diametru = 18;
             // With n = 1 the single point is (9, 0): 9 is half of the 18 mm diameter, and a
             // height of 0 gives the "0 mm tall" in the expected text.
             for (int i = 0; i < n; ++i)
                 s.profil.push_back({9.0 - i, 4.0 * i});
             m.scule = {s.in_dict()};
             profiluri::salveaza(m);
             fereastra_scule::DialogScule d(nullptr, &m);
             return d.t_profil->text();
         },
         15, "Ø 18 mm, 0 mm tall, 1 point. Draw it", ", {n} points. Draw it"},
        {"form tool: the flutes on its profile sheet",
         [&tmp](int n) {
             scule::Scula s;
             s.tip = QStringLiteral("forma");
             s.nume = QStringLiteral("Ogee");
             s.dinti = n;
             s.pune_profil(scule::profil_implicit());
             const QString cale = tmp.filePath(QStringLiteral("dinti%1.pdf").arg(n));
             // A fixed date keeps the sheet the same on whatever day the test runs.
             profil_scula::scrie_pdf(s, cale, QDate(2026, 3, 5));
             // The "-" sends the extracted text to standard output. Line breaks follow the page
             // layout, so runs of white space are folded to one space below; otherwise the phrase
             // could be split and not match.
             QString t = QString::fromUtf8(judecatori::ruleaza(JUDE_PDFTOTEXT, {cale, "-"}).out);
             // The font's ligatures come out as single letters.
             return t.replace(QStringLiteral("\uFB02"), QStringLiteral("fl"))
                 .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
         },
         3, " · 1 flute · dimensions", " · {n} flutes · dimensions"},
        {"Ungroup",
         [this](int n) {
             desen_nou();
             QStringList toate;
             // Groups two shapes per step, so n = 3 selects six shapes in three groups. The
             // message must say 3, which tells a count of groups from a count of shapes.
             for (int i = 0; i < n; ++i) {
                 const QString a = QStringLiteral("A%1").arg(i), b = QStringLiteral("B%1").arg(i);
                 ed().adauga_forma(dreptunghi(a, 100 * i, 0, 40, 40));
                 ed().adauga_forma(dreptunghi(b, 100 * i, 60, 40, 40));
                 ed().selecteaza({a, b});
                 ed().grupeaza();
                 toate << a << b;
             }
             ed().selecteaza(toate);
             return mesaj([&] { act("degrupeaza")->trigger(); });
         },
         3, "Ungrouped: 1 group.", "Ungrouped: {n} groups."},
        {"Lock Distances",
         [this](int n) {
             desen_nou();
             ed().adauga_forma(dreptunghi("P", 0, 0, 1000, 1000));
             ed().adauga_forma(dreptunghi("R", 100, 100, 50, 50));
             const QStringList laturi = {"st", "dr", "jos", "sus"};
             // Locks 4 - n sides beforehand, leaving n for the command. For n = 1, "st", "dr" and
             // "jos" are taken here and "sus" is the one left to lock.
             for (int i = 0; i < 4 - n; ++i)
                 EXPECT_FALSE(ed().blocheaza("R", laturi[i], "P", laturi[i]));
             ed().selecteaza({"R"});
             return mesaj([&] { act("lacat")->trigger(); });
         },
         3, "1 dimension locked.", "{n} dimensions locked."},
        {"Duplicate (linked copies)",
         [this](int n) {
             desen_nou();
             ed().adauga_forma(dreptunghi("A", 0, 0, 40, 40));
             // Only 1 and 2 are meaningful here: the other branch always ends with two copies,
             // whatever n is.
             if (n == 1) {
                 ed().selecteaza({"A"});
             } else {
                 // A copy just moved by hand: it becomes the rule's first copy.
                 ed().adauga_forma(dreptunghi("B", 60, 0, 40, 40));
                 ed().selecteaza({"B"});
                 // Sets the repeat state directly: B is A moved by 60, the same offset the shapes
                 // were drawn with. B counts as the first copy and the command adds the second,
                 // hence "2 copies".
                 ed()._repeta = editor::Repetare{{"B"}, transformari::translatie(60, 0), {"A"}};
             }
             return mesaj([&] { act("duplica_legat")->trigger(); });
         },
         2, ", 1 copy. Ctrl+Shift+D", ", {n} copies. Ctrl+Shift+D"},
        {"node box: points of one shape",
         [this](int n) {
             desen_nou();
             std::vector<std::pair<int, int>> p;
             for (int i = 0; i < n; ++i)
                 p.emplace_back(20 * i, 0);
             // A point outside the box, so that with n = 1 the shape is still a line with two ends
             // and not a lone point.
             p.emplace_back(0, 300);
             ed().adauga_forma(polilinie("P1", p));
             ed().selecteaza({"P1"});
             f->plansa->tot();
             // Points lie at x = 0, 20, 40 and so on, and the right edge stops halfway to the next
             // place: for n = 3 it is 50, past the point at 40. The height of ±10 leaves out the
             // point at 300.
             return chenar_noduri({-10, -10}, {20.0 * n - 10, 10});
         },
         3, "1 point selected on 1 shape: drag it to move it.",
         "{n} points selected on 1 shape: drag one and all move."},
        {"node box: points of several shapes",
         [this](int n) {
             desen_nou();
             QStringList toate;
             // Three lines are selected whatever n is, so the count must follow the points caught
             // by the box and not the selection.
             for (int i = 0; i < 3; ++i) {
                 toate << QStringLiteral("L%1").arg(i);
                 ed().adauga_forma(linie(toate.last(), 100 * i, 0, 100 * i, 300));
             }
             ed().selecteaza(toate);
             f->plansa->tot();
             // A box over the bottom ends of the first n lines.
             return chenar_noduri({-10, -10}, {100.0 * (n - 1) + 10, 10});
         },
         3, "1 point selected on 1 shape", "{n} points selected on {n} shapes"},
        {"Grow Texts to Fit",
         [this](int n) {
             de_numar = 40.0;
             return pe_texte(n, 0, "texte_mari");
         },
         3, "1 text grown; 0 had no room to grow.", "{n} texts grown; 0 had no room to grow."},
        {"Turn Upside-Down Texts", [this](int n) { return pe_texte(n, 180, "texte_intoarse"); }, 3,
         "1 text turned to read normally.", "{n} texts turned to read normally."},
        {"Export Selected Shapes as DXF",
         [this](int n) {
             desen_nou();
             QStringList toate;
             for (int i = 0; i < n; ++i) {
                 toate << QStringLiteral("D%1").arg(i);
                 ed().adauga_forma(dreptunghi(toate.last(), 100 * i, 0, 50, 50));
             }
             ed().selecteaza(toate);
             // The path must be set before the command is triggered, as the save dialog is
             // answered from it. Each n writes its own file.
             de_salvat = acasa.filePath(QStringLiteral("numar%1.dxf").arg(n));
             act("exporta_ales")->trigger();
             return stare();
         },
         3, ".dxf (1 entity)", ".dxf ({n} entities)"},
        {"Import Part List: the dialog and the drawing",
         [this](int n) {
             desen_nou();
             QFile csv(acasa.filePath(QStringLiteral("piese%1.csv").arg(n)));
             EXPECT_TRUE(csv.open(QIODevice::WriteOnly));
             // One line with quantity n: the dialog sees 1 part of n pieces, while the drawing
             // receives n parts. That is why the two halves of the expected text count
             // differently.
             csv.write("Name,Length,Width,Qty\nDoor,700,400," + QByteArray::number(n) + "\n");
             // Closing flushes the data to disk, so the import reads the whole file.
             csv.close();
             de_deschis = csv.fileName();
             QString rezumat;
             in_dialog = [&rezumat](QDialog& d) {
                 // The cast to a reference throws if some other dialog opens, so a wrong dialog
                 // cannot pass unnoticed. The summary is read before the click that may close it.
                 auto& l = dynamic_cast<lista_piese::DialogListaPiese&>(d);
                 rezumat = l.rezumat->text();
                 for (auto* b : l.findChildren<QPushButton*>())
                     if (b->text() == "Add to the drawing") QTest::mouseClick(b, Qt::LeftButton);
             };
             act("lista_piese")->trigger();
             // The callback refers to the local `rezumat`, so it must not stay behind for a later
             // dialog.
             in_dialog = nullptr;
             return rezumat + u'|' + stare();
         },
         3, "1 part, 1 piece.|1 part added on layer",
         "1 part, {n} pieces.|{n} parts added on layer"},
        {"Layers: Delete empty layers",
         [this](int n) {
             desen_nou();
             for (int i = 0; i < n; ++i)
                 ed().adauga_layer();
             auto* l = f->findChild<panouri::PanouLayere*>();
             return mesaj([&] { l->_sterge_goale(); });
         },
         3, "Deleted 1 empty layer.", "Deleted {n} empty layers."},
        {"Variants: rows of one piece",
         [this](int n) { return variante(n, 1, [](auto& d) { return d.rezumat->text(); }); }, 3,
         "1 variant, 1 piece", "{n} variants, {n} pieces"},
        {"Variants: one row of pieces, and its details",
         [this](int n) {
             return variante(1, n, [](auto& d) {
                 // Makes the only row current, then calls _arata directly so the details are
                 // filled in before they are read. The piece count is the last of the <br>
                 // separated lines.
                 d.tabel->setCurrentCell(0, 0);
                 d._arata();
                 return d.rezumat->text() + u'|' +
                        d.detalii->text().section(QStringLiteral("<br>"), -1);
             });
         },
         3, "1 variant, 1 piece|1 piece", "1 variant, {n} pieces|{n} pieces"},
        {"Variants: files written",
         [this](int n) {
             return variante(n, 1, [this, n](auto& d) {
                 // Leaves a single kind of file ticked, so each row of the table gives one file
                 // and n rows give n files.
                 for (const auto& [k, c] : d.feluri)
                     c->setChecked(k == "quilv");
                 // A folder for each n, created beforehand, so the second run does not meet files
                 // written by the first.
                 QDir(acasa.path()).mkpath(QStringLiteral("fisiere%1").arg(n));
                 de_dosar = acasa.filePath(QStringLiteral("fisiere%1").arg(n));
                 // Cleared so that an empty list afterwards means no message was shown, and the
                 // last entry cannot be one from an earlier row.
                 informatii.clear();
                 d._fisiere();
                 return informatii.empty() ? QString() : informatii.back().text;
             });
         },
         3, "1 file written in ", "{n} files written in "},
        {"Variants: a table imported, and the rows already there",
         [this](int n) {
             return variante(n, 1, [this, n](auto& d) {
                 QFile csv(acasa.filePath(QStringLiteral("variante%1.csv").arg(n)));
                 EXPECT_TRUE(csv.open(QIODevice::WriteOnly));
                 csv.write("Name,L\n");
                 // As many rows in the file as the table already has, so a single n serves both
                 // the question and the closing message.
                 for (int i = 0; i < n; ++i)
                     csv.write("W" + QByteArray::number(i) + ",700\n");
                 csv.close();
                 de_deschis = csv.fileName();
                 QString intrebat;
                 const auto butoane = f->dialoguri.butoane;
                 // The dialog gets its table from GazdaVariante, so the window's own one is
                 // patched here, not the shared one. Answering 0 lets the import go on to its
                 // closing message.
                 f->dialoguri.butoane = [&intrebat](QWidget*, const QString&, const QString& x,
                                                    const QStringList&, int) {
                     intrebat = x;
                     return 0;
                 };
                 informatii.clear();
                 d._importa();
                 f->dialoguri.butoane = butoane;
                 return intrebat + u'|' + (informatii.empty() ? QString() : informatii.back().text);
             });
         },
         3, "The table already has 1 row.|1 row imported.",
         "The table already has {n} rows.|{n} rows imported."},
        {"nesting: pieces that do not fit yet",
         [](int n) {
             // The session's state is handed to text_stare directly and no nesting is run. `zona`
             // and `p` stay in named variables because the layout object is built from their raw
             // pointers.
             const geos::Geometrie zona = geos::poligon({{0, 0}, {1000, 0}, {1000, 500}, {0, 500}});
             const geos::Geometrie p = geos::poligon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
             const nesting::_Asezator A({p.get()}, zona.get(), {}, 0, {0}, "orizontal",
                                        std::nullopt);
             nesting::_Sesiune s({}, 15, A, nest_drept::ceas_real);
             return s.text_stare({0, static_cast<double>(n), 0, 0, 0, 0});
         },
         3, "Now: 1 piece still does not fit,", "Now: {n} pieces still do not fit,"},
    };

    // Checks are EXPECTs, so a wrong message in one row still lets the rest be tried. Each row
    // runs twice, for 1 and then for its own "several".
    for (const Numarare& r : tabel) {
        SCOPED_TRACE(r.ce);
        const QString unu = r.mesaj(1);
        EXPECT_TRUE(unu.contains(QString::fromUtf8(r.unu))) << unu.toStdString();
        const QString multe = r.mesaj(r.multe);
        EXPECT_TRUE(multe.contains(
            QString::fromUtf8(r.cateva).replace(QStringLiteral("{n}"), QString::number(r.multe))))
            << multe.toStdString();
    }
}
