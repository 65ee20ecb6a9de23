// The distances of the one selected shape to the edges it is or could be
// locked to, and their labels, which lock, unlock and retype a distance.

#include "formule/formule.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"
#include "plansa/plansa_intern.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace plansa {

using namespace intern;

// Shows how far each side of a single selected shape lies from the edge it is locked to, or could
// be locked to, and acts on the labels. _distante draws them and records each label's screen
// rectangle with its side, reference and edge in _zone_cote. _zona_cota looks a position up there,
// and the click and menu methods lock, edit or unlock what it found. Labels can be hit only as
// last drawn. Dimensions, shapes without a computed box and shapes listed in peste_limita get
// none.
const model::Forma* Plansa::_o_selectata() const {
    if (ed->selectie.size() != 1 || _trage == CHENAR) return nullptr;
    const model::Forma* f = ed->doc->forma(ed->selectie.first());
    if (!f || f->tip == COTA || !ed->calc->cutii.contains(f->nume) ||
        ed->calc->peste_limita.contains(f->nume))
        return nullptr;
    return f;
}

std::optional<Plansa::ZonaCota> Plansa::_zona_cota(const QPointF& pos) const {
    // Where labels overlap the one drawn first wins. The zone is returned as a copy, so it
    // outlives the next rebuild of the list.
    for (const ZonaCota& zona : _zone_cote)
        if (zona.zona.contains(pos)) return zona;
    return std::nullopt;
}

void Plansa::_distante(QPainter& p) {
    // Cleared before the early return, or the labels of a shape no longer selected would still
    // answer clicks.
    _zone_cote.clear();
    const model::Forma* f = _o_selectata();
    if (!f) return;
    const calcul::Tabel<calcul::Cutie>& cutii = ed->calc->cutii;
    const calcul::Cutie cutie = cutii.value(f->nume);
    // The box holds x0, y0, x1, y1 with y upwards, so a is its top left corner on the screen and b
    // its bottom right.
    const QPointF a = la_ecran(cutie[0], cutie[3]);
    const QPointF b = la_ecran(cutie[2], cutie[1]);
    const double mx = (a.x() + b.x()) / 2, my = (a.y() + b.y()) / 2;
    QFont font;
    font.setPointSize(9);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const QColor alb(0xff, 0xff, 0xff);

    for (const auto& [latura, l] : model::LATURI()) {
        ZonaCota zona{{}, latura, false, {}, {}};
        double e = 0;
        QString text;
        if (const model::CotaBlocata* cb = f->cote.gaseste(latura)) {
            const auto rc = cutii.constFind(cb->ref);
            if (rc == cutii.cend()) continue; // the reference is gone
            zona.blocata = true;
            zona.ref = cb->ref;
            // A lock that names no edge counts as locked to "st".
            zona.muchie = cb->muchie.value_or(QStringLiteral("st"));
            e = (*rc)[static_cast<size_t>(calcul::INDEX_MUCHIE().valoare(zona.muchie))];
            // A plain number shows what is measured, not what was typed.
            const double val = (cutie[static_cast<size_t>(l.index)] - e) * l.semn;
            const QString d = cb->d.value_or(QStringLiteral("0"));
            // A formula is shown with its result: one that measures 25 reads as the formula, then
            // " = 25". A plain number is replaced by the measured value.
            text = formule::e_formula(d) ? d + QStringLiteral(" = ") + formule::fmt(val)
                                         : formule::fmt(val);
        } else {
            const std::optional<editor::Libera> lib = ed->cota_libera(f->nume, latura);
            // A free side with nothing to offer gets no line and no label.
            if (!lib) continue;
            const auto rc = cutii.constFind(lib->ref);
            if (rc == cutii.cend()) continue;
            zona.ref = lib->ref;
            zona.muchie = lib->muchie;
            e = (*rc)[static_cast<size_t>(calcul::INDEX_MUCHIE().valoare(lib->muchie))];
            text = formule::fmt(lib->d);
        }
        const QColor culoare = zona.blocata ? CULOARE_COTA : CULOARE_COTA_LIBERA;
        QPointF c0, c1;
        if (l.axa == u"x") {
            // Opposite sides are moved 8 pixels either way from the middle, so their lines do not
            // run over each other.
            const double y = latura == u"st" ? my + 8 : my - 8;
            // Only the x of the mapped point is used; the 0 merely fills the other coordinate.
            c0 = {la_ecran(e, 0).x(), y};
            c1 = {latura == u"st" ? a.x() : b.x(), y};
        } else {
            const double x = latura == u"jos" ? mx + 8 : mx - 8;
            c0 = {x, la_ecran(0, e).y()};
            c1 = {x, latura == u"jos" ? b.y() : a.y()};
        }
        // Dashes mark a distance that is only offered; a locked one is solid and its label filled.
        p.setPen(zona.blocata ? QPen(culoare, 1.4) : QPen(culoare, 1, Qt::DashLine));
        p.drawLine(c0, c1);
        p.setPen(QPen(culoare, 1.4));
        for (const QPointF& q : {c0, c1})
            if (l.axa == u"x")
                p.drawLine(QPointF(q.x(), q.y() - 5), QPointF(q.x(), q.y() + 5));
            else
                p.drawLine(QPointF(q.x() - 5, q.y()), QPointF(q.x() + 5, q.y()));
        const double w = fm.horizontalAdvance(text) + 12, h = fm.height() + 4;
        const QPointF mijloc = (c0 + c1) / 2;
        // The same rectangle is painted and later tested for hits, so the whole label answers,
        // padding included.
        zona.zona = QRectF(mijloc.x() - w / 2, mijloc.y() - h / 2, w, h);
        p.setPen(QPen(culoare, 1));
        p.setBrush(zona.blocata ? culoare : alb);
        p.drawRoundedRect(zona.zona, 4, 4);
        p.setPen(zona.blocata ? alb : culoare);
        p.drawText(zona.zona, Qt::AlignCenter, text);
        p.setBrush(Qt::NoBrush);
        // Moved only now, since the drawing above still reads the zone.
        _zone_cote.push_back(std::move(zona));
    }
}

