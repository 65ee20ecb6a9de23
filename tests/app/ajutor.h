#pragma once

// The real main window, shown normal at its own size offscreen, with a
// settings store, a home and a log folder of the test's own, and every box,
// file dialog and launcher answered by the test.

#include "app/app.h"
#include "comenzi/ajutor.h"
#include "editor/editor.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace ajutor {

inline model::FormaPtr dreptunghi(const QString& nume, double x, double y, double w, double h) {
    model::DateForma d;
    d.nume = nume;
    d.tip = QStringLiteral("dreptunghi");
    d.campuri.seteaza(QStringLiteral("x"), QString::number(x));
    d.campuri.seteaza(QStringLiteral("y"), QString::number(y));
    d.campuri.seteaza(QStringLiteral("w"), QString::number(w));
    d.campuri.seteaza(QStringLiteral("h"), QString::number(h));
    return std::make_shared<model::Forma>(std::move(d));
}

// An environment variable set for the life of the object, then restored.
class Variabila {
public:
    Variabila(const char* nume, const QByteArray& valoare, bool sterge = false)
        : nume_(nume), era_(qEnvironmentVariableIsSet(nume)), vechi_(qgetenv(nume)) {
        if (sterge)
            qunsetenv(nume);
        else
            qputenv(nume, valoare);
    }
    ~Variabila() {
        if (era_)
            qputenv(nume_, vechi_);
        else
            qunsetenv(nume_);
    }

private:
    const char* nume_;
    bool era_;
    QByteArray vechi_;
};

struct Intrebare {
    QString titlu;
    QString text;
};

class TestFereastra : public ::testing::Test {
protected:
    SetariTemporare setari_temp;
    QTemporaryDir acasa;
    std::unique_ptr<Variabila> var_acasa;
    std::unique_ptr<Variabila> var_log;
    std::unique_ptr<app::Fereastra> f;

    std::vector<Intrebare> intrebari;
    QMessageBox::StandardButton raspuns = QMessageBox::Cancel;
    std::vector<Intrebare> critice;
    QString de_salvat; // the answer of the save dialog
    int dialoguri_salvare = 0;
    std::vector<std::pair<QString, QStringList>> lansari;

    void SetUp() override {
        var_acasa = std::make_unique<Variabila>("HOME", acasa.path().toUtf8());
        var_log = std::make_unique<Variabila>("LOCALAPPDATA", acasa.filePath("local").toUtf8());
    }

    void TearDown() override {
        f.reset();
        var_log.reset();
        var_acasa.reset();
    }

    void pune_dialoguri(app::Fereastra& w) {
        w.dialoguri.intrebare = [this](QWidget*, const QString& titlu, const QString& text,
                                       QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            intrebari.push_back({titlu, text});
            return raspuns;
        };
        w.dialoguri.critic = [this](QWidget*, const QString& titlu, const QString& text) {
            critice.push_back({titlu, text});
        };
        w.dialoguri.salvare = [this](QWidget*, const QString&, const QString&, const QString&) {
            ++dialoguri_salvare;
            return de_salvat;
        };
        w.dialoguri.lanseaza = [this](const QString& program, const QStringList& argumente) {
            lansari.emplace_back(program, argumente);
            return true;
        };
    }

    // The window made, answered by the test and shown normal at 1500 x 900
    // (the offscreen screen is smaller than a maximised window would need).
    app::Fereastra& fa() {
        f = std::make_unique<app::Fereastra>();
        pune_dialoguri(*f);
        f->resize(1500, 900);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        QCoreApplication::processEvents();
        return *f;
    }

    editor::Editor& ed() { return *f->ed; }
    QAction* act(const char* cheie) { return f->a.valoare(QString::fromLatin1(cheie)); }
    QString stare() { return f->statusBar()->currentMessage(); }

    // Two rectangles, both selected, the second last.
    void doua_alese() {
        ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
        ed().adauga_forma(dreptunghi("B", 200, 0, 40, 40));
        ed().selecteaza({"A", "B"});
    }

    // Keyboard focus into the canvas, as a click there would put it.
    void focus_plansa() {
        f->activateWindow();
        f->plansa->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
};

} // namespace ajutor
