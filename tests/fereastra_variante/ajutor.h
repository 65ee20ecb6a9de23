/*
 * Builds the fixture behind the dialog tests: a host that holds a real editor, and a test class
 * that loads a small door drawing before each test. The host's message and file boxes are lambdas
 * that record what they were asked and return preset fields, so no box ever waits for a user. A
 * test puts rows into the document, sets the answers on the host and then opens the dialog, which
 * works on that same document. Results are read back from the document, the undo stack, the table
 * cells and the recorded messages.
 */
#pragma once

// The variants dialog on a drawing of its own, with a host that records
// what the dialog asks of the window and answers its boxes from a script.

#include "comenzi/ajutor.h"
#include "editor/editor.h"
#include "fereastra_variante/fereastra_variante.h"
#include "model/model.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ajutor {

using model::Json;

// fel is the name of the box asked for: informatie, avertisment, intrebare or butoane. The save,
// open and folder boxes leave no record of this kind.
struct Mesaj {
    QString fel, titlu, text;
};

class Gazda : public fereastra_variante::Gazda {
public:
    editor::Editor editor_;
    comenzi::Dialoguri d;
    // Counts the calls of titlu(), so a test can tell a stored change from an edit that changed
    // nothing.
    int titluri = 0;
    // Calls of deschide_variante are only noted here and nothing is opened.
    std::vector<std::pair<QString, std::optional<QString>>> deschise;
    std::vector<Mesaj> mesaje;
    QMessageBox::StandardButton raspuns = QMessageBox::No;
    // Answers of the file boxes. Left null, they act as a cancelled box.
    QString de_salvat, de_deschis, dosar;
    QString start_salvare, start_deschidere, start_dosar;
    // Index into the button list that butoane is given: with "Replace them", "Add after them",
    // "Cancel", 1 adds. The default -1 matches none of them.
    int buton = -1;
    QStringList butoane_aratate;

    // The lambdas capture this, so a copied host would go on recording into the one it was copied
    // from.
    Gazda() {
        d.informatie = [this](QWidget*, const QString& t, const QString& x) {
            mesaje.push_back({"informatie", t, x});
        };
        d.avertisment = [this](QWidget*, const QString& t, const QString& x) {
            mesaje.push_back({"avertisment", t, x});
        };
        d.intrebare = [this](QWidget*, const QString& t, const QString& x,
                             QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            mesaje.push_back({"intrebare", t, x});
            return raspuns;
        };
        d.salvare = [this](QWidget*, const QString&, const QString& s, const QString&) {
            start_salvare = s;
            return de_salvat;
        };
        d.deschidere = [this](QWidget*, const QString&, const QString& s, const QString&) {
            start_deschidere = s;
            return de_deschis;
        };
        d.dosar = [this](QWidget*, const QString&, const QString& s) {
            start_dosar = s;
            return dosar;
        };
        d.butoane = [this](QWidget*, const QString& t, const QString& x, const QStringList& b,
                           int) {
            mesaje.push_back({"butoane", t, x});
            butoane_aratate = b;
            return buton;
        };
    }
    editor::Editor& ed() override { return editor_; }
    comenzi::Dialoguri& dialoguri() override { return d; }
    void titlu() override { ++titluri; }
    void deschide_variante(const QString& c, const std::optional<QString>& p) override {
        deschise.emplace_back(c, p);
    }
};

inline model::FormaPtr drept(const QString& n, const QString& x, const QString& y,
                             const QString& w, const QString& h) {
    return std::make_shared<model::Forma>(
        n, model::DREPTUNGHI, QStringLiteral("CONTUR"),
        model::Campuri{{"x", x}, {"y", y}, {"w", w}, {"h", h}});
}

// A door: variables L and H, a leaf L x H, a text "{Name}".
inline void usa(editor::Editor& ed) {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"L", "600"}, {"H", "2000"}};
    d->adauga(drept("D1", "0", "0", "L", "H"));
    auto t = std::make_shared<model::Forma>("T1", model::TEXT, QStringLiteral("CONTUR"),
                                            model::Campuri{{"x", "50"}, {"y", "50"}, {"h", "40"}});
    t->text = "{Name}";
    d->adauga(t);
    ed._incarca(d, std::nullopt);
}

class TestDialog : public ::testing::Test {
protected:
    SetariTemporare setari;
    QTemporaryDir tmp;
    Gazda g;
    // Declared after g, on which it is built, so it is destroyed before it.
    std::unique_ptr<fereastra_variante::DialogVariante> dlg;

    void SetUp() override { usa(g.editor_); }
    fereastra_variante::DialogVariante& deschide() {
        dlg = std::make_unique<fereastra_variante::DialogVariante>(g);
        return *dlg;
    }
    // Writes the section straight into the document, so it adds no undo step and pasi() still
    // counts from 0.
    void randuri(const std::vector<variante::Rand>& r) {
        g.editor_.doc->variante = variante::sectiune(r);
    }
    QString celula(int r, int c) {
        auto* it = dlg->tabel->item(r, c);
        return it ? it->text() : QString("(none)");
    }
    // The check column comes after Name, Pieces and one column per entry of cols: with L, H and
    // {Name} it is 3 + 2 = 5.
    int col_verif() { return static_cast<int>(dlg->cols.size()) + 2; }
    // Sets the item directly, without a cell editor. The item must exist, as item() gives null for
    // a cell that has none.
    void scrie(int r, int c, const QString& t) { dlg->tabel->item(r, c)->setText(t); }
    qsizetype pasi() { return g.editor_._undo.size(); }
};

inline variante::Rand rand(const QString& nume, int64_t buc,
                           std::initializer_list<std::pair<QString, QString>> val = {}) {
    variante::Rand r;
    r.nume = nume;
    r.buc = buc;
    for (const auto& [k, v] : val)
        r.val.seteaza(k, v);
    return r;
}

} // namespace ajutor
