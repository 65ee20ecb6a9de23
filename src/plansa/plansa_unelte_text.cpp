// Texts and locked distances typed where they stand, in a one-line field
// laid over the canvas. Each field finishes once: the open-field pointer is
// cleared before anything else, and a field that is no longer the open one
// ignores every later request.

#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <cmath>

namespace plansa {

using namespace intern;

namespace {

// Pixels from a double, truncated toward zero; bounded first, so a point
// far off screen cannot overflow the int.
int pixel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// The distance field: a plain line edit whose Escape discards, as its
// tooltip says, instead of reaching the canvas behind it. Qt 6 sends
// `editingFinished` on a focus loss only after an edit, so the loss itself
// discards too: an untouched field left behind would stay open for good.
class CampCota : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> renunta;

protected:
    void keyPressEvent(QKeyEvent* ev) override {
        if (ev->key() == Qt::Key_Escape && renunta) {
            const auto f = renunta;
            f();
            return;
        }
        QLineEdit::keyPressEvent(ev);
    }
    void focusOutEvent(QFocusEvent* ev) override {
        QLineEdit::focusOutEvent(ev);
        if (ev->reason() != Qt::PopupFocusReason && renunta) {
            const auto f = renunta;
            f();
        }
    }
};

} // namespace

_CampText* Plansa::_camp_text(double x, double y, double h, const QString& font,
                              const QString& text) {
    auto* camp = new _CampText(this);
    QFont f(font.isEmpty() ? QStringLiteral("Arial") : font);
    // Bounded in double before the int: an infinite height is not a size.
    double px = std::nearbyint(h * z);
    px = std::isnan(px) ? 12.0 : std::clamp(px, 12.0, 400.0);
    f.setPixelSize(static_cast<int>(px));
    camp->setFont(f);
    camp->setText(text);
    camp->setFrame(false);
    camp->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(255, 255, 255, 235); border: "
                                       "1px dashed #1f5fbf; padding: 0px; color: #000; }"));
    camp->setToolTip(limbi::tr("Type the text. Enter or click outside = done, Esc = cancel."));
    const QFontMetricsF fm(f);
    const auto latime = [fm](const QString& t) {
        return std::max(fm.horizontalAdvance(t.isEmpty() ? QStringLiteral("M") : t) +
                            fm.horizontalAdvance(QStringLiteral("MM")),
                        80.0);
    };
    const QPointF q = la_ecran(x, y);
    camp->setGeometry(pixel(q.x()) - 2, pixel(q.y() - fm.ascent()) - 2, pixel(latime(text)),
                      pixel(fm.height()) + 4);
    camp->selectAll();
    QObject::connect(camp, &QLineEdit::textChanged, camp, [camp, latime](const QString& t) {
        camp->resize(pixel(latime(t)), camp->height());
    });
    return camp;
}

void Plansa::_porneste_camp(_CampText* camp, std::function<void(const QString&)> aplica) {
    if (_edit_text) _edit_text->gata();
    _edit_text = camp;
    const QPointer<_CampText> acesta(camp);
    camp->terminat = [this, acesta, aplica = std::move(aplica)](bool ok) {
        if (!acesta || _edit_text != acesta) return;
        _edit_text = nullptr;
        const QString t = acesta->text();
        acesta->deleteLater();
        if (ok) cu_garda(*ed, [&] { aplica(t); });
        setFocus();
        update();
    };
    camp->show();
    camp->setFocus();
}

void Plansa::editeaza_text(const QString& nume) {
    const model::Forma* f = ed->doc->forma(nume);
    if (!f || f->tip != TEXT) return;
    const calcul::ValoriPtr v = ed->calc->val.value(nume);
    if (!v) return;
    const QString font = f->font, text = f->text;
    ed->selecteaza({nume});
    _CampText* camp = _camp_text(v->value(QStringLiteral("x")), v->value(QStringLiteral("y")),
                                 v->value(QStringLiteral("h")), font, text);
    _porneste_camp(camp, [this, nume](const QString& t) {
        if (!t.trimmed().isEmpty())
            ed->seteaza_text(nume, t);
        else
            Q_EMIT ed->mesaj(limbi::tr("Empty text: it was not changed (Delete removes it)."));
    });
}

void Plansa::_text_nou(const QString& x, const QString& y, Punct2 p, bool automat) {
    _CampText* camp = _camp_text(p.x, p.y, 20.0, QString(), QString());
    _porneste_camp(camp, [this, x, y, automat](const QString& t) {
        if (t.trimmed().isEmpty()) return;
        model::Campuri c;
        c.seteaza(QStringLiteral("x"), x);
        c.seteaza(QStringLiteral("y"), y);
        c.seteaza(QStringLiteral("h"), QStringLiteral("20"));
        c.seteaza(QStringLiteral("a"), QStringLiteral("0"));
        auto f = std::make_shared<model::Forma>(QString(), TEXT, ed->layer_curent, c);
        f->text = t;
        ed->adauga_forma(f, automat);
    });
}

void Plansa::_editeaza_cota(const ZonaCota& zc) {
    if (ed->selectie.isEmpty()) return;
    const QString nume = ed->selectie.first(), latura = zc.latura;
    const model::Forma* f = ed->doc->forma(nume);
    if (!f) return;
    const model::CotaBlocata* cb = f->cote.gaseste(latura);
    if (!cb) return;
    if (_edit_cota) {
        // One distance field at a time: the old one's value is dropped.
        QLineEdit* vechi = std::exchange(_edit_cota, nullptr);
        vechi->deleteLater();
    }
    auto* camp = new CampCota(cb->d.value_or(QStringLiteral("0")), this);
    camp->setToolTip(
        limbi::tr("Number or formula (e.g. 80, L/10, gr+2). Enter = apply, Esc = cancel."));
    camp->setGeometry(pixel(zc.zona.x()) - 20, pixel(zc.zona.y()) - 2,
                      std::max(pixel(zc.zona.width()) + 40, 90), pixel(zc.zona.height()) + 4);
    camp->selectAll();
    _edit_cota = camp;
    const QPointer<QLineEdit> acesta(camp);
    const auto renunta = [this, acesta] {
        if (!acesta || _edit_cota != acesta) return;
        _edit_cota = nullptr;
        acesta->deleteLater();
        setFocus();
    };
    QObject::connect(camp, &QLineEdit::returnPressed, this, [this, acesta, nume, latura] {
        if (!acesta || _edit_cota != acesta) return;
        const QString t = acesta->text();
        _edit_cota = nullptr;
        acesta->deleteLater();
        cu_garda(*ed, [&] {
            // The editor reads a blank distance as 0; typed here it is a slip.
            const std::optional<QString> err =
                t.trimmed().isEmpty() ? ed->verifica(t) : ed->seteaza_cota(nume, latura, t);
            if (err)
                Q_EMIT ed->mesaj(limbi::tr("The distance was not changed: {err}", {{"err", *err}}));
        });
        setFocus();
    });
    QObject::connect(camp, &QLineEdit::editingFinished, this, renunta);
    camp->renunta = renunta;
    camp->show();
    camp->setFocus();
}

} // namespace plansa
