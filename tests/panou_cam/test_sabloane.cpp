// Operation templates through the page's Templates menu: what the menu
// offers, what is stored in the machine, and what applying does to the drawing.

#include "ajutor_dialog.h"

#include <QAction>
#include <QMenu>

using namespace ajutor_cam;

namespace {

// Answers the page's dialogs from prepared fields and records what they asked. A test sets the
// answers, triggers a menu entry, then reads the questions, the store and the drawing's job.
class Sabloane : public MediuDialog {
protected:
    std::vector<std::pair<QString, QString>> intrebari; // (title, text)
    std::vector<QMessageBox::StandardButton> raspunsuri; // answered in turn, then No
    // Empty stands for a cancelled dialog, which is not the same as a blank name.
    std::optional<QString> nume_tastat;
    QString propus;
    // Index of the button pressed, in the order offered: 0 replaces, 1 adds, and -1 is Cancel or
    // Esc.
    int buton = -1;
    QString text_butoane;
    QStringList mesaje_stare;

    void SetUp() override {
        // The base comes first, so that the replacements below are the ones in force during the
        // test.
        MediuDialog::SetUp();
        auto& dl = comenzi::dialoguri();
        dl.intrebare = [this](QWidget*, const QString& t, const QString& x,
                             QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            intrebari.emplace_back(t, x);
            if (raspunsuri.empty()) return QMessageBox::No;
            const auto r = raspunsuri.front();
            // Each answer is used once. A test that goes through the menu again has to queue a new
            // one.
            raspunsuri.erase(raspunsuri.begin());
            return r;
        };
        dl.text = [this](QWidget*, const QString&, const QString&, const QString& v) {
            // The proposed name is kept even when the dialog is then cancelled, so an empty
            // `propus` means that no name was asked for.
            propus = v;
            return nume_tastat;
        };
        dl.butoane = [this](QWidget*, const QString&, const QString& x, const QStringList& b,
                            int) {
            text_butoane = x + QStringLiteral(" | ") + b.join(QLatin1Char('/'));
            return buton;
        };
        QObject::connect(ed.get(), &editor::Editor::mesaj,
                         [this](const QString& m) { mesaje_stare << m; });
    }

