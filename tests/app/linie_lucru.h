#pragma once

// A clock of the window's own thread that watches for the progress line
// while a command runs: its ticks, those with the line shown, those whose
// bar showed work going on with no share known, what the line said, and,
// when asked, a click on its Cancel once it shows.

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
    explicit PrivitorLinie(bool anuleaza = false) {
        ceas_.setInterval(2);
        QObject::connect(&ceas_, &QTimer::timeout, [this, anuleaza] {
            ++v.batai;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = dynamic_cast<comenzi::DialogLucru*>(w);
                if (!d || !d->isVisible()) continue;
                ++v.cu_linia;
                if (d->bara->maximum() == 0) ++v.ocupat;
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
        int batai = 0, cu_linia = 0, ocupat = 0;
        QString titlu, text;
    };
    Vazut v;

private:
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
