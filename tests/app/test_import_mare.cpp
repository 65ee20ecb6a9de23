// Import from the real window: the file read on a worker under the progress
// line while the window goes on answering, the shapes then taken in as one
// step exactly as a reading on the window's thread puts them; Cancel leaving
// drawing and history as they were; a text past the limit refused by name
// whatever the file's kind.

#include "ajutor.h"
#include "linie_lucru.h"
#include "trecere_pe_fir.h"

#include "plansa/tabele_vazute.h"

#include "baza/numere.h"
#include "calcul/calcul.h"
#include "comenzi/lucru.h"
#include "formule/formule.h"
#include "operatii/operatii.h"
#include "panouri/panou_proprietati.h"
#include "plansa/plansa.h"

#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"
#include "schimb/pdf_atasate.h"

using namespace ajutor;

namespace {

class ImportMare : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        dxf_io::instaleaza();
        export_vector::instaleaza();
        import_vector::instaleaza();
        fa();
        pune_inceput(ed());
        ed().modificat = false;
        pasi = ed()._undo.size();
    }

    // What the import meets: shapes and a variable whose names a reader
    // would give, and two layers, so names and colours of new layers count.
    static void pune_inceput(editor::Editor& e) {
        e.adauga_forma(dreptunghi("A", 0, 0, 100, 50));
        e.adauga_forma(dreptunghi("L1", 0, 60, 10, 10));
        e.adauga_forma(forma_text("T1", "deja", 0, 80, 5));
        e.doc->variabile.append(model::Variabila{"L2", "3"});
        e.doc->asigura_layer("L1");
        e.recalculeaza();
    }

    QString scrie(const QString& nume, const QByteArray& date) {
        return scrie_fisier(acasa.filePath(nume), date);
    }

    // File > Import answered `cale`, while a clock of the window's own
    // thread watches the line; with `anuleaza` it clicks the line's Cancel
    // once it sees it.
    void importa(const QString& cale, bool anuleaza) {
        de_deschis = cale;
        const PrivitorLinie l(anuleaza);
        act("importa")->trigger();
        linie = l.v;
    }

    // The drawing before the import, and its history, untouched.
    void ca_inainte() {
        EXPECT_EQ(forme(ed()), QStringList({"A", "L1", "T1"}));
        EXPECT_EQ(ed().doc->layere.size(), 2);
        EXPECT_EQ(ed().doc->variabile.size(), 1);
        EXPECT_EQ(ed()._undo.size(), pasi);
    }

    qsizetype pasi = 0;
    PrivitorLinie::Vazut linie;
};

// `n` lines whose ends meet nowhere, over four layers that the file gives
// no colour and one it colours red, and a text.
QByteArray dxf_mare(int n) {
    QByteArray b = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nROSU\n62\n1\n"
                   "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    b.reserve(n * 70);
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number((i % 400) * 10);
        const QByteArray y = QByteArray::number((i / 400) * 10);
        const QByteArray layer = i % 5 == 4 ? "ROSU" : "L" + QByteArray::number(i % 5);
        b += "0\nLINE\n8\n" + layer + "\n10\n" + x + "\n20\n" + y + "\n11\n" + x + ".5\n21\n" + y +
             ".5\n";
    }
    b += "0\nTEXT\n8\nL1\n10\n0\n20\n-20\n40\n5\n1\nscris\n";
    return b + "0\nENDSEC\n0\nEOF\n";
}

