// Each row evaluated on a copy of the drawing (cached by its content), the
// check column and summary, and the preview of the current row.

#include "fereastra_variante/fereastra_variante.h"

#include "editor/editor.h"
#include "limbi/limbi.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace fereastra_variante {

namespace {

// The row as JSON with sorted keys: equal rows, equal keys, whatever the
// order their values were typed in.
QString cheie(const variante::Rand& r) {
    nlohmann::json j;
    j["nume"] = r.nume.toStdString();
    // buc_scris has no part in the key, so the cached result knows nothing of an unreadable piece
    // count; _verifica and _arata add that message themselves.
    j["buc"] = r.buc;
    nlohmann::json v = nlohmann::json::object();
    for (const auto& [c, t] : r.val)
        v[c.toStdString()] = t.toStdString();
    j["val"] = std::move(v);
    // The replace handler puts a substitute character where bytes are not valid UTF-8. The default
    // handler would throw, and _calcul builds the key outside its try block.
    return QString::fromStdString(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// What the check says of a row whose piece count is no number.
QString _necitit(const variante::Rand& r) {
    return limbi::tr("Not counted: {m}", {{"m", variante::buc_refuzat(r.buc_scris)}});
}

} // namespace

// The reference points into _cache and holds only until a later call inserts or clears. A row that
// fails is cached too, with its message in erori and neither size nor editor, so it is not
// evaluated again at each look.
const Evaluare& DialogVariante::_calcul(const variante::Rand& r) {
    const QString k = cheie(r);
    if (auto it = _cache.constFind(k); it != _cache.cend()) return *it;
    // A miss that finds 201 entries empties the table and then stores its own, leaving one. Hits
    // return earlier and never clear.
    if (_cache.size() > 200) _cache.clear();
    Evaluare e;
    // No failure of one row may reach the dialog's event handling.
    try {
        std::shared_ptr<editor::Editor> ev = variante::editor(*ed.doc, r);
        e.erori = variante::erori(*ev);
        e.marime = variante::marime(*ev);
        e.ed = std::move(ev);
    } catch (const Eroare& x) {
        // The whole value is replaced, so a failure after erori or marime was filled leaves no
        // half result behind.
        e = Evaluare{{x.mesaj()}, std::nullopt, nullptr, nullptr};
    } catch (const std::exception& x) {
        e = Evaluare{{QString::fromUtf8(x.what())}, std::nullopt, nullptr, nullptr};
    }
    return *_cache.insert(k, std::move(e));
}

void DialogVariante::_verifica() {
    int64_t bune = 0, bucati = 0;
    // With 3 entries in cols, the check column has index 5.
    const int col = static_cast<int>(cols.size()) + 2;
    {
        // Writing the cells would make the table emit its change signals for each row. The blocker
        // silences them until the inner scope ends, before _arata runs.
        const QSignalBlocker b(tabel);
        for (int i = 0; i < tabel->rowCount(); ++i) {
            const variante::Rand r = _rand(i);
            // A copy: a later evaluation may empty the cache.
            const Evaluare e = _calcul(r);
            QTableWidgetItem* it = tabel->item(i, col);
            // A row without a check item is passed over and not counted in bune, so the summary
            // lists it under the errors.
            if (!it) continue;
            // A piece count that is no number makes no pieces, and says so.
            const QStringList erori =
                r.buc_scris.isEmpty() ? e.erori : QStringList{_necitit(r)} + e.erori;
            if (!erori.isEmpty()) {
                it->setText(QStringLiteral("⚠ ") + erori.first());
                it->setForeground(QColor(ROSU));
                it->setToolTip(erori.join(u'\n'));
                continue;
            }
            QString t = QStringLiteral("✓ ");
            if (e.marime)
                t += _mm_text(e.marime->first) + QStringLiteral(" × ") +
                     _mm_text(e.marime->second) + QStringLiteral(" mm");
            it->setText(t);
            it->setForeground(QColor(VERDE));
            it->setToolTip(QString());
            ++bune;
            // The sum saturates. The room left is compared before adding, because signed overflow
            // is undefined: with bucati at the maximum less 5 and 10 more pieces, the total stays
            // at the maximum.
            bucati = r.buc > std::numeric_limits<int64_t>::max() - bucati
                         ? std::numeric_limits<int64_t>::max()
                         : bucati + r.buc;
        }
    }
    const limbi::Valori v = {{"n", static_cast<long long>(bune)},
                             {"b", static_cast<long long>(bucati)}};
    QString s = bune == 1 ? (bucati == 1 ? limbi::tr("1 variant, 1 piece")
                                         : limbi::tr("1 variant, {b} pieces", v))
                          : (bucati == 1 ? limbi::tr("{n} variants, 1 piece", v)
                                         : limbi::tr("{n} variants, {b} pieces", v));
    // Derived from the row count, not counted in the loop: 5 rows with 3 good ones give 2.
    const int64_t rele = tabel->rowCount() - bune;
    if (rele != 0)
        s += QStringLiteral("  ·  ") +
             limbi::tr("{k} with errors", {{"k", static_cast<long long>(rele)}});
    rezumat->setText(s);
    _arata();
}

void DialogVariante::_arata() {
    const int i = tabel->currentRow();
    if (i < 0 || i >= tabel->rowCount()) {
        previz->setPixmap(QPixmap());
        previz->setText(limbi::tr("No variant chosen"));
        detalii->setText(QString());
        return;
    }
    const variante::Rand r = _rand(i);
    // Kept as a reference because the layers stored below must land in the cached entry. Nothing
    // between here and its last use calls _calcul again.
    const Evaluare& e = _calcul(r);
    std::optional<QImage> poza;
    if (e.ed && e.erori.isEmpty()) {
        // A row shown again only repaints its picture.
        if (!e.straturi)
            e.straturi = std::make_shared<const export_vector::Straturi>(_straturi(*e.ed));
        poza = _pictura(*e.straturi);
    }
    previz->setPixmap(QPixmap());
    if (!e.erori.isEmpty()) {
        previz->setText(limbi::tr("Cannot be drawn"));
        QStringList l;
        // At most six messages are listed. They are escaped because the label receives them inside
        // HTML.
        for (const QString& x : e.erori.mid(0, 6))
            l.append(x.toHtmlEscaped());
        detalii->setText(QStringLiteral("<span style='color:") + ROSU + QStringLiteral("'>") +
                         l.join(QStringLiteral("<br>")) + QStringLiteral("</span>"));
        return;
    }
    if (poza) previz->setPixmap(QPixmap::fromImage(*poza));
    QString d = QStringLiteral("<b>") + variante::nume_rand(r, i + 1).toHtmlEscaped() +
                QStringLiteral("</b><br>");
    if (e.marime)
        d += limbi::tr("{w} × {h} mm",
                       {{"w", _mm_text(e.marime->first)}, {"h", _mm_text(e.marime->second)}});
    // A row with an unreadable piece count still gets its picture, since e.erori does not hold
    // that refusal; the red line takes the place of the count.
    if (!r.buc_scris.isEmpty())
        d += QStringLiteral("<br><span style='color:") + ROSU + QStringLiteral("'>") +
             _necitit(r).toHtmlEscaped() + QStringLiteral("</span>");
    else
        d += QStringLiteral("<br>") +
             (r.buc == 1 ? limbi::tr("1 piece")
                         : limbi::tr("{n} pieces", {{"n", static_cast<long long>(r.buc)}}));
    detalii->setText(d);
}

export_vector::Straturi DialogVariante::_straturi(const editor::Editor& ev) {
    // A drawing the export refuses is previewed as plain white.
    try {
        return export_vector::straturi(*ev.doc, ev.calc.get());
    } catch (const std::exception&) {
        return {};
    }
}

// Extracts the layers anew at each call and takes no part in the cache.
QImage DialogVariante::_poza(const editor::Editor& ev) {
    return _pictura(_straturi(ev));
}

QImage DialogVariante::_pictura(const export_vector::Straturi& straturi) {
    QImage img(PREVIZ, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(QStringLiteral("#ffffff")));
    if (straturi.empty()) return img;
    const QRectF r = export_vector::cutie(straturi);
    const double w = PREVIZ.width(), h = PREVIZ.height();
    // The smaller of the two scales fits the whole drawing with 14 pixels free on each side. For a
    // picture 400 wide and a drawing 186 wide, the width allows 372 / 186 = 2. The 1e-6 floor
    // keeps a drawing without width or height from dividing by zero.
    const double k =
        std::min((w - 28) / std::max(r.width(), 1e-6), (h - 28) / std::max(r.height(), 1e-6));
    const double ox = (w - r.width() * k) / 2, oy = (h - r.height() * k) / 2;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Y up in the drawing, down in the picture.
    p.setTransform(QTransform(k, 0, 0, -k, ox - r.left() * k, oy + r.bottom() * k));
    // The value is in drawing units and comes to 1.2 pixels after scaling by k: 0.6 when k is 2.
    export_vector::_deseneaza(p, straturi, 1.2 / k);
    return img;
}

} // namespace fereastra_variante
