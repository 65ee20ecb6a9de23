/*
 * Keeps each test's window, message boxes and profile files apart from the next test's. SetUp
 * points APPDATA at a temporary folder and swaps handlers in the shared comenzi::dialoguri()
 * table, so that boxes the window raises land in cutii instead of blocking the run. A test then
 * normally stores a profile with profil(), opens the window with fereastra(), drives it through
 * the typing and clicking helpers, and reads the tree and cutii back. TearDown undoes the shared
 * changes.
 */
#pragma once

// The tool library window on a machine profile in a settings folder of the
// test's own, its boxes and prompts answered by the test.

#include "cam/profiluri.h"
#include "comenzi/ajutor.h"
#include "comenzi/dialoguri.h"
#include "fereastra_scule/fereastra_scule.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace,
// where QString lives.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ajutor_scule {

using model::Json;

struct Cutie {
    QString fel, titlu, text;
};

class MediuScule : public ::testing::Test {
protected:
    SetariTemporare setari;
    QTemporaryDir appdata;
    // A copy, taken while the fixture is constructed and so before SetUp changes the shared table.
    comenzi::Dialoguri vechi = comenzi::dialoguri();
    std::vector<Cutie> cutii;
    // The answer of the next question boxes.
    QMessageBox::StandardButton raspuns = QMessageBox::Yes;
    std::unique_ptr<fereastra_scule::DialogScule> d;

    void SetUp() override {
        ASSERT_TRUE(appdata.isValid());
        qputenv("APPDATA", appdata.path().toUtf8());
        auto& dl = comenzi::dialoguri();
        // The handlers capture this fixture, so they must not stay in the table after the test
        // ends.
        dl.avertisment = [this](QWidget*, const QString& t, const QString& x) {
            cutii.push_back({"avertisment", t, x});
        };
        dl.informatie = [this](QWidget*, const QString& t, const QString& x) {
            cutii.push_back({"informatie", t, x});
        };
        dl.intrebare = [this](QWidget*, const QString& t, const QString& x,
                              QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            cutii.push_back({"intrebare", t, x});
            return raspuns;
        };
        dl.deschide_url = [](const QUrl&) {
            ADD_FAILURE() << "a viewer was launched";
            return false;
        };
        // The bare throw rethrows the exception being handled, so this handler works only when
        // called from inside a catch block.
        dl.eroare = [] {
            try {
                throw;
            } catch (const std::exception& e) {
                ADD_FAILURE() << "uncaught: " << e.what();
            }
        };
    }
    void TearDown() override {
        // The window goes first, while the handlers it may call and the APPDATA folder are still
        // in place.
        d.reset();
        comenzi::dialoguri() = vechi;
        qunsetenv("APPDATA");
    }

    profiluri::Profil profil(const QString& nume, std::vector<Json> scule = {},
                             QStringList materiale = {}) {
        profiluri::Profil p;
        p.nume = nume;
        p.scule = std::move(scule);
        p.materiale = std::move(materiale);
        profiluri::salveaza(p);
        // Each call makes its own profile the active one, so after several calls the last profile
        // is what fereastra() opens by default.
        profiluri::alege(nume);
        return p;
    }

    // The window, shown, on the profile (none: the active one).
    fereastra_scule::DialogScule& fereastra(profiluri::Profil* p = nullptr) {
        // A second call destroys the earlier window, and references returned for it become
        // invalid.
        d = std::make_unique<fereastra_scule::DialogScule>(nullptr, p);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return *d;
    }

    // Tree rows in order, group rows bare, tool rows indented.
    QStringList randuri() const {
        QStringList r;
        for (int i = 0; i < d->arbore->topLevelItemCount(); ++i) {
            auto* g = d->arbore->topLevelItem(i);
            r << g->text(0);
            for (int j = 0; j < g->childCount(); ++j)
                r << QStringLiteral("  ") + g->child(j)->text(0);
        }
        return r;
    }
    // Looks only at tool rows, never group rows, and returns the first match in tree order. The
    // match is by prefix: "Bit 1" also finds "Bit 10" if that row comes first.
    QTreeWidgetItem* rand(const QString& inceput) const {
        for (int i = 0; i < d->arbore->topLevelItemCount(); ++i) {
            auto* g = d->arbore->topLevelItem(i);
            for (int j = 0; j < g->childCount(); ++j)
                if (g->child(j)->text(0).startsWith(inceput)) return g->child(j);
        }
        ADD_FAILURE() << "no row " << inceput.toStdString();
        return nullptr;
    }
    void clic(QTreeWidgetItem* it) {
        // visualItemRect() gives viewport coordinates, so a row scrolled out of view has to be
        // brought in before its centre can be clicked.
        d->arbore->scrollToItem(it);
        const QRect r = d->arbore->visualItemRect(it);
        QTest::mouseClick(d->arbore->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Replaces a line edit's or spin box's text as typed, then Return.
    static void tasteaza(QWidget* w, const QString& text) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }
    QPushButton* buton(const QString& text) const {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // Searches from the newest box back. After a warning "A", a question "B" and a warning "C",
    // asking for "avertisment" gives "C"; with no box of that kind the result is empty.
    QString ultima(const char* fel) const {
        for (auto it = cutii.rbegin(); it != cutii.rend(); ++it)
            if (it->fel == QLatin1String(fel)) return it->text;
        return {};
    }
};

// Clicks the dialog's Ok button and reports how it closed.
inline int accepta(QDialog& dlg) {
    auto* bb = dlg.findChild<QDialogButtonBox*>();
    // A dialog without a button box counts as rejected. If Ok leaves a fresh dialog open, result()
    // is still 0, which is also Rejected.
    if (!bb) return QDialog::Rejected;
    bb->button(QDialogButtonBox::Ok)->click();
    return dlg.result();
}

} // namespace ajutor_scule
