#include "baza/dict.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// Key sets held by tables kept long, by a print of their names. Weak: a key
// set no table holds any more is gone, and its entry swept out later.
struct Bazin {
    std::mutex lacat;
    std::unordered_multimap<size_t, std::weak_ptr<const SetChei>> chei;
    // Past this many entries the dead ones are swept out.
    size_t prag = 64;
};

Bazin& bazinul() {
    static Bazin b;
    return b;
}

// Equal names; most often the very texts of a kind's field list.
bool aceleasi(const QList<QString>& a, const QList<QString>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString& x = a.at(i);
        const QString& y = b.at(i);
        if ((x.constData() != y.constData() || x.size() != y.size()) && x != y) return false;
    }
    return true;
}

// The names' count, lengths and end letters: cheap, and key sets that share
// it are told apart by their names.
size_t amprenta(const QList<QString>& nume) {
    size_t h = static_cast<size_t>(nume.size());
    for (const QString& s : nume) {
        size_t x = static_cast<size_t>(s.size());
        if (!s.isEmpty())
            x ^= (size_t{s.front().unicode()} << 16) ^ (size_t{s.back().unicode()} << 32);
        h = h * 1000003u ^ x;
    }
    return h;
}

// The pooled key set of these names, this one when it is the first.
SetCheiPtr din_bazin(SetCheiPtr c) {
    Bazin& bazin = bazinul();
    const size_t h = amprenta(c->nume);
    std::lock_guard l(bazin.lacat);
    const auto [a, b] = bazin.chei.equal_range(h);
    for (auto it = a; it != b; ++it)
        if (SetCheiPtr x = it->second.lock(); x && aceleasi(x->nume, c->nume)) return x;
    // The first of its keys: it becomes the one the others take.
    std::shared_ptr<SetChei> nou;
    if (c.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        nou = std::const_pointer_cast<SetChei>(std::move(c));
    } else {
        nou = std::make_shared<SetChei>(*c);
    }
    nou->nume.squeeze();
    if (!nou->index.isEmpty()) nou->index.squeeze();
    nou->comun = true;
    bazin.chei.emplace(h, nou);
    if (bazin.chei.size() >= bazin.prag) {
        std::erase_if(bazin.chei, [](const auto& e) { return e.second.expired(); });
        bazin.prag = std::max<size_t>(64, 2 * bazin.chei.size());
    }
    return nou;
}

// The key sets this thread took last: a pass or a reader meets a few kinds
// over and over, and finds them here without the lock.
struct Recente {
    std::array<SetCheiPtr, 8> s;
    size_t urmator = 0;
    void pune(const SetCheiPtr& c) { s[urmator++ % s.size()] = c; }
};
thread_local Recente recente;

// The same text, told first by its buffer: names of one pooled set are
// most often the very texts.
bool acelasi(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// The first `n` names of both sets are the same.
bool acelasi_inceput(const SetChei& a, const SetChei& b, qsizetype n) {
    if (a.nume.constData() == b.nume.constData()) return true;
    for (qsizetype i = 0; i < n; ++i)
        if (!acelasi(a.nume.at(i), b.nume.at(i))) return false;
    return true;
}

} // namespace

SetChei& set_chei::proprii(SetCheiPtr& c) {
    if (c && c.use_count() == 1 && !c->comun) {
        // Whoever let go of it last is done reading it.
        std::atomic_thread_fence(std::memory_order_acquire);
        return const_cast<SetChei&>(*c);
    }
    auto n = c ? std::make_shared<SetChei>(*c) : std::make_shared<SetChei>();
    n->comun = false;
    SetChei& r = *n;
    c = std::move(n);
    return r;
}

namespace {
// The names from `de` on put in the index, once the set is past the
// threshold: all of them the first time.
void indexeaza(SetChei& s, qsizetype de) {
    const qsizetype n = s.nume.size();
    if (n <= SetChei::PRAG_INDEX) return;
    if (s.index.isEmpty()) {
        de = 0;
        s.index.reserve(n);
    }
    for (qsizetype i = de; i < n; ++i)
        s.index.insert(s.nume.at(i), i);
}
} // namespace

qsizetype set_chei::adauga(SetCheiPtr& c, const QString& k) {
    SetChei& s = proprii(c);
    s.nume.append(k);
    indexeaza(s, s.nume.size() - 1);
    return s.nume.size() - 1;
}

void set_chei::scoate(SetCheiPtr& c, qsizetype i) {
    SetChei& s = proprii(c);
    const QString k = s.nume.at(i);
    s.nume.removeAt(i);
    if (s.index.isEmpty()) return;
    if (s.nume.size() <= SetChei::PRAG_INDEX) {
        s.index = {};
        return;
    }
    s.index.remove(k);
    for (qsizetype j = i; j < s.nume.size(); ++j)
        s.index[s.nume.at(j)] = j;
}

void set_chei::rezerva(SetCheiPtr& c, qsizetype n) {
    const qsizetype tine = c ? c->nume.size() : 0;
    if (n <= tine || (c && (c.use_count() != 1 || c->comun))) return;
    SetChei& s = proprii(c);
    s.nume.reserve(n);
    if (n > SetChei::PRAG_INDEX) s.index.reserve(n);
}

void set_chei::comun(SetCheiPtr& c) {
    if (!c || c->comun) return;
    // The key sets this thread took last: a pass or a reader meets a few
    // kinds over and over, and finds them here without the lock.
    for (const SetCheiPtr& r : recente.s) {
        if (r && aceleasi(r->nume, c->nume)) {
            c = r;
            return;
        }
    }
    c = din_bazin(std::move(c));
    recente.pune(c);
}

SetChei& set_chei::primele(SetCheiPtr& c, qsizetype n) {
    if (c && c.use_count() == 1 && !c->comun && c->nume.size() == n) {
        std::atomic_thread_fence(std::memory_order_acquire);
        return const_cast<SetChei&>(*c);
    }
    auto s = std::make_shared<SetChei>();
    if (c) {
        s->nume = c->nume.first(n);
        indexeaza(*s, 0);
    }
    SetChei& r = *s;
    c = std::move(s);
    return r;
}

void set_chei::anexeaza(SetCheiPtr& c, qsizetype n, const QString& k) {
    if (c && c->nume.size() > n && acelasi(c->nume.at(n), k)) return;
    // A map filled afresh, or one that left the set it followed: another
    // set of these first keys may go on with this one.
    if (!c || n == 0 || c->comun) {
        for (const SetCheiPtr& r : recente.s) {
            if (r && r->nume.size() > n && acelasi(r->nume.at(n), k) &&
                (n == 0 || acelasi_inceput(*r, *c, n))) {
                c = r;
                return;
            }
        }
    }
    SetChei& s = primele(c, n);
    s.nume.append(k);
    indexeaza(s, n);
}

qsizetype set_chei::intrari_in_bazin() {
    Bazin& b = bazinul();
    std::lock_guard l(b.lacat);
    return static_cast<qsizetype>(b.chei.size());
}
