// The memoised snapshot of a document. Qt's texts and lists never change a
// buffer that another handle shares, so a shape that holds the very buffers
// its remembered state holds is unchanged. The document keeps the identities
// of those buffers per shape in one flat array, beside the states that keep
// them alive: telling an unchanged drawing then reads each shape's own record
// and that array, not the remembered states scattered on the heap.

#include "model/model.h"
#include "model/model_intern.h"

#include <bit>

namespace model {

using namespace intern;

namespace {

using Cuvinte = std::vector<uintptr_t>;

uintptr_t id(const QString& s) {
    return reinterpret_cast<uintptr_t>(s.constData());
}
template <class T> uintptr_t id(const QList<T>& l) {
    return reinterpret_cast<uintptr_t>(l.constData());
}
uintptr_t id(const std::optional<QString>& s) {
    return s ? id(*s) : 0;
}
uintptr_t marime(qsizetype n) {
    return static_cast<uintptr_t>(n);
}

uintptr_t semne(const DateForma& f) {
    uintptr_t s = uintptr_t{f.inchisa} | uintptr_t{f.img_ogl} << 1 |
                  uintptr_t{f.umplere.has_value()} << 2 | uintptr_t{f.culoare.has_value()} << 3 |
                  uintptr_t{f.gen.has_value()} << 4 | uintptr_t{f.copie_de.has_value()} << 5 |
                  uintptr_t{f.grup.has_value()} << 6 | uintptr_t{f.imagine.has_value()} << 7 |
                  uintptr_t{f.grosime.has_value()} << 8 | uintptr_t{f.regula.has_value()} << 9;
    return s | uintptr_t{static_cast<uint32_t>(f.img_rot)} << 32;
}

// Every field of a shape as identity words, in one fixed order; numbers go
// apart so that they are compared by value, as the shape's own check does.
// The rule object has no shared buffer: only whether it is there is told.
template <class S> bool parcurge(const DateForma& f, S& s) {
    if (!(s.cuv(semne(f)) && s.cuv(id(f.nume)) && s.cuv(id(f.tip)) && s.cuv(id(f.layer)) &&
          s.cuv(id(f.puncte)) && s.cuv(id(f.text)) && s.cuv(id(f.fixe)) && s.cuv(id(f.inele)) &&
          s.cuv(id(f.orient)) && s.cuv(id(f.font)) && s.cuv(id(f.umplere)) &&
          s.cuv(id(f.culoare)) && s.cuv(id(f.gen)) && s.cuv(id(f.copie_de)) && s.cuv(id(f.grup)) &&
          s.cuv(id(f.imagine)) && s.nr(f.grosime ? *f.grosime : 0.0) && s.nr(f.opacitate) &&
          s.cuv(marime(f.campuri.size()))))
        return false;
    // Keys too: removing one field and adding another keeps the count.
    for (const auto& [k, v] : f.campuri)
        if (!s.cuv(id(k)) || !s.cuv(id(v))) return false;
    if (!s.cuv(marime(f.cote.size()))) return false;
    for (const auto& [k, c] : f.cote)
        if (!s.cuv(id(k)) || !s.cuv(id(c.ref)) ||
            !s.cuv(uintptr_t{c.muchie.has_value()} | uintptr_t{c.d.has_value()} << 1) ||
            !s.cuv(id(c.muchie)) || !s.cuv(id(c.d)))
            return false;
    return true;
}

struct Scrie {
    Cuvinte& c;
    bool cuv(uintptr_t w) {
        c.push_back(w);
        return true;
    }
    bool nr(double v) { return cuv(std::bit_cast<uintptr_t>(v)); }
};

struct Compara {
    const uintptr_t* p;
    bool cuv(uintptr_t w) { return *p++ == w; }
    bool nr(double v) { return std::bit_cast<double>(*p++) == v; }
};

// A shape's record: its length in words, the entry (none for a copy, which
// the snapshot leaves out), then the identities.
constexpr size_t ANTET = 2;

// The shape still holds what the record at `p` was written from; `tine` is
// the record's remembered state. The rule object, a tree of its own, is
// compared by value, as the shape's own check does.
bool neschimbata(const Forma& f, const uintptr_t* p, const std::shared_ptr<const void>& tine) {
    const auto* e = reinterpret_cast<const Json*>(p[1]);
    if (!e) return setat(f.copie_de);
    if (f._intrare_salvata.get() != e) return false;
    Compara c{p + ANTET};
    if (!parcurge(f, c)) return false;
    return !f.regula || egal(*f.regula, *static_cast<const Forma::Stare*>(tine.get())->date.regula);
}

} // namespace

Intrare Forma::_memo_cu_amprenta(std::vector<uintptr_t>& amprenta,
                                 std::shared_ptr<const void>& tine) {
    Intrare e = to_dict_memo();
    const size_t inceput = amprenta.size();
    Scrie s{amprenta};
    parcurge(*this, s);
    // A state checked equal text by text holds other buffers: remembered
    // anew, the next check of this shape compares identities only.
    Compara c{amprenta.data() + inceput};
    if (!parcurge(stare_->date, c)) retine(e);
    tine = stare_;
    return e;
}

struct Document::Memo {
    QList<Intrare> lista;                            // the shape entries handed out last
    Cuvinte cuvinte;                                 // one record per shape, in list order
    std::vector<std::shared_ptr<const void>> tinute; // per shape: what keeps its buffers alive

