#pragma once

// The real main window, shown normal at its own size offscreen, with a
// settings store, a home and a log folder of the test's own, and every box,
// file dialog and launcher answered by the test.

#include "app/app.h"
#include "comenzi/ajutor.h"
#include "comun/variabila.h"
#include "editor/editor.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

// A move with the given buttons held, as Qt delivers it to the widget.
inline void muta_mouse(QWidget* w, QPointF pos, Qt::MouseButtons tinute = Qt::LeftButton,
                       Qt::KeyboardModifiers m = {}) {
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, tinute, m);
    QApplication::sendEvent(w, &e);
}

// Press, a move on the way, and release, with the left button.
inline void trage_mouse(QWidget* w, QPointF de, QPointF la, Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(w, Qt::LeftButton, m, de.toPoint());
    muta_mouse(w, (de + la) / 2, Qt::LeftButton, m);
    muta_mouse(w, la, Qt::LeftButton, m);
    QTest::mouseRelease(w, Qt::LeftButton, m, la.toPoint());
}

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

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

inline model::FormaPtr forma_text(const QString& nume, const QString& text, double x, double y,
                                  double h) {
    model::DateForma d;
    d.nume = nume;
    d.tip = model::TEXT;
    d.text = text;
    d.campuri.seteaza(QStringLiteral("x"), QString::number(x));
    d.campuri.seteaza(QStringLiteral("y"), QString::number(y));
    d.campuri.seteaza(QStringLiteral("h"), QString::number(h));
    return std::make_shared<model::Forma>(std::move(d));
}

// The drawing's shape names in stacking order.
inline QStringList forme(editor::Editor& e) {
    QStringList r;
    for (const auto& f : e.doc->forme)
        r << f->nume;
    return r;
}