    // The menu as it is built when it opens: entry texts, "-" for a separator,
    // "(x)" around a disabled entry, ">" before a submenu's entries.
    QStringList meniu() {
        // Emitting the signal by hand has the menu rebuilt without opening it, so no popup waits
        // for input.
        Q_EMIT p->m_sabloane->aboutToShow();
        QStringList r;
        for (QAction* a : p->m_sabloane->actions()) {
            if (a->isSeparator()) {
                r << QStringLiteral("-");
            } else if (a->menu()) {
                r << a->text() + QStringLiteral(":");
                for (QAction* b : a->menu()->actions())
                    r << QStringLiteral(">") + b->text();
            } else {
                r << (a->isEnabled() ? a->text() : QStringLiteral("(") + a->text() + ")");
            }
        }
        return r;
    }
    // Finds an entry by its exact text, also inside submenus. Apply entries carry a prefix, so "A"
    // leads to the entry in the delete submenu and "Apply: A" to the other. Returns null when
    // there is none.
    QAction* intrare(const QString& text, QMenu* m = nullptr) {
        if (!m) {
            // Only the outer call rebuilds the menu. The recursive ones get their submenu passed
            // in, since a rebuild during the search could remove the actions being walked through.
            Q_EMIT p->m_sabloane->aboutToShow();
            m = p->m_sabloane;
        }
        for (QAction* a : m->actions()) {
            if (a->text() == text) return a;
            if (a->menu())
                if (QAction* b = intrare(text, a->menu())) return b;
        }
        return nullptr;
    }
    void alege(const QString& text) {
        QAction* a = intrare(text);
        // Stops before the trigger when the entry is missing, and names the text that was looked
        // for.
        ASSERT_TRUE(a) << text.toStdString();
        a->trigger();
    }
    Json stocate() const { return profiluri::activ().sabloane; }
    void stocheaza(const Json& s) { panou_cam::_scrie_sabloane(s); }
    // With no names in `forme` the operation depends on its layer. With names it is bound to those
    // shapes, which is what saving warns about.
    static Json op(const char* tip, const char* layer, QStringList forme = {}) {
        Json o = {{"tip", tip}, {"layer", layer}, {"forme", Json::array()},
                  {"scula", biblioteca_test()[1]}};
        for (const QString& f : forme)
            o["forme"].push_back(f.toStdString());
        return o;
    }
    void job(const Json& ops, double grosime = 18) {
        pune_cam({{"material", {{"grosime", grosime}, {"profil", "Masina"}}}, {"operatii", ops}});
    }
    // Has the shape of a job, but its material carries no "profil".
    static Json sablon(const Json& ops, double grosime) {
        return {{"material", {{"grosime", grosime}}}, {"operatii", ops}};
    }
    // A job without the key counts as one with no operations.
    Json operatii() const { return ed->doc->cam.value("operatii", Json::array()); }
};

TEST_F(Sabloane, TheMenuFollowsTheJobAndTheStore) {
    pagina();
    // With no operations there is nothing to save, so the first entry is greyed.
    EXPECT_EQ(meniu(), QStringList({"(Save as template...)", "-", "(No templates yet)"}));

    job(Json::array({op("profil", "CONTUR")}));
    // Letter case makes two templates; the menu sorts by lower case and keeps
    // the stored order of names equal in lower case.
    stocheaza({{"beta", sablon(Json::array(), 1)},
               {"alfa", sablon(Json::array(), 1)},
               {"Zed", sablon(Json::array(), 1)},
               {"Alfa", sablon(Json::array(), 1)}});
    // Stored as beta, alfa, Zed, Alfa. In lower case the two alfas are equal and keep that order.
    // Sorted by character code, Alfa and Zed would come before alfa.
    EXPECT_EQ(meniu(), QStringList({"Save as template...", "-", "Apply: alfa", "Apply: Alfa",
                                    "Apply: beta", "Apply: Zed", "Delete a template:", ">alfa",
                                    ">Alfa", ">beta", ">Zed"}));
}

TEST_F(Sabloane, SavingAsksForShapeBoundOperationsAndStoresNoShapes) {
    ed->adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    // Only the middle operation has a shape and a blank layer, so the warning has to list that one
    // alone.
    job(Json::array({op("profil", "CONTUR"), op("buzunar", "", {"A"}), op("gaurire", "GAURI")}));
    ed->cale = QStringLiteral("/tmp/nicaieri/dulap.lat.qvd");
    // Cleared so that the last check can tell whether saving a template marked the drawing as
    // changed.
    ed->modificat = false;
    pagina();

    // No to the warning: no name is asked, nothing stored.
    alege(QStringLiteral("Save as template..."));
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0].first, "Save as template");
    // The title comes from the job as read back from the document, so the expected text follows
    // whatever titlu() gives for this operation.
    const QString titlu = lucrare::Lucrare::din_document(*ed->doc).operatii[1]->titlu();
    EXPECT_EQ(intrebari[0].second,
              "These operations work on chosen shapes, not on a layer; in another drawing they "
              "will have no shapes:\n• " +
                  titlu + "\n\nSave anyway?");
    // The refusal ends the command before the name dialog, which would have filled `propus`.
    EXPECT_TRUE(propus.isEmpty());
    EXPECT_TRUE(stocate().empty());

    // Cancel, then a blank name: nothing stored, no message.
    for (const std::optional<QString>& n : {std::optional<QString>(), std::optional(QString("  ")) }) {
        // Yes to the warning, so that each round gets as far as the name.
        raspunsuri = {QMessageBox::Yes};
        nume_tastat = n;
        alege(QStringLiteral("Save as template..."));
        // Only the last suffix is cut: dulap.lat.qvd gives dulap.lat.
        EXPECT_EQ(propus, "dulap.lat");
        EXPECT_TRUE(stocate().empty());
    }
    EXPECT_TRUE(mesaje_stare.isEmpty());

    raspunsuri = {QMessageBox::Yes};
    nume_tastat = QStringLiteral("  Dulap  ");
    alege(QStringLiteral("Save as template..."));
    const Json s = stocate();
    // The name is stored without the spaces typed around it.
    ASSERT_TRUE(s.contains("Dulap"));
    // The shape "A" of the second operation is gone too: shape names mean nothing in another
    // drawing.
    for (const Json& o : s["Dulap"]["operatii"])
        EXPECT_EQ(o["forme"], Json::array());
    EXPECT_EQ(s["Dulap"]["operatii"][0]["layer"], "CONTUR");
    EXPECT_DOUBLE_EQ(s["Dulap"]["material"]["grosime"].get<double>(), 18.0);
    EXPECT_EQ(mesaje_stare.last(), "Template saved: Dulap");
    // Saving is the machine's business: the drawing has no new step.
    EXPECT_FALSE(ed->modificat);
}

