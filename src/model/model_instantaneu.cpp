// The memoised snapshot of a document. Qt's texts and lists never change a
// buffer that another handle shares, so a shape that holds the very buffers
// its remembered state holds is unchanged. The document keeps the identities
// of those buffers per shape in one flat array, beside the states that keep
// them alive: telling an unchanged drawing then reads each shape's own record
// and that array, not the remembered states scattered on the heap.

#include "model/model.h"
#include "model/model_intern.h"

#include <QVarLengthArray>
#include <bit>

namespace model {

using namespace intern;

namespace {

using Cuvinte = std::vector<uintptr_t>;

// The buffer a handle points into; a null text and an empty one differ
// here, which only sends such a shape the long way.
uintptr_t id(const QString& s) {
    return reinterpret_cast<uintptr_t>(s.data_ptr().data());
}
template <class T> uintptr_t id(const QList<T>& l) {
    return reinterpret_cast<uintptr_t>(l.constData());
}
uintptr_t id(const TextOptional& s) {
    return s ? id(*s) : 0;
}

template <class R> uintptr_t semne(const R& f) {
    uintptr_t s = uintptr_t{f.inchisa} | uintptr_t{f.img_ogl} << 1 |
                  uintptr_t{f.umplere.has_value()} << 2 | uintptr_t{f.culoare.has_value()} << 3 |
                  uintptr_t{f.gen.has_value()} << 4 | uintptr_t{f.copie_de.has_value()} << 5 |
                  uintptr_t{f.grup.has_value()} << 6 | uintptr_t{f.imagine.has_value()} << 7 |
                  uintptr_t{f.grosime.has_value()} << 8 | uintptr_t{f.regula.has_value()} << 9;
    return s | uintptr_t{static_cast<uint32_t>(f.img_rot)} << 32;
}

// The fields most shapes leave as a new record has them, buffer and all: the
// new record's buffers never go, so such fields need no word of their own.
// A new record's optional texts are all absent, and absence is one mark.
template <class R> bool rare_ca_noua(const R& f) {
    const DateForma& n = forma_noua();
    return !f.umplere.has_value() && !f.culoare.has_value() && !f.gen.has_value() &&
           !f.copie_de.has_value() && !f.grup.has_value() && !f.imagine.has_value() &&
           identic(f.text, n.text) && identic(f.orient, n.orient) && identic(f.font, n.font) &&
           identic(f.fixe, n.fixe) && identic(f.inele, n.inele);
}

// Every field of a shape as identity words, in one fixed order; numbers go
// apart so that they are compared by value, as the shape's own check does.
// The rule object has no shared buffer: only whether it is there is told.
// A count is checked at once, as it bounds the words read after it; so is
// the layout, which leaves out the fields a new record's buffers tell and
// the key names a pooled key set tells.
template <class R, class S> bool parcurge(const R& f, S& s) {
    const bool rare = rare_ca_noua(f);
    const void* chei = f.campuri.chei_comune();
    if (!s.marime(qsizetype{rare} | qsizetype{chei != nullptr} << 1)) return false;
    s.cuv(semne(f));
    for (const QString* t : {&f.nume, &f.tip, &f.layer})
        s.cuv(id(*t));
    s.cuv(id(f.puncte));
    if (!rare) {
        for (const QString* t : {&f.text, &f.orient, &f.font})
            s.cuv(id(*t));
        s.cuv(id(f.fixe));
        s.cuv(id(f.inele));
        for (const TextOptional* t :
             {&f.umplere, &f.culoare, &f.gen, &f.copie_de, &f.grup, &f.imagine})
            s.cuv(id(*t));
    }
    s.nr(f.grosime ? *f.grosime : 0.0);
    s.nr(f.opacitate);
    // Keys too: removing one field and adding another keeps the count. The
    // pooled set is kept alive by the remembered state, so its address is
    // never another set's while the record stands.
    if (chei) s.cuv(reinterpret_cast<uintptr_t>(chei));
    if (!s.marime(f.campuri.size())) return false;
    if (chei)
        for (qsizetype i = 0; i < f.campuri.size(); ++i)
            s.cuv(id(f.campuri.valoare_la(i)));
    else
        for (const auto& [k, v] : f.campuri) {
            s.cuv(id(k));
            s.cuv(id(v));
        }
    if (!s.marime(f.cote.size())) return false;
    for (const auto& [k, c] : f.cote) {
        s.cuv(id(k));
        s.cuv(id(c.ref));
        s.cuv(uintptr_t{c.muchie.has_value()} | uintptr_t{c.d.has_value()} << 1);
        s.cuv(id(c.muchie));
        s.cuv(id(c.d));
    }
    return s.bun();
}

// Into a document's flat array, or onto the stack for one shape.
template <class C> struct ScrieIn {
    C& c;
    void cuv(uintptr_t w) { c.push_back(w); }
    void nr(double v) { cuv(std::bit_cast<uintptr_t>(v)); }
    bool marime(qsizetype n) {
        cuv(static_cast<uintptr_t>(n));
        return true;
    }
    bool bun() const { return true; }
};
using Scrie = ScrieIn<Cuvinte>;

// Only the length of a shape's words: the record is sized before it is written.
struct Numara {
    size_t n = 0;
    void cuv(uintptr_t) { ++n; }
    void nr(double) { ++n; }
    bool marime(qsizetype) {
        ++n;
        return true;
    }
    bool bun() const { return true; }
};

// Differences gathered without a branch per word: almost every shape agrees.
struct Compara {
    const uintptr_t* p;
    uintptr_t dif = 0;
    bool numere = true;
    void cuv(uintptr_t w) { dif |= *p++ ^ w; }
    void nr(double v) { numere &= std::bit_cast<double>(*p++) == v; }
    bool marime(qsizetype n) { return *p++ == static_cast<uintptr_t>(n); }
    bool bun() const { return dif == 0 && numere; }
};

} // namespace

bool intern::aceleasi_buffere(const InstantaneuForma& copie, const DateForma& b) {
    const VedereForma a(copie);
    // Any usual shape's words fit on the stack.
    QVarLengthArray<uintptr_t, 64> w;
    ScrieIn<QVarLengthArray<uintptr_t, 64>> s{w};
    parcurge(a, s);
    Compara c{w.constData()};
    if (!parcurge(b, c)) return false;
    return !a.regula || egal(*a.regula, *b.regula);
}

namespace {

// A shape's record: its length in words, the entry (none for a copy, which
// the snapshot leaves out), then the identities.
constexpr size_t ANTET = 2;

// The shape still holds what the record at `p` was written from; `tine` is
// the record's remembered fields. The rule object, a tree of its own, is
// compared by value, as the shape's own check does.
bool neschimbata(const Forma& f, const uintptr_t* p, const std::shared_ptr<const void>& tine) {
    const auto* e = reinterpret_cast<const DateIntrare*>(p[1]);
    if (!e) return setat(f.copie_de);
    if (f._intrare_salvata.get() != e) return false;
    Compara c{p + ANTET};
    if (!parcurge(f, c)) return false;
    return !f.regula ||
           egal(*f.regula, *VedereForma(*static_cast<const InstantaneuForma*>(tine.get())).regula);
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
    if (!parcurge(VedereForma(*stare_date_), c)) retine(e);
    tine = stare_date_;
    return e;
}

namespace {

// The check of one shape waits on memory: on its record and on its field
// table, two heap blocks apart. Asking for both some shapes ahead keeps
// several of them on the way at once.
constexpr qsizetype AVANS = 4;

// Inlined: called apart, a function of prefetches alone counts as having no
// effect, and the compiler drops the call.
[[gnu::always_inline]] inline void cere(const void* p, size_t octeti) {
    const char* c = static_cast<const char*>(p);
    for (size_t i = 0; i < octeti; i += 64)
        __builtin_prefetch(c + i);
}

[[gnu::always_inline]] inline void cere_inainte(const Forme& forme, qsizetype i) {
    if (i + 2 * AVANS < forme.size()) cere(forme[i + 2 * AVANS].get(), sizeof(Forma));
    if (i + AVANS < forme.size()) {
        const Forma& f = *forme[i + AVANS];
        if (!f.campuri.empty())
            cere(&f.campuri.valoare_la(0), static_cast<size_t>(f.campuri.size()) * sizeof(QString));
        if (!f.cote.empty())
            cere(&*f.cote.begin(), static_cast<size_t>(f.cote.size()) * sizeof(*f.cote.begin()));
    }
}

// The words of every shape's record: grown as it is written, the array of a
// large drawing would double past what it holds.
size_t cuvinte_toate(const Forme& forme) {
    size_t n = 0;
    for (const FormaPtr& f : forme) {
        n += ANTET;
        if (setat(f->copie_de)) continue;
        Numara c;
        parcurge(*f, c);
        n += c.n;
    }
    return n;
}

// Appends the record of a shape that the snapshot holds; gives its entry.
Intrare inregistreaza(Forma& f, Cuvinte& c, std::shared_ptr<const void>& tine) {
    const size_t inceput = c.size();
    c.insert(c.end(), {0, 0});
    Intrare e = f._memo_cu_amprenta(c, tine);
    c[inceput] = c.size() - inceput;
    c[inceput + 1] = reinterpret_cast<uintptr_t>(e.get());
    return e;
}

} // namespace

struct Document::Memo {
    QList<Intrare> lista;                            // the shape entries handed out last
    Cuvinte cuvinte;                                 // one record per shape, in list order
    std::vector<std::shared_ptr<const void>> tinute; // per shape: what keeps its buffers alive

