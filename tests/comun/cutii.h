#pragma once

// Answers the real message boxes a test's code opens, as a user would: it
// watches for a visible QMessageBox, notes what it says and clicks the
// answer given for it (by standard button or by the button's text), or
// closes it when no answer is left.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

struct CutieVazuta {
    QString titlu;
    QString text;
    Qt::TextFormat format;
    QStringList butoane;
};

class CutiiReale {
public:
    using Raspuns = std::variant<QMessageBox::StandardButton, QString>;

    std::vector<CutieVazuta> vazute;
    std::deque<Raspuns> raspunsuri;
    // Looks at each box before it is answered (a screenshot, say).
    std::function<void(QMessageBox&)> la_vedere;

    CutiiReale() {
        ceas_.setInterval(15);
        QObject::connect(&ceas_, &QTimer::timeout, [this] { priveste(); });
        ceas_.start();
    }

private:
    void priveste() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* m = qobject_cast<QMessageBox*>(w);
            if (!m || !m->isVisible() || m->property("vazuta").toBool()) continue;
            m->setProperty("vazuta", true);
            CutieVazuta c{m->windowTitle(), m->text(), m->textFormat(), {}};
            for (QAbstractButton* b : m->buttons())
                c.butoane << b->text();
            vazute.push_back(c);
            if (la_vedere) la_vedere(*m);
            QAbstractButton* ales = nullptr;
            if (!raspunsuri.empty()) {
                const Raspuns r = raspunsuri.front();
                raspunsuri.pop_front();
                if (const auto* sb = std::get_if<QMessageBox::StandardButton>(&r))
                    ales = m->button(*sb);
                else
                    for (QAbstractButton* b : m->buttons())
                        if (b->text() == std::get<QString>(r)) ales = b;
            }
            QPointer<QMessageBox> p(m);
            QTimer::singleShot(0, m, [p, ales] {
                if (!p) return;
                if (ales)
                    ales->click();
                else
                    p->reject();
            });
        }
    }
    QTimer ceas_;
};