void Plansa::_click_cota(const ZonaCota& zc) {
    if (ed->selectie.isEmpty()) return;
    // A locked distance opens for editing, while a free one is locked at the click, and either the
    // refusal or a confirmation is sent as the message.
    if (zc.blocata) {
        _editeaza_cota(zc);
        return;
    }
    const QString nume = ed->selectie.first();
    const std::optional<QString> refuz = ed->blocheaza(nume, zc.latura, zc.ref, zc.muchie);
    Q_EMIT ed->mesaj(
        refuz ? *refuz
              : limbi::tr("Locked: {side}, relative to {ref}. Click it to type "
                          "another value, right-click = unlock.",
                          {{"side", model::LATURI().valoare(zc.latura).eticheta.toLower()},
                           {"ref", zc.ref}}));
}

void Plansa::_umple_meniu_cota(QMenu& m, const ZonaCota& zc) {
    if (ed->selectie.isEmpty()) return;
    // The name and the zone are copied into the actions, which run later, when the caller's
    // references may be gone and the selection may differ.
    const QString nume = ed->selectie.first();
    if (zc.blocata) {
        QObject::connect(m.addAction(limbi::tr("Change value...")), &QAction::triggered, this,
                         [this, zc] { cu_garda(*ed, [&] { _editeaza_cota(zc); }); });
        QObject::connect(
            m.addAction(limbi::tr("Unlock")), &QAction::triggered, this,
            [this, nume, zc] { cu_garda(*ed, [&] { ed->deblocheaza({nume}, {zc.latura}); }); });
        return;
    }
    QString ref = zc.ref;
    // Qt takes a single & in a menu text as a shortcut mark, so "A&B" is written "A&&B". Only the
    // shown text is changed; locking uses the real name in zc.ref.
    ref.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QObject::connect(m.addAction(limbi::tr("Lock relative to {ref}", {{"ref", ref}})),
                     &QAction::triggered, this, [this, nume, zc] {
                         // The label shows at once whether it locked: no status text.
                         cu_garda(*ed, [&] { (void)ed->blocheaza(nume, zc.latura, zc.ref, zc.muchie); });
                     });
}

void Plansa::_meniu_cota(const QMouseEvent& ev, const ZonaCota& zc) {
    QMenu m(this);
    _umple_meniu_cota(m, zc);
    if (!m.isEmpty()) arata_meniu(m, ev.globalPosition().toPoint());
}

} // namespace plansa
