// Visible and selectable shapes, and the view fitted to shapes.

#include "calcul/calcul_paralel.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <algorithm>
#include <cmath>

namespace plansa {

namespace {

QList<model::FormaPtr> pe_layere(const model::Document& doc, const calcul::Calcul& calc,
                                 bool doar_deblocate) {
    QSet<QString> layere;
    for (const model::Layer& l : doc.layere)
        if (l.vizibil && !(doar_deblocate && l.blocat)) layere.insert(l.nume);
    const bool toate = calc.peste_limita.isEmpty();
    QList<model::FormaPtr> r;
    r.reserve(doc.forme.size());
    for (const model::FormaPtr& f : doc.forme)
        if (layere.contains(f->layer) && (toate || !calc.peste_limita.contains(f->nume)))
            r.append(f);
    return r;
}

std::optional<double> numar(const model::Json& o, const char* cheie) {
    const auto it = o.find(cheie);
    if (it == o.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

bool finita(const calcul::Cutie& c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

QStringList apucabile(const calcul::Calcul& calc, const QStringList& nume) {
    if (calc.peste_limita.isEmpty()) return nume;
    QStringList r;
    for (const QString& n : nume)
        if (!calc.peste_limita.contains(n)) r.append(n);
    return r;
}

std::optional<calcul::Cutie> cutie_apucabila(const calcul::Calcul& calc, const QStringList& nume) {
    for (const QString& n : nume)
        if (calc.peste_limita.contains(n)) return std::nullopt;
    return intern::cutie_comuna(calc.cutii, nume);
}

QList<model::FormaPtr> Plansa::_forme_vizibile() const {
    return pe_layere(*ed->doc, *ed->calc, false);
}

QList<model::FormaPtr> Plansa::forme_alegibile() const {
    return pe_layere(*ed->doc, *ed->calc, true);
}

void Plansa::tot() {
    const calcul::Calcul& calc = *ed->calc;
    const QList<model::FormaPtr> vizibile = _forme_vizibile();
    const auto n = static_cast<size_t>(vizibile.size());
    // By position: the shape's box, and the box of its last copy when it is
    // an array (the first and the last copy reach its outer edges).
    std::vector<std::optional<calcul::Cutie>> ale_formelor(n), ale_copiilor(n);
    static const QString PX = QStringLiteral("px"), PY = QStringLiteral("py");
    const auto cutii = [&](size_t i) {
        const QString& nume = vizibile[static_cast<qsizetype>(i)]->nume;
        const auto it = calc.cutii.constFind(nume);
        if (it == calc.cutii.cend()) return;
        const calcul::Cutie c = *it;
        ale_formelor[i] = c;
        const calcul::ValoriPtr v = calc.val.value(nume);
        if (!v) return;
        const auto [nx, ny] = geometrie::numar_instante(*v);
        if (nx == 1 && ny == 1) return; // its own box again frames nothing more
        const double dx = (nx - 1) * v->value(PX, 0.0);
        const double dy = (ny - 1) * v->value(PY, 0.0);
        ale_copiilor[i] = calcul::Cutie{c[0] + dx, c[1] + dy, c[2] + dx, c[3] + dy};
    };
    // A whole drawing just opened is framed on the pass's threads: each
    // lookup there is a wait on memory.
    constexpr size_t FELIE = 256;
    const qsizetype prag = calcul::prag_paralel();
    if (prag <= 0 || static_cast<qsizetype>(n) < prag) {
        for (size_t i = 0; i < n; ++i)
            cutii(i);
    } else {
        calcul::pe_felii(n, FELIE, cutii);
    }
    std::vector<calcul::Cutie> cut;
    cut.reserve(n);
    for (const auto* l : {&ale_formelor, &ale_copiilor})
        for (const std::optional<calcul::Cutie>& c : *l)
            if (c) cut.push_back(*c);
    for (const model::ImagineFundal& img : ed->doc->imagini) {
        const model::Json& m = img.membri;
        const auto viz = m.find("vizibila");
        if (viz != m.end() && !model::adevarat(*viz)) continue;
        // A damaged record without a place or a width has nothing to frame.
        const auto x = numar(m, "x"), y = numar(m, "y"), w = numar(m, "w");
        if (!x || !y || !w) continue;
        const double raport = numar(m, "raport").value_or(1.0);
        cut.push_back({*x, *y, *x + *w, *y + *w * raport});
    }
    _incadreaza(cut);
}

void Plansa::arata_forme(const QStringList& nume) {
    const calcul::Calcul& calc = *ed->calc;
    std::vector<calcul::Cutie> cut;
    for (const QString& n : apucabile(calc, nume))
        if (calc.cutii.contains(n)) cut.push_back(calc.cutii.value(n));
    if (cut.empty()) return;
    const Punct2 stsus = la_lume(QPointF(0, 0));
    const Punct2 drjos = la_lume(QPointF(width(), height()));
    const bool inauntru = std::all_of(cut.begin(), cut.end(), [&](const calcul::Cutie& c) {
        return c[0] >= stsus.x && c[2] <= drjos.x && c[1] >= drjos.y && c[3] <= stsus.y;
    });
    if (inauntru) return;
    _incadreaza(cut);
}

void Plansa::_incadreaza(const std::vector<calcul::Cutie>& cut) {
    // A box that is not finite would take the view with it.
    double st = 0, jos = 0, dr = 1000, sus = 700;
    bool are = false;
    for (const calcul::Cutie& c : cut) {
        if (!finita(c)) continue;
        if (!are) {
            st = c[0];
            jos = c[1];
            dr = c[2];
            sus = c[3];
            are = true;
            continue;
        }
        st = std::min(st, c[0]);
        jos = std::min(jos, c[1]);
        dr = std::max(dr, c[2]);
        sus = std::max(sus, c[3]);
    }
    const double w = std::max(dr - st, 1.0), h = std::max(sus - jos, 1.0);
    const double lat = width(), inalt = height();
    z = std::clamp(std::min((lat - 80) / w, (inalt - 80) / h), 0.0001, 200.0);
    // Halved before the sum: two edges near the largest number would
    // overflow into a view that maps nothing.
    tx = lat / 2 - (st / 2 + dr / 2) * z;
    ty = inalt / 2 + (jos / 2 + sus / 2) * z;
    update();
}

} // namespace plansa
