#pragma once

// The harness of the page tests: the panel harness (an editor with its
// drawing, settings of the test's own, the style sheet) with a real canvas
// painted by the painter, a page shown over both, and typing and clicking
// as the user does.

#include "andocari/andocari.h"
#include "model/model.h"
#include "panouri/ajutor.h"
#include "plansa/plansa.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>

namespace ajutor {

inline model::FormaPtr cerc(const QString& nume, const QString& cx, const QString& cy,
                            const QString& r) {
    return forma(nume, "cerc", {{"cx", cx}, {"cy", cy}, {"r", r}});
}

inline model::FormaPtr linie(const QString& nume, double x1, double y1, double x2, double y2) {
    return forma(nume, "linie",
                 {{"x1", QString::number(x1)},
                  {"y1", QString::number(y1)},
                  {"x2", QString::number(x2)},
                  {"y2", QString::number(y2)}});
}

class DocherTest : public PanouTest {
public:
    std::unique_ptr<plansa::Plansa> pl;

    DocherTest() {
        qputenv("QUILVANE_FARA_GL", "1");
        pl = std::make_unique<plansa::Plansa>(ed);
        pl->resize(600, 400);
    }
    // The page goes before the canvas it holds.
    ~DocherTest() override { fereastra.reset(); }

    template <class P> P& pagina(QSize marime = {360, 620}) {
        return arata(std::make_unique<P>(ed, *pl), marime);
    }

    // Types a value over the box's text and commits it with Return.
    static void scrie(QAbstractSpinBox* s, const QString& text) {
        s->setFocus();
        s->selectAll();
        QTest::keyClick(s, Qt::Key_Backspace);
        QTest::keyClicks(s, text);
        QTest::keyClick(s, Qt::Key_Return);
    }
    // On the box or circle of a check or radio button, where the style
    // takes clicks; elsewhere in the middle.
    static void clic(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QPoint p = b->rect().center();
        QStyleOptionButton opt;
        opt.initFrom(b);
        if (qobject_cast<QCheckBox*>(b))
            p = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, b).center();
        else if (qobject_cast<QRadioButton*>(b))
            p = b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b).center();
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, p);
    }
    // Chooses an entry of a list box with the keys, as a user tabbing in does.
    static void alege(QComboBox* c, int i) {
        c->setFocus();
        while (c->currentIndex() < i)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > i)
            QTest::keyClick(c, Qt::Key_Up);
    }

    QByteArray text() const { return model::text_fisier(*ed.doc); }
    std::array<double, 4> cutie(const QString& nume) const { return ed.calc->cutii.value(nume); }
};

} // namespace ajutor