    // Brings the records up to the shapes in place while every shape keeps
    // its place, its kind of record and the length of its record; false when
    // they must be built again. The records and the list stay in step either way.
    bool actualizeaza(const Forme& lista_forme) {
        if (tinute.size() != static_cast<size_t>(lista_forme.size())) return false;
        uintptr_t* p = cuvinte.data();
        qsizetype j = 0;
        std::optional<QList<Intrare>> noua;
        Cuvinte rand;
        bool la_loc = true;
        for (qsizetype i = 0; i < lista_forme.size(); ++i) {
            cere_inainte(lista_forme, i);
            Forma& f = *lista_forme[i];
            auto& tine = tinute[static_cast<size_t>(i)];
            if (!neschimbata(f, p, tine)) {
                if (!p[1] || setat(f.copie_de)) {
                    la_loc = false;
                    break;
                }
                rand.clear();
                std::shared_ptr<const void> t;
                Intrare e = inregistreaza(f, rand, t);
                if (rand.size() != p[0]) {
                    la_loc = false;
                    break;
                }
                if (!noua) {
                    noua = lista;
                    noua->detach();
                }
                std::copy(rand.begin(), rand.end(), p);
                tine = std::move(t);
                (*noua)[j] = std::move(e);
            }
            if (p[1]) ++j;
            p += p[0];
        }
        if (noua) lista = std::move(*noua);
        return la_loc;
    }

