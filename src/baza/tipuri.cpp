#include "baza/tipuri.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// Key sets held by tables kept long, by the hash of their names. Weak: a key
// set no table holds any more is gone, and its entry swept out later.
template <class C> struct Bazin {
    std::mutex lacat;
    std::unordered_multimap<size_t, std::weak_ptr<const C>> chei;
    // Past this many entries the dead ones are swept out.
    size_t prag = 64;
};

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
    static Bazin<Chei> bazin;
    const size_t h = qHashRange(c_->nume.cbegin(), c_->nume.cend());
    std::lock_guard l(bazin.lacat);
    const auto [a, b] = bazin.chei.equal_range(h);
    for (auto it = a; it != b; ++it) {
        if (CheiPtr x = it->second.lock(); x && x->nume == c_->nume) {
            c_ = std::move(x);
            return;
        }
    }
    // The first of its keys: it becomes the one the others take.
    std::shared_ptr<Chei> nou;
    if (c_.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        nou = std::const_pointer_cast<Chei>(std::move(c_));
    } else {
        nou = std::make_shared<Chei>(*c_);
    }
    nou->nume.squeeze();
    if (!nou->index.isEmpty()) nou->index.squeeze();
    nou->comun = true;
    bazin.chei.emplace(h, nou);
    c_ = std::move(nou);
    if (bazin.chei.size() >= bazin.prag) {
        std::erase_if(bazin.chei, [](const auto& e) { return e.second.expired(); });
        bazin.prag = std::max<size_t>(64, 2 * bazin.chei.size());
    }
}
