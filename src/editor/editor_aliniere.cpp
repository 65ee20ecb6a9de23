// Align and distribute: blocks (one shape, or the selected members of one
// group) moved by the parametric move, every box taken before the first move.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace editor {

using model::FormaPtr;
using namespace intern;

// Moves the selected shapes so that their edges or centres line up, or so that they stand evenly
// along one axis. Both public operations turn the selection into blocks through _blocuri, which
// takes each block's box from the calculated boxes by way of _cutie_forme. They then work out one
// offset per block from those boxes and hand it to _muta. The state is captured before the first
// move and passed to memoreaza only after the moved names have been recalculated, and names that
// _muta gives back are reported in a message at the end.
std::optional<calcul::Cutie> Editor::_cutie_forme(const QList<FormaPtr>& forme) const {
    std::optional<calcul::Cutie> r;
    for (const FormaPtr& f : forme) {
        const auto it = calc->cutii.constFind(f->nume);
        // A shape without a calculated box adds nothing to the union, so the result stays empty
        // only when no shape in the list has one.
        if (it == calc->cutii.cend()) continue;
        const calcul::Cutie& c = *it;
        if (!r)
            r = c;
        else
            *r = {std::min((*r)[0], c[0]), std::min((*r)[1], c[1]), std::max((*r)[2], c[2]),
                  std::max((*r)[3], c[3])};
    }
    return r;
}

// Groups the shapes by key, the group if there is one and otherwise the shape's own name, so that
// a group moves as one rigid block. Blocks come out in the order of their last selected member.
// With A in group g, then B, then C in g, the keys are g, B, g and the last positions are g=2,
// B=1, so the order is B, g.
std::vector<Editor::Bloc> Editor::_blocuri(const QList<FormaPtr>& forme) const {
    QStringList chei;
    chei.reserve(forme.size());
    for (const FormaPtr& f : forme)
        chei.append(are(f->grup) ? *f->grup : f->nume);
    // A selection wholly inside one group aligns member by member.
    if (set_din(chei).size() < 2)
        for (qsizetype i = 0; i < forme.size(); ++i)
            chei[i] = forme[i]->nume;
    struct Membri {
        QList<FormaPtr> forme;
        qsizetype ultima = 0;
    };
    DictOrdonat<QString, Membri> dupa_cheie;
    for (qsizetype i = 0; i < forme.size(); ++i) {
        Membri& m = dupa_cheie[chei[i]];
        m.forme.append(forme[i]);
        m.ultima = i;
    }
    // These pointers refer to entries inside dupa_cheie, so nothing may be added to it from here
    // on.
    std::vector<const Membri*> ordine;
    for (const auto& [cheie, m] : dupa_cheie)
        ordine.push_back(&m);
    std::sort(ordine.begin(), ordine.end(),
              [](const Membri* a, const Membri* b) { return a->ultima < b->ultima; });
    std::vector<Bloc> r;
    r.reserve(ordine.size());
    for (const Membri* m : ordine) {
        Bloc b;
        for (const FormaPtr& f : m->forme)
            b.nume.append(f->nume);
        b.cutie = _cutie_forme(m->forme);
        r.push_back(std::move(b));
    }
    return r;
}

namespace {

// An offset that is not a number would be written as "0".
double finit(double d) {
    return std::isfinite(d) ? d : 0.0;
}

} // namespace

// Aligns blocks to a reference box chosen by fata: the first block, the whole selection, the
// origin, or for any other value the last block. Box values 0 and 1 are the low x and y, 2 and 3
// the high ones.
void Editor::aliniaza(const QString& mod, const QString& fata) {
    const QList<FormaPtr> forme = forme_selectate();
    const bool origine = fata == u"origine";
    const QString prea_putine =
        limbi::tr("Aligning needs at least two shapes (they align to the last one selected).");
    if (forme.size() < (origine ? 1 : 2)) {
        Q_EMIT mesaj(prea_putine);
        return;
    }
    const std::vector<Bloc> blocuri = _blocuri(forme);
    if (blocuri.size() < 2 && !origine) {
        Q_EMIT mesaj(prea_putine);
        return;
    }
    std::optional<calcul::Cutie> T;
    // The range de_la to pana_la leaves out the block that serves as reference, so it keeps its
    // place while the others come to it.
    size_t de_la = 0, pana_la = blocuri.size();
    if (fata == u"prima") {
        T = blocuri.front().cutie;
        de_la = 1;
    } else if (fata == u"selectie") {
        T = _cutie_forme(forme);
    } else if (origine) {
        // A box of zero size makes the low edge, centre and high edge the same line, so every mode
        // aligns to 0 on its axis. This is also why a single shape is enough here.
        T = calcul::Cutie{0, 0, 0, 0};
    } else {
        T = blocuri.back().cutie;
        pana_la = blocuri.size() - 1;
    }
    // A reference without a box gives no line to align to.
    if (!T) {
        Q_EMIT mesaj(prea_putine);
        return;
    }

    auto semnal = un_schimbat();
    // Has to be taken before the loop, since _muta changes the shapes this state must still show
    // as they were.
    Stare s = stare();
    QStringList blocate;
    QSet<QString> mutate;
    for (size_t i = de_la; i < pana_la; ++i) {
        const Bloc& b = blocuri[i];
        // A block without a box, or a mod that matches none of the cases, keeps both offsets at
        // zero. For cx, a reference spanning 0 to 10 and a block spanning 20 to 26 give dx = 5 -
        // 23 = -18.
        double dx = 0, dy = 0;
        if (b.cutie) {
            const calcul::Cutie& B = *b.cutie;
            if (mod == u"st")
                dx = (*T)[0] - B[0];
            else if (mod == u"dr")
                dx = (*T)[2] - B[2];
            else if (mod == u"cx")
                dx = ((*T)[0] + (*T)[2]) / 2 - (B[0] + B[2]) / 2;
            else if (mod == u"jos")
                dy = (*T)[1] - B[1];
            else if (mod == u"sus")
                dy = (*T)[3] - B[3];
            else if (mod == u"cy")
                dy = ((*T)[1] + (*T)[3]) / 2 - (B[1] + B[3]) / 2;
        }
        // Every box was taken before the first move and a move reads no pass:
        // one pass after the last block stands for one after each.
        blocate.append(_muta(originale(b.nume), finit(dx), finit(dy)));
        mutate += set_din(b.nume);
    }
    _recalculeaza_doar(mutate);
    memoreaza(std::move(s));
    if (!blocate.isEmpty())
        Q_EMIT mesaj(limbi::tr("Not moved (formulas): ") + blocate.join(QStringLiteral(", ")));
}