// Read on a worker while the window's clock went on, the bar showing work
// going on though the reader tells no share; then taken in as one
// step, the same shapes, names, layers and colours as a reading on the
// window's thread gives, and the status line's count.
TEST_F(ImportMare, TheWindowAnswersWhileALargeDxfIsReadAndTakesItInAsOneStep) {
    constexpr int N = 120'000;
    const QString cale = scrie("mare.dxf", dxf_mare(N));
    importa(cale, false);
    EXPECT_TRUE(critice.empty());
    EXPECT_GT(linie.cu_linia, 0) << "no progress line while the file was read";
    EXPECT_GT(linie.batai, 5) << "the window stood still while the file was read";
    EXPECT_EQ(linie.titlu, "Import");
    EXPECT_EQ(linie.text, "Importing mare.dxf...");
    EXPECT_GT(linie.ocupat, 0) << "the bar stood at 0 while the file was read";
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    EXPECT_TRUE(ed().modificat);
    EXPECT_EQ(ed().selectie.size(), N + 1);
    EXPECT_EQ(stare(), QString("%1 shapes imported. ").arg(N + 1));
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.path());

    editor::Editor alt;
    pune_inceput(alt);
    alt.importa(cale);
    ASSERT_EQ(ed().doc->forme.size(), alt.doc->forme.size());
    for (qsizetype i = 0; i < alt.doc->forme.size(); ++i)
        ASSERT_EQ(ed().doc->forme[i]->to_dict(), alt.doc->forme[i]->to_dict()) << i;
    ASSERT_EQ(ed().doc->layere.size(), alt.doc->layere.size());
    for (qsizetype i = 0; i < alt.doc->layere.size(); ++i) {
        EXPECT_EQ(ed().doc->layere[i].nume, alt.doc->layere[i].nume);
        EXPECT_EQ(ed().doc->layere[i].culoare, alt.doc->layere[i].culoare) << i;
    }
    EXPECT_EQ(ed().doc->layer("ROSU")->culoare, "#ff0000");
    EXPECT_EQ(ed().selectie, alt.selectie);
    // The names in use, of shapes and variables, stayed taken.
    EXPECT_EQ(ed().doc->forme[3]->nume, "T2");
    EXPECT_EQ(ed().doc->forme[4]->nume, "L3");

    ed().anuleaza();
    ca_inainte();
}