    // The records of all shapes; those that still match `vechi` at their
    // place are taken from it, the others go through the shape's own
    // memoised writer. `vechi` lends its states and is spent.
    static std::shared_ptr<Memo> din(const Forme& forme, Memo* vechi) {
        auto nou = std::make_shared<Memo>();
        const size_t n = static_cast<size_t>(forme.size());
        nou->lista.reserve(forme.size());
        nou->tinute.reserve(n);
        nou->cuvinte.reserve(cuvinte_toate(forme));
        const uintptr_t* p = vechi ? vechi->cuvinte.data() : nullptr;
        const size_t n_vechi = vechi ? vechi->tinute.size() : 0;
        qsizetype j = 0;
        for (size_t i = 0; i < n; ++i) {
            Forma& f = *forme[static_cast<qsizetype>(i)];
            const bool are_vechi = i < n_vechi;
            if (are_vechi && neschimbata(f, p, vechi->tinute[i])) {
                nou->cuvinte.insert(nou->cuvinte.end(), p, p + p[0]);
                nou->tinute.push_back(std::move(vechi->tinute[i]));
                if (p[1]) nou->lista.append(vechi->lista[j]);
            } else if (setat(f.copie_de)) {
                nou->cuvinte.insert(nou->cuvinte.end(), {ANTET, 0});
                nou->tinute.emplace_back();
            } else {
                nou->tinute.emplace_back();
                nou->lista.append(inregistreaza(f, nou->cuvinte, nou->tinute.back()));
            }
            if (are_vechi) {
                if (p[1]) ++j;
                p += p[0];
            }
        }
        return nou;
    }
};

DateDocument Document::to_dict_memo(const std::optional<QList<Intrare>>& forme_date) {
    if (forme_date) return scrie(*forme_date);
    try {
        if (!memo_ || !memo_->actualizeaza(forme)) memo_ = Memo::din(forme, memo_.get());
    } catch (...) {
        // Records half brought up or half lent out must not be trusted later.
        memo_.reset();
        throw;
    }
    return scrie(memo_->lista);
}

} // namespace model