    bool la_fel(const Forme& forme) const {
        if (tinute.size() != static_cast<size_t>(forme.size())) return false;
        const uintptr_t* p = cuvinte.data();
        for (qsizetype i = 0; i < forme.size(); ++i) {
            if (!neschimbata(*forme[i], p, tinute[static_cast<size_t>(i)])) return false;
            p += p[0];
        }
        return true;
    }
};

DateDocument Document::to_dict_memo(const std::optional<QList<Intrare>>& forme_date) {
    if (forme_date) return scrie(*forme_date);
    if (memo_ && memo_->la_fel(forme)) return scrie(memo_->lista);

    // Shapes that still match the previous records keep them; the others
    // go through their own memoised writer.
    auto nou = std::make_shared<Memo>();
    Memo* vechi = memo_.get();
    const size_t n = static_cast<size_t>(forme.size());
    nou->lista.reserve(forme.size());
    nou->tinute.reserve(n);
    nou->cuvinte.reserve(vechi ? vechi->cuvinte.size() : n * 32);
    const uintptr_t* p = vechi ? vechi->cuvinte.data() : nullptr;
    const size_t n_vechi = vechi ? vechi->tinute.size() : 0;
    qsizetype j = 0;
    // The old records lend their states as they go: half lent, they must not stay.
    try {
        for (size_t i = 0; i < n; ++i) {
            const FormaPtr& f = forme[static_cast<qsizetype>(i)];
            const bool are_vechi = i < n_vechi;
            if (are_vechi && neschimbata(*f, p, vechi->tinute[i])) {
                nou->cuvinte.insert(nou->cuvinte.end(), p, p + p[0]);
                nou->tinute.push_back(std::move(vechi->tinute[i]));
                if (p[1]) nou->lista.append(vechi->lista[j]);
            } else if (setat(f->copie_de)) {
                nou->cuvinte.insert(nou->cuvinte.end(), {ANTET, 0});
                nou->tinute.emplace_back();
            } else {
                const size_t inceput = nou->cuvinte.size();
                nou->cuvinte.insert(nou->cuvinte.end(), {0, 0});
                std::shared_ptr<const void> tine;
                Intrare e = f->_memo_cu_amprenta(nou->cuvinte, tine);
                nou->cuvinte[inceput] = nou->cuvinte.size() - inceput;
                nou->cuvinte[inceput + 1] = reinterpret_cast<uintptr_t>(e.get());
                nou->tinute.push_back(std::move(tine));
                nou->lista.append(std::move(e));
            }
            if (are_vechi) {
                if (p[1]) ++j;
                p += p[0];
            }
        }
    } catch (...) {
        memo_.reset();
        throw;
    }
    memo_ = std::move(nou);
    return scrie(memo_->lista);
}

} // namespace model
