#include "texte/texte.h"

#include "baza/texte.h"
#include "text_curbe/text_curbe.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QRectF>
#include <algorithm>
#include <list>
#include <mutex>
#include <utility>

namespace texte {

namespace {

using Cheie = std::pair<QString, QString>;

geometrie::CutieText estimare(const QString& text) {
    return {0.0, 0.0, 0.6 * static_cast<double>(std::max<qsizetype>(1, lungime(text))), 1.0};
}

// Least-recently-used memory of measured boxes; the list holds the most
// recent pair first.
struct Masurate {
    std::mutex mutex;
    std::list<std::pair<Cheie, geometrie::CutieText>> ordine;
    QHash<Cheie, std::list<std::pair<Cheie, geometrie::CutieText>>::iterator> index;
};

Masurate& MASURATE() {
    static Masurate m;
    return m;
}

geometrie::CutieText masoara(const QString& text, const QString& font) {
    using text_curbe::PIXELI;
    const QFontMetricsF fm(text_curbe::font_qt(font));
    const QRectF r = fm.tightBoundingRect(text.isEmpty() ? QStringLiteral(" ") : text);
    // Qt gives runs of spaces a width but no height: no ink either way.
    if (r.width() <= 0 || r.height() <= 0) return estimare(text);
    return {r.left() / PIXELI, -r.bottom() / PIXELI, r.right() / PIXELI, -r.top() / PIXELI};
}

} // namespace

geometrie::CutieText cutie_locala(const QString& text, const QString& font) {
    // Fonts need the GUI application; without one there is nothing to measure.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return estimare(text);
    Masurate& m = MASURATE();
    const Cheie cheie{text, font};
    {
        std::lock_guard<std::mutex> l(m.mutex);
        const auto it = m.index.constFind(cheie);
        if (it != m.index.cend()) {
            m.ordine.splice(m.ordine.begin(), m.ordine, *it);
            return (*it)->second;
        }
    }
    const geometrie::CutieText c = masoara(text, font);
    std::lock_guard<std::mutex> l(m.mutex);
    // Another thread may have measured the same pair meanwhile.
    if (m.index.contains(cheie)) return c;
    m.ordine.emplace_front(cheie, c);
    m.index.insert(cheie, m.ordine.begin());
    if (m.ordine.size() > MASURATE_MAX) {
        m.index.remove(m.ordine.back().first);
        m.ordine.pop_back();
    }
    return c;
}

void instaleaza() {
    geometrie::MASURA_TEXT = cutie_locala;
}

geometrie::CutieText _cutie(const model::Forma& f, const ValoriEvaluate& v) {
    auto c = geometrie::MASURA_TEXT ? geometrie::MASURA_TEXT(f.text, f.font) : estimare(f.text);
    const double k = geometrie::lat_text(v);
    c[0] *= k;
    c[2] *= k;
    return c;
}

std::size_t marime_masurate() {
    Masurate& m = MASURATE();
    std::lock_guard<std::mutex> l(m.mutex);
    return m.ordine.size();
}

} // namespace texte
