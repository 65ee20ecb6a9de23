#include "start/ghid.h"

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace ghid {

Ghid::Ghid(QMainWindow* f_) : QFrame(f_->centralWidget() ? f_->centralWidget() : f_), f(f_) {
    setObjectName(QStringLiteral("ghid"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ghid { background:#ffffff; border:1px solid #c4ccd6; "
                                 "border-radius:10px; }"));
    auto* v = new QVBoxLayout(this);
    auto* rand = new QHBoxLayout;
    titlu = new QLabel;
    titlu->setStyleSheet(QStringLiteral("font-weight:600;"));
    rand->addWidget(titlu, 1);
    auto* inchide = new QToolButton;
    inchide->setText(QStringLiteral("\u00d7"));
    inchide->setAutoRaise(true);
    connect(inchide, &QToolButton::clicked, this, &QWidget::hide);
    rand->addWidget(inchide);
    v->addLayout(rand);
    // The steps come with the guide itself; until then the card says so.
    v->addWidget(comenzi::eticheta_nedisponibila(limbi::tr("Guided Examples")));
    hide();
}

void Ghid::porneste(const exemple::Exemplu& ex_) {
    ex = ex_;
    titlu->setText(exemple::text(ex_.titlu));
    adjustSize();
    if (QWidget* p = parentWidget()) move(16, p->height() - height() - 16);
    show();
    raise();
}

} // namespace ghid
