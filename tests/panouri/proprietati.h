#pragma once

// The properties panel shown over a real editor and canvas (painter
// renderer), with focus real: typed keys go where the user's would.

#include "ajutor.h"
#include "plansa/plansa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <memory>

namespace ajutor {

class ProprietatiTest : public PanouTest {
public:
    std::unique_ptr<plansa::Plansa> pl;
    panouri::PanouProprietati* p = nullptr;

    ~ProprietatiTest() override {
        fereastra.reset();
        pl.reset();
    }

    // Puts the shapes, shows the panel over them and selects `alese`.
    void deschide(std::initializer_list<model::FormaPtr> forme, const QStringList& alese = {},
                  QList<model::Variabila> variabile = {}) {
        ed.doc->variabile = std::move(variabile);
        pune(forme);
        qputenv("QUILVANE_FARA_GL", "1");
        pl = std::make_unique<plansa::Plansa>(ed);
        p = &arata(std::make_unique<panouri::PanouProprietati>(ed, *pl), {380, 700});
        fereastra->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fereastra.get()));
        alege(alese);
    }
    void alege(const QStringList& alese) {
        ed.selecteaza(alese);
        QCoreApplication::processEvents();
        uita();
    }

    panouri::CampFormula* cf(const QString& cheie, const QString& fel = "c") {
        panouri::CampFormula* c = p->camp(fel, cheie);
        EXPECT_NE(c, nullptr) << cheie.toStdString();
        return c;
    }
    // Clicks into the line edit, replaces its text by typing, and ends with
    // Return unless told not to.
    void tasteaza(QLineEdit* e, const QString& text, bool enter = true) {
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        if (enter) QTest::keyClick(e, Qt::Key_Return);
    }
    void tasteaza(const QString& cheie, const QString& text, bool enter = true) {
        tasteaza(cf(cheie)->edit, text, enter);
    }
    // The page's widget of a kind whose text (or title) is `text`.
    template <class W> W* widget(const QString& text) {
        for (W* w : p->widget()->findChildren<W*>())
            if (w->text() == text) return w;
        ADD_FAILURE() << "no widget " << text.toStdString();
        return nullptr;
    }
    QTableWidget* tab() { return p->_tab_puncte; }
    QStringList titluri_campuri(const QString& fel = "c") {
        QStringList r;
        for (const auto& [k, c] : p->_campuri)
            if (k.first == fel) r << k.second;
        return r;
    }
    // Lets the pages that were replaced go.
    void goleste() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

} // namespace ajutor
