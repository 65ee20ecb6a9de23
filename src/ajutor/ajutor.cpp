/*
 * Puts together the help text and the dialog that shows it. Each language's page is two fixed
 * pieces with the edge keys of the model's attribute table set between them, so the help names the
 * keys the program really uses. text_ajutor picks the language and adds the assistant's paragraph,
 * and dialog shows the result under a header with the logo. The logo and the About button lead to
 * the same callback.
 */
#include "ajutor/ajutor.h"

#include "ajutor/ajutor_text.h"
#include "ajutor/logo.h"
#include "limbi/limbi.h"
#include "model/model.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ajutor {

namespace {

// Only the keys of the table are listed, in its order and parted by commas; the labels beside them
// are not used.
QString margini() {
    QStringList chei;
    for (const auto& [cheie, eticheta] : model::COTE_CONTUR())
        chei << cheie;
    return chei.join(QStringLiteral(", "));
}

// The logo of the dialog's header: a press opens About.
class Sigla : public QLabel {
public:
    explicit Sigla(std::function<void()> f) : f_(std::move(f)) {}

protected:
    // The event is accepted so that the press does not travel on to the dialog. An empty callback
    // makes the logo inert.
    void mousePressEvent(QMouseEvent* ev) override {
        ev->accept();
        if (f_) f_();
    }

private:
    std::function<void()> f_;
};

} // namespace

const QString& AJUTOR_EN() {
    static const QString t = _bucati_en().first + margini() + _bucati_en().second;
    return t;
}

const QString& AJUTOR_RO() {
    static const QString t = _bucati_ro().first + margini() + _bucati_ro().second;
    return t;
}

// The language is looked up on each call, so a change shows in the next dialog although both pages
// are built only once.
QString text_ajutor() {
    if (limbi::curenta() == u"ro") return AJUTOR_RO() + u'\n' + AI_RO();
    return AJUTOR_EN() + u'\n' + AI_EN();
}

// The caller owns the dialog, though `fereastra` is its parent too: it must be released before
// that window is destroyed, which would delete its children itself. The widgets inside pass to the
// dialog through its layouts.
std::unique_ptr<QDialog> dialog(QWidget* fereastra, std::function<void()> despre) {
    auto d = std::make_unique<QDialog>(fereastra);
    d->setWindowTitle(limbi::tr("{nume} - how it works", {{QStringLiteral("nume"), logo::NUME}}));
    d->resize(620, 640);
    auto* v = new QVBoxLayout(d.get());

    auto* cap = new QHBoxLayout;
    auto* sigla = new Sigla(despre);
    sigla->setObjectName(QStringLiteral("sigla"));
    sigla->setPixmap(logo::pixmap(72));
    sigla->setCursor(Qt::PointingHandCursor);
    sigla->setToolTip(limbi::tr("Click = the big start window"));
    cap->addWidget(sigla);
    auto* nume = new QLabel(
        QStringLiteral("<span style='font-size:20pt; font-weight:600; color:#1a2466'>") +
        logo::NUME + QStringLiteral("</span>") +
        limbi::tr("<br><span style='color:#555'>{subtitlu}, version {versiune}</span>",
                  {{QStringLiteral("subtitlu"), logo::SUBTITLU()},
                   {QStringLiteral("versiune"), logo::VERSIUNE}}));
    cap->addWidget(nume);
    cap->addStretch(1);
    v->addLayout(cap);

    auto* text = new QTextBrowser;
    text->setHtml(text_ajutor());
    // The stretch factor gives the extra height of a resized dialog to the text.
    v->addWidget(text, 1);

    auto* jos = new QHBoxLayout;
    auto* b_despre =
        new QPushButton(limbi::tr("About {nume}", {{QStringLiteral("nume"), logo::NUME}}));
    // The handler keeps its own copy of `despre`, so it stays valid after this function returns.
    QObject::connect(b_despre, &QPushButton::clicked, d.get(), [despre] {
        if (despre) despre();
    });
    jos->addWidget(b_despre);
    jos->addStretch(1);
    auto* inchide = new QPushButton(limbi::tr("Close"));
    QObject::connect(inchide, &QPushButton::clicked, d.get(), &QDialog::accept);
    jos->addWidget(inchide);
    v->addLayout(jos);
    return d;
}

} // namespace ajutor
