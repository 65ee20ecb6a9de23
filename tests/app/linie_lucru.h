#pragma once

// A clock of the window's own thread that watches for the progress line
// while a command runs: its ticks, those with the line shown, those whose
// bar showed work going on with no share known, what the line said, and,
// when asked, a click on its Cancel once it shows; and those with its bar
// past a given share and not yet full.

#include "comenzi/lucru.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ajutor {

class PrivitorLinie {
public:
    // `prag`: the bar's value (of 1000) from which ticks count apart.
    explicit PrivitorLinie(bool anuleaza = false, int prag = 1001) : prag_(prag) {
        ceas_.setInterval(2);
        QObject::connect(&ceas_, &QTimer::timeout, [this, anuleaza] {
            ++v.batai;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = dynamic_cast<comenzi::DialogLucru*>(w);
                if (!d || !d->isVisible()) continue;
                ++v.cu_linia;
                if (d->bara->maximum() == 0) ++v.ocupat;
                const int b = d->bara->value();
                if (d->bara->maximum() > 0 && b >= prag_ && b < d->bara->maximum()) ++v.peste_prag;
                v.titlu = d->windowTitle();
                v.text = d->eticheta->text();
                if (anuleaza && !d->oprit)
                    QTest::mouseClick(
                        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                        Qt::LeftButton);
            }
        });
        ceas_.start();
    }

    struct Vazut {
        int batai = 0, cu_linia = 0, ocupat = 0, peste_prag = 0;
        QString titlu, text;
    };
    Vazut v;

private:
    int prag_;
    QTimer ceas_;
};

// `date` written as the file `cale`; the path.
inline QString scrie_fisier(const QString& cale, const QByteArray& date) {
    QFile fisier(cale);
    EXPECT_TRUE(fisier.open(QIODevice::WriteOnly));
    fisier.write(date);
    return cale;
}

} // namespace ajutor