// Spreads blocks along one axis. The modes sh and sv make the gaps between neighbours equal, or
// equal to spatiu when given; the others space out the low edges, centres or high edges evenly.
void Editor::distribuie(const QString& mod, std::optional<double> spatiu) {
    static const QStringList PE_X{QStringLiteral("st"), QStringLiteral("cx"), QStringLiteral("dr"),
                                  QStringLiteral("sh")};
    static const QStringList PE_Y{QStringLiteral("jos"), QStringLiteral("cy"),
                                  QStringLiteral("sus"), QStringLiteral("sv")};
    if (!PE_X.contains(mod) && !PE_Y.contains(mod)) return;
    if (spatiu && !std::isfinite(*spatiu)) {
        Q_EMIT mesaj(limbi::tr("The values must be finite numbers."));
        return;
    }
    const QList<FormaPtr> forme = forme_selectate();
    const qsizetype necesare = spatiu ? 2 : 3;
    const QString prea_putine =
        limbi::tr("Distributing needs at least three shapes (two, with a given spacing).");
    if (forme.size() < necesare) {
        Q_EMIT mesaj(prea_putine);
        return;
    }
    // Index k is the low edge on the chosen axis and k + 2 the high edge, which lets the same
    // arithmetic serve x and y.
    const size_t k = PE_X.contains(mod) ? 0 : 1;
    // A block without a box has no place on the axis.
    std::vector<Bloc> blocuri;
    for (Bloc& b : _blocuri(forme))
        if (b.cutie) blocuri.push_back(std::move(b));
    // Counted again because blocks, not shapes, are distributed: three shapes may form only two
    // blocks. It also keeps n at 2 or more, so the divisions by n - 1 below are never by zero.
    if (static_cast<qsizetype>(blocuri.size()) < necesare) {
        Q_EMIT mesaj(prea_putine);
        return;
    }
    // Ordered by centre, not by selection; blocks with equal centres keep their selection order.
    std::stable_sort(blocuri.begin(), blocuri.end(), [k](const Bloc& a, const Bloc& b) {
        return ((*a.cutie)[k] + (*a.cutie)[k + 2]) / 2 < ((*b.cutie)[k] + (*b.cutie)[k + 2]) / 2;
    });

    const size_t n = blocuri.size();
    auto c = [&](size_t i) -> const calcul::Cutie& { return *blocuri[i].cutie; };
    std::vector<double> d(n, 0.0);
    if (mod == u"sh" || mod == u"sv") {
        std::vector<double> marimi(n);
        double suma = 0;
        for (size_t i = 0; i < n; ++i) {
            marimi[i] = c(i)[k + 2] - c(i)[k];
            suma += marimi[i];
        }
        // Spans of 0 to 10, 12 to 16 and 30 to 40 have sizes summing to 24, so the gap is (40 - 0
        // - 24) / 2 = 8 and the offsets are 0, 6, 0. The gap turns negative when the sizes exceed
        // the span, giving equal overlaps. With a given spacing the first block stays and the last
        // one may move.
        const double gol =
            spatiu ? *spatiu : (c(n - 1)[k + 2] - c(0)[k] - suma) / static_cast<double>(n - 1);
        double tinta = c(0)[k];
        for (size_t i = 0; i < n; ++i) {
            d[i] = tinta - c(i)[k];
            tinta += marimi[i] + gol;
        }
    } else {
        auto r = [&](const calcul::Cutie& b) {
            if (mod == u"cx" || mod == u"cy") return (b[k] + b[k + 2]) / 2;
            return mod == u"st" || mod == u"jos" ? b[k] : b[k + 2];
        };
        // The first and last blocks set the ends of the range. Centres at 0, 3 and 10 put the
        // middle target at 0 + 10 * 1 / 2 = 5, an offset of 2.
        const double a = r(c(0)), b = r(c(n - 1));
        for (size_t i = 0; i < n; ++i)
            d[i] = a + (b - a) * static_cast<double>(i) / static_cast<double>(n - 1) - r(c(i));
    }

    auto semnal = un_schimbat();
    Stare s = stare();
    QStringList blocate;
    QSet<QString> mutate;
    for (size_t i = 0; i < n; ++i) {
        // Rounding can leave a tiny offset on a block already in place, so it is not moved. The
        // negated comparison also catches NaN, and the second test catches infinity.
        if (!(std::abs(d[i]) > 1e-12) || !std::isfinite(d[i])) continue;
        blocate.append(_muta(originale(blocuri[i].nume), k == 0 ? d[i] : 0.0, k == 1 ? d[i] : 0.0));
        mutate += set_din(blocuri[i].nume);
    }
    _recalculeaza_doar(mutate);
    memoreaza(std::move(s));
    if (!blocate.isEmpty())
        Q_EMIT mesaj(limbi::tr("Not moved (formulas): ") + blocate.join(QStringLiteral(", ")));
}

} // namespace editor