TEST_F(Sabloane, ReplacingAsksAndKeepsThePlace) {
    job(Json::array({op("profil", "CONTUR")}));
    stocheaza({{"A", sablon(Json::array(), 1)}, {"B", sablon(Json::array(), 2)}});
    pagina();
    nume_tastat = QStringLiteral("A");
    raspunsuri = {QMessageBox::No};
    alege(QStringLiteral("Save as template..."));
    ASSERT_EQ(intrebari.size(), 1u); // no shape-bound operation: only the replace question
    EXPECT_EQ(intrebari[0].second, "A template named A already exists. Replace it?");
    // After No the old record is still there, with its empty list of operations.
    EXPECT_EQ(stocate()["A"]["operatii"].size(), 0u);

    raspunsuri = {QMessageBox::Yes};
    alege(QStringLiteral("Save as template..."));
    const Json s = stocate();
    EXPECT_EQ(s["A"]["operatii"].size(), 1u);
    // The new record takes the old one's place and is not put behind B.
    EXPECT_EQ(s.begin().key(), "A");
}

TEST_F(Sabloane, ApplyingReplacesOrAddsAndCreatesEachMissingLayerOnce) {
    // NOU is missing and used twice, CONTUR exists, and the last operation has a blank layer.
    // Exactly one layer has to be created.
    stocheaza({{"T", sablon(Json::array({op("profil", "NOU"), op("gaurire", "NOU"),
                                         op("buzunar", "CONTUR"), op("buzunar", "")}),
                            6)}});
    ed->doc->asigura_layer(QStringLiteral("CONTUR"));
    struct Caz {
        const char* cum;
        bool job_gol;
        int buton;
        int operatii;
        double grosime;
    };
    // The template has 4 operations and thickness 6, the job 2 and 18. Replacing gives 4 and 6.
    // Adding gives 2 + 4 = 6 operations but keeps the job's 18. Cancelling leaves 2 and 18.
    const Caz cazuri[] = {
        {"empty job: no question", true, -1, 4, 6},
        {"Replace them", false, 0, 4, 6},
        {"Add after them", false, 1, 6, 18},
        {"Cancel / Esc", false, -1, 2, 18},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.cum);
        // Earlier rounds create NOU. It has to be missing again, or there would be nothing to
        // create and nothing to report.
        ed->doc->layere.removeIf([](const model::Layer& l) { return l.nume == "NOU"; });
        job(c.job_gol ? Json::array() : Json::array({op("profil", "CONTUR"), op("profil", "X")}),
            18);
        ed->modificat = false;
        text_butoane.clear();
        mesaje_stare.clear();
        pagina();
        buton = c.buton;
        alege(QStringLiteral("Apply: T"));
        EXPECT_EQ(text_butoane.isEmpty(), c.job_gol);
        if (!c.job_gol) {
            EXPECT_EQ(text_butoane, "The drawing already has 2 operations. | Replace them/Add "
                                    "after them/Cancel");
        }
        EXPECT_EQ(operatii().size(), static_cast<size_t>(c.operatii));
        EXPECT_DOUBLE_EQ(ed->doc->cam["material"]["grosime"].get<double>(), c.grosime);
        // Only the cancelled case ends with 2 operations. There, neither a layer nor a message may
        // appear.
        if (c.operatii == 2) {
            EXPECT_TRUE(mesaje_stare.isEmpty());
            EXPECT_FALSE(ed->doc->layer("NOU"));
            continue;
        }
        // NOU is named once, although two operations use it.
        EXPECT_EQ(mesaje_stare.last(), "Template applied: T  ·  New empty layers: NOU (put the "
                                       "shapes on them)");
        EXPECT_TRUE(ed->doc->layer("NOU"));
        const Json ops = operatii();
        // The template's first operation: index 0 after replacing (4 - 4), index 2 after adding (6
        // - 4), behind the job's own two.
        EXPECT_EQ(ops[ops.size() - 4]["layer"], "NOU");
    }
}