using comun::Variabila;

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
    // Answered in turn before `raspuns` takes over.
    std::vector<QMessageBox::StandardButton> raspunsuri_rand;
    std::vector<Intrebare> critice;
    std::vector<Intrebare> avertismente;
    std::vector<Intrebare> informatii;
    QString de_salvat; // the answer of the save dialog
    int dialoguri_salvare = 0;
    QString start_salvare;
    // The save window with filters: what it was shown, and the filter the
    // user leaves selected (empty: the one it was opened on).
    QString filtru_ales;
    std::vector<std::pair<QString, QString>> salvari_filtru; // (title, preselected filter)
    QString filtre_salvare;
    QString de_dosar;                                // the answer of the folder chooser
    std::vector<std::pair<QString, QString>> dosare; // (title, start)
    QString de_deschis;                              // the answer of the open dialog
    struct DialogFisier {
        QString titlu;
        QString start;
        QString filtru;
    };
    std::vector<DialogFisier> dialoguri_deschidere;
    // The item chooser: the answer, and what it was shown.
    std::optional<QString> de_ales;
    QStringList elemente_alese;
    int curent_ales = -1;
    int alegeri = 0;
    // The number box: the answer, and what it was shown.
    std::optional<double> de_numar;
    std::vector<std::tuple<QString, double, double, double, int>> numere;
    // Boxes of named buttons: what each said and offered, and the answers
    // (the index of the button clicked) given in turn; -1 (closed) after them.
    struct CutieButoane {
        QString titlu;
        QString text;
        QStringList butoane;
        int implicit = 0;
    };
    std::vector<CutieButoane> cutii_butoane;
    std::vector<int> de_buton;
    // Plays the user inside a dialog of the window, which then closes.
    std::function<void(QDialog&)> in_dialog;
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
            if (raspunsuri_rand.empty()) return raspuns;
            const auto r = raspunsuri_rand.front();
            raspunsuri_rand.erase(raspunsuri_rand.begin());
            return r;
        };
        w.dialoguri.butoane = [this](QWidget*, const QString& titlu, const QString& text,
                                     const QStringList& b, int implicit) {
            cutii_butoane.push_back({titlu, text, b, implicit});
            if (de_buton.empty()) return -1;
            const int r = de_buton.front();
            de_buton.erase(de_buton.begin());
            return r;
        };
        w.dialoguri.critic = [this](QWidget*, const QString& titlu, const QString& text) {
            critice.push_back({titlu, text});
        };
        w.dialoguri.salvare = [this](QWidget*, const QString&, const QString& start,
                                     const QString&) {
            ++dialoguri_salvare;
            start_salvare = start;
            return de_salvat;
        };
        w.dialoguri.salvare_filtru = [this](QWidget*, const QString& titlu, const QString& start,
                                            const QString& filtre, const QString& filtru) {
            ++dialoguri_salvare;
            start_salvare = start;
            filtre_salvare = filtre;
            salvari_filtru.emplace_back(titlu, filtru);
            return std::pair{de_salvat, filtru_ales.isEmpty() ? filtru : filtru_ales};
        };
        w.dialoguri.dosar = [this](QWidget*, const QString& titlu, const QString& start) {
            dosare.emplace_back(titlu, start);
            return de_dosar;
        };
        w.dialoguri.deschidere = [this](QWidget*, const QString& titlu, const QString& start,
                                        const QString& filtru) {
            dialoguri_deschidere.push_back({titlu, start, filtru});
            return de_deschis;
        };
        w.dialoguri.avertisment = [this](QWidget*, const QString& titlu, const QString& text) {
            avertismente.push_back({titlu, text});
        };
        w.dialoguri.informatie = [this](QWidget*, const QString& titlu, const QString& text) {
            informatii.push_back({titlu, text});
        };
        w.dialoguri.alegere = [this](QWidget*, const QString&, const QString&,
                                     const QStringList& elemente, int curent) {
            ++alegeri;
            elemente_alese = elemente;
            curent_ales = curent;
            return de_ales;
        };
        w.dialoguri.numar = [this](QWidget*, const QString& titlu, const QString&, double valoare,
                                   double minim, double maxim, int zecimale) {
            numere.emplace_back(titlu, valoare, minim, maxim, zecimale);
            return de_numar;
        };
        w.dialoguri.ruleaza = [this](QDialog& d) {
            QTimer::singleShot(0, &d, [this, &d] {
                QCoreApplication::processEvents();
                if (in_dialog) in_dialog(d);
                // Whatever the user left open closes, as a click on its cross would.
                if (d.isVisible()) d.close();
            });
            return d.exec();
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

    // The window made, as `fa`, and active, with the keyboard.
    app::Fereastra& fa_activa() {
        fa();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return *f;
    }

    editor::Editor& ed() { return *f->ed; }
    QAction* act(const char* cheie) { return f->a.valoare(QString::fromLatin1(cheie)); }
    QString stare() { return f->statusBar()->currentMessage(); }

    // Two rectangles, both selected, the second last.
    // A file dragged onto the canvas and dropped at `unde`: whether the drag
    // and then the drop were taken.
    std::pair<bool, bool> lasa_fisier(const QString& cale, QPointF unde) {
        QMimeData m;
        m.setUrls({QUrl::fromLocalFile(cale)});
        QDragEnterEvent intrare(unde.toPoint(), Qt::CopyAction, &m, Qt::LeftButton, {});
        QApplication::sendEvent(f->plansa, &intrare);
        if (!intrare.isAccepted()) return {false, false};
        QDropEvent e(unde, Qt::CopyAction, &m, Qt::LeftButton, {});
        QApplication::sendEvent(f->plansa, &e);
        return {true, e.isAccepted()};
    }

    void doua_alese() {
        ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
        ed().adauga_forma(dreptunghi("B", 200, 0, 40, 40));
        ed().selecteaza({"A", "B"});
    }

    // A key as the user presses it: to whatever has the keyboard focus.
    void tasta(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : static_cast<QWidget*>(f.get()), k, m);
        QCoreApplication::processEvents();
    }

    // A value typed into the property bar's field `k` as the user does it:
    // a click into the field, its text replaced, ended with `tasta`.
    void scrie_in_bara(const char* k, const QString& t, Qt::Key tasta = Qt::Key_Return) {
        app::_CampBara* c = f->_campuri_bp.valoare(QString::fromUtf8(k));
        ASSERT_NE(c, nullptr) << k;
        f->activateWindow();
        c->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        c->selectAll();
        QTest::keyClicks(c, t);
        QTest::keyClick(c, tasta);
        QCoreApplication::processEvents();
    }

    // Keyboard focus into the canvas, as a click there would put it.
    void focus_plansa() {
        f->activateWindow();
        f->plansa->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
};

} // namespace ajutor