// The pass over the drawing with the imported shapes, their undo entries
// and selection ran on the window's thread after the read, the window still
// for seconds. They are made on the worker under the line, Cancel live past
// the read: Cancel then leaves drawing and history as they were; else the
// window only takes the pass in, its results those of a whole pass.
TEST_F(ImportMare, TheShapesArePreparedOnTheWorkerWithCancelLive) {
    const QString cale = scrie("mare.dxf", dxf_mare(120'000));
    for (const bool opreste : {true, false}) {
        SCOPED_TRACE(opreste ? "cancelled" : "put in");
        const qsizetype n = ed().doc->forme.size();
        int raspunsuri = 0;
        bool apasat = false;
        QTimer ceas;
        ceas.setInterval(2);
        QObject::connect(&ceas, &QTimer::timeout, f.get(), [&] {
            for (QWidget* v : QApplication::topLevelWidgets()) {
                auto* d = dynamic_cast<comenzi::DialogLucru*>(v);
                if (!d || !d->isVisible() || d->bara->maximum() == 0 || d->bara->value() < 900 ||
                    !d->butoane->isEnabled())
                    continue;
                ++raspunsuri;
                if (opreste && !apasat) {
                    apasat = true;
                    QTest::mouseClick(d->butoane->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                }
            }
        });
        bool cu_intrari = false;
        const QMetaObject::Connection intrare =
            QObject::connect(&ed(), &editor::Editor::schimbat, f.get(), [&] {
                if (cu_intrari || ed().doc->forme.size() <= n) return;
                cu_intrari =
                    std::all_of(ed().doc->forme.begin() + n, ed().doc->forme.end(),
                                [](const model::FormaPtr& x) { return x->_intrare_salvata; });
            });
        ceas.start();
        de_deschis = cale;
        act("importa")->trigger();
        ceas.stop();
        QObject::disconnect(intrare);
        EXPECT_TRUE(critice.empty());
        EXPECT_GT(raspunsuri, 0) << "the window did not answer after the read";
        if (opreste) {
            ASSERT_TRUE(apasat);
            EXPECT_EQ(stare(), "Import stopped: the drawing is as it was.");
            ca_inainte();
            EXPECT_FALSE(ed().modificat);
            continue;
        }
        const qsizetype noi = ed().doc->forme.size() - n;
        ASSERT_EQ(noi, 120'001);
        EXPECT_EQ(ed()._undo.size(), pasi + 1);
        EXPECT_EQ(ed().selectie.size(), noi);
        EXPECT_EQ(stare(), QString("%1 shapes imported. ").arg(noi));
        EXPECT_TRUE(cu_intrari) << "the window's thread made the new shapes' entries";
        // Their lengths, which the Properties panel adds up, came with the pass.
        for (qsizetype i = n; i < ed().doc->forme.size(); ++i)
            ASSERT_TRUE(ed().calc->lungime(ed().doc->forme[i]->nume).has_value()) << i;
        ASSERT_NO_FATAL_FAILURE(trecere_pe_fir::ca_trecerea_plina(ed(), n, false));
        ed().anuleaza();
        ca_inainte();
    }
}

// What reacts to the new shapes and what reacts to their selection each
// walk them all: in one step the window stood still for both. The shapes
// are painted in a turn of their own, before they are selected, and the
// drawing, its history and the status line are those of one step.
TEST_F(ImportMare, TheNewShapesArePaintedBeforeTheyAreSelected) {
    const QString cale = scrie("mare.dxf", dxf_mare(30'000));
    const qsizetype n = ed().doc->forme.size();
    struct Picturi : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } picturi;
    f->plansa->installEventFilter(&picturi);
    std::optional<int> pictate_la_intrare;
    std::optional<int> pictate_la_selectie;
    const QMetaObject::Connection intrare =
        QObject::connect(&ed(), &editor::Editor::schimbat, f.get(), [&] {
            if (!pictate_la_intrare && ed().doc->forme.size() > n) pictate_la_intrare = picturi.n;
        });
    const QMetaObject::Connection selectie =
        QObject::connect(&ed(), &editor::Editor::selectie_schimbata, f.get(), [&] {
            if (!pictate_la_selectie && ed().selectie.size() > 1) pictate_la_selectie = picturi.n;
        });
    importa(cale, false);
    QObject::disconnect(intrare);
    QObject::disconnect(selectie);
    f->plansa->removeEventFilter(&picturi);
    EXPECT_TRUE(critice.empty());
    ASSERT_TRUE(pictate_la_intrare && pictate_la_selectie);
    EXPECT_GT(*pictate_la_selectie, *pictate_la_intrare)
        << "the shapes were selected in the step that put them in";
    EXPECT_EQ(ed().selectie.size(), ed().doc->forme.size() - n);
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    EXPECT_EQ(stare(), QString("%1 shapes imported. ").arg(30'001));
    // The total the Properties panel shows, the lengths the pass holds
    // added up in the selection's order.
    double total = 0;
    for (const model::FormaPtr& x : ed().forme_selectate())
        total += operatii::lungimi(*x, *ed().calc)->total;
    ASSERT_TRUE(f->proprietati->_lungime);
    EXPECT_EQ(f->proprietati->_lungime->text(),
              formule::fmt(numere::rotunjeste(total, 3)) + QStringLiteral(" mm"));
    ed().anuleaza();
    ca_inainte();
}

// The tables of every shape after the last refresh, against those a
// refresh from nothing makes of the same drawing and pass.
void ca_din_nimic(plansa::Plansa& p) {
    const TabeleVazute luate = vazute(p);
    p._uita_desenul();
    p._dupa_recalcul();
    EXPECT_TRUE(luate == vazute(p)) << "the tables taken in are not those a rebuild makes";
    EXPECT_EQ(luate.ordine, p._ordine_forme);
}

// The canvas tables of shapes imported or traced are made on the worker
// beside the pass and taken in as they are only while the drawing, its layers and its pass
// are those they were made from; otherwise they are made again. Either way they are those a refresh
// from nothing makes, hidden layers left out.
TEST_F(ImportMare, TheCanvasTablesMadeOnTheWorkerAreThoseARebuildMakes) {
    const QString cale = scrie("mare.dxf", dxf_mare(3'000));
    ed().doc->layer("L1")->vizibil = false;
    ed().recalculeaza();
    const int64_t luate = f->plansa->_tabele_luate;
    importa(cale, false);
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(f->plansa->_tabele_luate, luate + 1) << "the worker's tables were not taken in";
    qsizetype ascunse = 0;
    for (const model::FormaPtr& x : ed().doc->forme)
        if (x->layer == "L1") {
            ++ascunse;
            EXPECT_FALSE(f->plansa->_stil_forme.contine(x->nume)) << "a shape of a hidden layer";
        }
    EXPECT_GT(ascunse, 0);
    ASSERT_NO_FATAL_FAILURE(ca_din_nimic(*f->plansa));
    ed().anuleaza();

    // Between the read and its step: nothing, a layer hidden or shown, or
    // the pass remade from nothing.
    const std::vector<std::pair<const char*, std::function<void(editor::Editor&)>>> intre = {
        {"nothing", [](editor::Editor&) {}},
        {"CONTUR hidden", [](editor::Editor& e) { e.doc->layer("CONTUR")->vizibil = false; }},
        {"L1 shown", [](editor::Editor& e) { e.doc->layer("L1")->vizibil = true; }},
    };
    for (const auto& [ce, fa] : intre) {
        SCOPED_TRACE(ce);
        std::optional<editor::Editor::Importat> i =
            editor::Editor::citeste_import(cale, ed().pentru_import(), [](double) { return true; });
        ASSERT_TRUE(i && i->pregatit && i->pregatit->vedere);
        fa(ed());
        const int64_t inainte = f->plansa->_tabele_luate;
        ed().importa_citit(std::move(*i));
        EXPECT_EQ(f->plansa->_tabele_luate, inainte + (std::string(ce) == "nothing" ? 1 : 0));
        ASSERT_NO_FATAL_FAILURE(ca_din_nimic(*f->plansa));
        ed().anuleaza();
        ed().doc->layer("CONTUR")->vizibil = true;
        ed().doc->layer("L1")->vizibil = false;
        ed().recalculeaza();
    }

    // A trace's shapes put in.
    ed().doc->imagini.append(model::ImagineFundal{});
    std::optional<editor::Editor::Trasate> t = ed().pregatire();
    ASSERT_TRUE(t);
    QList<model::FormaPtr> noi;
    for (int k = 0; k < 500; ++k)
        noi.append(dreptunghi("R", k * 3, 0, 2, 2));
    editor::Editor::pregateste(*t, noi);
    const int64_t inainte = f->plansa->_tabele_luate;
    EXPECT_EQ(ed().pune_trasate(0, std::move(*t)), 500);
    EXPECT_EQ(f->plansa->_tabele_luate, inainte + 1);
    ASSERT_NO_FATAL_FAILURE(ca_din_nimic(*f->plansa));
}

// Cancel while the file is read: nothing comes in, nothing is asked, the
// history is as it was, the status line says so.
TEST_F(ImportMare, CancelWhileReadingLeavesTheDrawingAndItsHistoryAsTheyWere) {
    const QString cale = scrie("mare.dxf", dxf_mare(120'000));
    ed().adauga_forma(dreptunghi("B", 200, 0, 10, 10));
    ed().anuleaza();
    ed().modificat = false;
    const qsizetype inapoi = ed()._redo.size();
    ASSERT_EQ(inapoi, 1);
    importa(cale, true);
    EXPECT_GT(linie.cu_linia, 0);
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(stare(), "Import stopped: the drawing is as it was.");
    ca_inainte();
    EXPECT_FALSE(ed().modificat);
    EXPECT_EQ(ed()._redo.size(), inapoi);
}

// One text of `n` characters, as each kind of file brings it.
QByteArray dxf_text(qsizetype n) {
    return "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n5\n1\n" + QByteArray(n, 'x') +
           "\n0\nENDSEC\n0\nEOF\n";
}

// MTEXT holds its text in pieces of 250 characters before the last.
QByteArray dxf_mtext(qsizetype n) {
    QByteArray b = "0\nSECTION\n2\nENTITIES\n0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n5\n";
    qsizetype rest = n;
    for (; rest > 250; rest -= 250)
        b += "3\n" + QByteArray(250, 'x') + "\n";
    return b + "1\n" + QByteArray(rest, 'x') + "\n0\nENDSEC\n0\nEOF\n";
}

// A drawing of ours with the text, as a file carries it.
model::Document desen_text(qsizetype n) {
    model::Document d;
    d.forme.append(forma_text("T1", QString(n, u'x'), 0, 0, 5));
    return d;
}

QByteArray quilv_text(qsizetype n) {
    return model::scrie_json(desen_text(n).to_dict().ca_json());
}

QByteArray svg_text(qsizetype n) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:quilvane=\"https://quilvane.example/desen\" width=\"10mm\" height=\"10mm\">"
           "<quilvane:desen>" +
           export_vector::_impacheteaza(desen_text(n)).toLatin1() + "</quilvane:desen></svg>";
}

QByteArray eps_text(qsizetype n) {
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n" +
           export_vector::_EPS_LINIE.toLatin1() +
           export_vector::_impacheteaza(desen_text(n)).toLatin1() + "\n%%EOF\n";
}

QByteArray pdf_text(qsizetype n) {
    const QByteArray json = quilv_text(n);
    const std::string pdf =
        pdf_atasate::gol_cu_atasat(export_vector::NUME_ATASAT.toStdString(),
                                   export_vector::NUME_ATASAT.toStdString(), json.toStdString());
    return QByteArray::fromStdString(pdf);
}

// Past the limit, every kind of file is refused in the drawing file's own
// words, naming the shape, and leaves drawing and history as they were,
// imported or opened; at the limit the text comes in whole.
// File > Open of a large DXF held the window for the whole read with no
// line: it is read on a worker under the line, Cancel live, and opens as a
// reading on the window's thread opens it.
TEST_F(ImportMare, OpeningALargeDxfReadsItUnderTheLine) {
    // Past the size read on a worker, within the shape limit: long layer names.
    QByteArray date = dxf_mare(150'000);
    date.replace("\n8\nL", "\n8\nUN_STRAT_CU_NUMELE_LUNG_L");
    const QString cale = scrie("mare.dxf", date);
    ASSERT_GE(QFileInfo(cale).size(), qint64{8} << 20);
    for (const bool anuleaza : {true, false}) {
        SCOPED_TRACE(anuleaza ? "cancelled" : "opened");
        de_deschis = cale;
        const int64_t luate = f->plansa->_tabele_luate;
        const PrivitorLinie l(anuleaza);
        act("deschide")->trigger();
        linie = l.v;
        EXPECT_TRUE(critice.empty());
        EXPECT_GT(linie.cu_linia, 0) << "no progress line while the file was read";
        EXPECT_EQ(linie.titlu, "Open");
        if (anuleaza) {
            EXPECT_EQ(stare(), "Open stopped: the drawing is as it was.");
            ca_inainte();
            continue;
        }
        EXPECT_GT(linie.batai, 5) << "the window stood still while the file was read";
        EXPECT_GT(linie.ocupat, 0);
        EXPECT_EQ(linie.text, "Opening mare.dxf...");
        editor::Editor alt;
        QString spus;
        QObject::connect(&alt, &editor::Editor::mesaj, [&spus](const QString& m) { spus = m; });
        alt.deschide(cale);
        EXPECT_EQ(stare(), spus);
        EXPECT_FALSE(ed().modificat);
        EXPECT_FALSE(ed().cale);
        ASSERT_EQ(ed().doc->forme.size(), alt.doc->forme.size());
        for (qsizetype i = 0; i < alt.doc->forme.size(); ++i)
            ASSERT_EQ(ed().doc->forme[i]->to_dict(), alt.doc->forme[i]->to_dict()) << i;
        ASSERT_EQ(ed().doc->layere.size(), alt.doc->layere.size());
        for (qsizetype i = 0; i < alt.doc->layere.size(); ++i)
            EXPECT_EQ(ed().doc->layere[i].culoare, alt.doc->layere[i].culoare) << i;
        EXPECT_EQ(ed().layer_curent, alt.layer_curent);
        // The canvas took its tables from the worker: those a rebuild makes.
        EXPECT_EQ(f->plansa->_tabele_luate, luate + 1);
        ASSERT_NO_FATAL_FAILURE(ca_din_nimic(*f->plansa));
    }
}

TEST_F(ImportMare, ATextPastTheLimitIsRefusedByNameInEveryKindOfFile) {
    struct Caz {
        const char* fisier;
        QByteArray (*fa)(qsizetype);
        QString nume; // the shape the refusal names
    };
    const Caz cazuri[] = {
        {"text.dxf", dxf_text, "T2"},      {"mtext.dxf", dxf_mtext, "T2"},
        {"desen.quilv", quilv_text, "T1"}, {"purtat.svg", svg_text, "T1"},
        {"purtat.eps", eps_text, "T1"},    {"purtat.pdf", pdf_text, "T1"},
    };
    const qsizetype MAX = model::MAX_CARACTERE_TEXT;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.fisier);
        critice.clear();
        const QString cale = scrie(QStringLiteral("lung_") + c.fisier, c.fa(MAX + 1));
        importa(cale, false);
        ASSERT_EQ(critice.size(), 1u);
        EXPECT_EQ(critice[0].titlu, "Import");
        EXPECT_EQ(critice[0].text, "Cannot read " + cale + ":\nThe text of the shape \"" + c.nume +
                                       "\" holds 100,001 characters; a text holds at most "
                                       "100,000.");
        ca_inainte();
        EXPECT_FALSE(ed().modificat);
        // Opened, the same file is refused in the same words.
        critice.clear();
        de_deschis = cale;
        act("deschide")->trigger();
        ASSERT_EQ(critice.size(), 1u);
        EXPECT_EQ(critice[0].text, "Cannot open " + cale + ":\nThe text of the shape \"" +
                                       (c.nume == "T2" ? "T1" : c.nume) +
                                       "\" holds 100,001 characters; a text holds at most "
                                       "100,000.");
        ca_inainte();

        critice.clear();
        importa(scrie(QStringLiteral("bun_") + c.fisier, c.fa(MAX)), false);
        EXPECT_TRUE(critice.empty());
        ASSERT_EQ(ed().doc->forme.size(), 4);
        EXPECT_EQ(ed().doc->forme[3]->text.size(), MAX);
        EXPECT_EQ(ed()._undo.size(), pasi + 1);
        ed().anuleaza();
        ed().modificat = false;
        ca_inainte();
    }
}

} // namespace