TEST_F(Sabloane, OneUndoRemovesTheLayersAndTheJob) {
    stocheaza({{"T", sablon(Json::array({op("profil", "NOU")}), 6)}});
    pagina();
    const int layere = ed->doc->layere.size();
    alege(QStringLiteral("Apply: T"));
    EXPECT_EQ(ed->doc->layere.size(), layere + 1);
    EXPECT_EQ(operatii().size(), 1u);
    // A single step back has to undo both, so the layers and the job belong to the same undo step.
    ed->anuleaza();
    EXPECT_EQ(ed->doc->layere.size(), layere);
    EXPECT_TRUE(operatii().empty());
}

TEST_F(Sabloane, DeletingAsksAndAMissingNameIsNoError) {
    stocheaza({{"A", sablon(Json::array(), 1)}});
    pagina();
    // No answer is queued, so the question gets No and the template stays.
    alege(QStringLiteral("A"));
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0], std::pair(QString("Delete a template"), QString("Delete the template A?")));
    EXPECT_TRUE(stocate().contains("A"));
    raspunsuri = {QMessageBox::Yes};
    alege(QStringLiteral("A"));
    EXPECT_TRUE(stocate().empty());
    raspunsuri = {QMessageBox::Yes};
    // Called directly because the menu no longer lists A. The page may still be asked to delete a
    // name that is gone.
    p->_sterge_sablon(QStringLiteral("A"));
    EXPECT_TRUE(stocate().empty());
    EXPECT_EQ(meniu().last(), "(No templates yet)");
}

TEST_F(Sabloane, ATemplateOfWrongTypesIsRepairedOrRefused) {
    stocheaza({{"Rau", {{"material", {{"grosime", "gros"}}},
                        {"operatii", Json::array({{{"tip", 7}, {"adancime", "x"}}})}}},
               {"Stricat", {{"operatii", "nu"}}}});
    pagina();
    // The job is empty, so no question comes between the menu and the result.
    alege(QStringLiteral("Apply: Rau"));
    ASSERT_EQ(operatii().size(), 1u);
    // The number 7 is no operation type. The operation is kept and becomes a profile instead of
    // being dropped.
    EXPECT_EQ(operatii()[0]["tip"], "profil");
    // A record that cannot be read is refused before any question.
    buton = 0;
    alege(QStringLiteral("Apply: Stricat"));
    EXPECT_TRUE(text_butoane.isEmpty());
    // The refusal leaves the job from the first template as it was.
    EXPECT_EQ(operatii().size(), 1u);
    ASSERT_EQ(mesaje.size(), 1u);
    EXPECT_EQ(mesaje[0].titlu, "Apply: Stricat");
    EXPECT_EQ(mesaje[0].text, "The CAM job of this drawing cannot be read.");
    EXPECT_TRUE(erori.isEmpty());
}

} // namespace
