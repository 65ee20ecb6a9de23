#include "baza/tipuri.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// Key sets held by tables kept long, by a print of their names. Weak: a key
// set no table holds any more is gone, and its entry swept out later.
template <class C> struct Bazin {
    std::mutex lacat;
    std::unordered_multimap<size_t, std::weak_ptr<const C>> chei;
    // Past this many entries the dead ones are swept out.
    size_t prag = 64;
};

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

template <class C> Bazin<C>& bazinul() {
    static Bazin<C> b;
    return b;
}

// The pooled key set of these names, this one when it is the first.
template <class C> std::shared_ptr<const C> din_bazin(std::shared_ptr<const C> c) {
    Bazin<C>& bazin = bazinul<C>();
    const size_t h = amprenta(c->nume);
    std::lock_guard l(bazin.lacat);
    const auto [a, b] = bazin.chei.equal_range(h);
    for (auto it = a; it != b; ++it)
        if (std::shared_ptr<const C> x = it->second.lock(); x && aceleasi(x->nume, c->nume))
            return x;
    // The first of its keys: it becomes the one the others take.
    std::shared_ptr<C> nou;
    if (c.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        nou = std::const_pointer_cast<C>(std::move(c));
    } else {
        nou = std::make_shared<C>(*c);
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

} // namespace

ValoriEvaluate::Chei& ValoriEvaluate::chei_proprii() {
    if (c_ && c_.use_count() == 1 && !c_->comun) {
        // Whoever let go of it last is done reading it.
        std::atomic_thread_fence(std::memory_order_acquire);
        return const_cast<Chei&>(*c_);
    }
    auto c = c_ ? std::make_shared<Chei>(*c_) : std::make_shared<Chei>();
    c->comun = false;
    Chei& r = *c;
    c_ = std::move(c);
    return r;
}

qsizetype ValoriEvaluate::adauga(const QString& k, double v) {
    Chei& c = chei_proprii();
    c.nume.append(k);
    v_.push_back(v);
    const qsizetype n = c.nume.size();
    if (n > PRAG_INDEX) {
        if (c.index.isEmpty()) {
            c.index.reserve(n);
            for (qsizetype i = 0; i < n; ++i)
                c.index.insert(c.nume.at(i), i);
        } else {
            c.index.insert(k, n - 1);
        }
    }
    return n - 1;
}

void ValoriEvaluate::scoate(qsizetype i) {
    Chei& c = chei_proprii();
    const QString k = c.nume.at(i);
    c.nume.removeAt(i);
    v_.erase(v_.begin() + i);
    if (c.index.isEmpty()) return;
    if (c.nume.size() <= PRAG_INDEX) {
        c.index = {};
        return;
    }
    c.index.remove(k);
    for (qsizetype j = i; j < c.nume.size(); ++j)
        c.index[c.nume.at(j)] = j;
}

void ValoriEvaluate::rezerva(qsizetype n) {
    v_.reserve(static_cast<size_t>(n));
    // A shared key set is copied only when a key comes.
    if (n <= size() || (c_ && (c_.use_count() != 1 || c_->comun))) return;
    Chei& c = chei_proprii();
    c.nume.reserve(n);
    if (n > PRAG_INDEX) c.index.reserve(n);
}

void ValoriEvaluate::squeeze() {
    v_.shrink_to_fit();
    if (!c_ || c_->comun) return;
    // The key sets this thread took last: a pass meets a few kinds over and
    // over, and finds them here without the lock.
    static thread_local std::array<CheiPtr, 8> recente;
    static thread_local size_t urmator = 0;
    for (const CheiPtr& r : recente) {
        if (r && aceleasi(r->nume, c_->nume)) {
            c_ = r;
            return;
        }
    }
    c_ = din_bazin(std::move(c_));
    recente[urmator++ % recente.size()] = c_;
}

qsizetype ValoriEvaluate::intrari_in_bazin() {
    Bazin<Chei>& b = bazinul<Chei>();
    std::lock_guard l(b.lacat);
    return static_cast<qsizetype>(b.chei.size());
}
