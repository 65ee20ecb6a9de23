#include "calcul/calcul_paralel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace calcul {

namespace {

// Below this the threads cost more than they save.
std::atomic<qsizetype> PRAG{512};

// Positions a thread takes at a time: few enough to share the work evenly,
// enough that the shared counter is seldom touched.
constexpr qsizetype FELIE = 64;

// Worker threads, one per core, started on first use and joined at exit.
// One caller at a time: its work is handed to the workers it asks for at
// once.
class Bazin {
public:
    static Bazin& unul() {
        // Never freed, only stopped: a pass let go of on another thread while
        // the program exits still finds the pool, and does its work alone.
        static Bazin* b = new Bazin;
        static const Oprire oprire{b};
        return *b;
    }

    // For work that holds its threads for seconds.
    static Bazin& lung() {
        static Bazin* b = new Bazin;
        static const Oprire oprire{b};
        return *b;
    }

    unsigned fire() const { return static_cast<unsigned>(fire_.size()) + 1; }

    // On the calling thread and on the first `cate` - 1 workers.
    void ruleaza(const std::function<void()>& corp, unsigned cate) {
        // Work handed out from inside shared work runs where it is.
        if (in_lucru) {
            corp();
            return;
        }
        std::lock_guard folosit(ocupat_);
        {
            std::lock_guard g(m_);
            if (oprit_ || fire_.empty() || cate <= 1) {
                in_lucru = true;
            } else {
                lucru_ = &corp;
                cate_ = cate;
                ++generatie_;
            }
        }
        if (in_lucru) {
            struct Iesire {
                ~Iesire() { in_lucru = false; }
            } iesire;
            corp();
            return;
        }
        in_lucru = true;
        porneste_.notify_all();
        std::exception_ptr e;
        try {
            corp();
        } catch (...) {
            e = std::current_exception();
        }
        // The work is all taken once `corp` returns here: a worker not yet
        // woken (on a busy machine) is not waited for.
        std::unique_lock g(m_);
        lucru_ = nullptr;
        terminat_.wait(g, [this] { return ramase_ == 0; });
        in_lucru = false;
        if (e) std::rethrow_exception(e);
    }

    Bazin(const Bazin&) = delete;
    Bazin& operator=(const Bazin&) = delete;

private:
    struct Oprire {
        Bazin* b;
        ~Oprire() { b->opreste(); }
    };

    Bazin() {
        const unsigned n = std::max(std::thread::hardware_concurrency(), 1u);
        fire_.reserve(n - 1);
        for (unsigned i = 1; i < n; ++i)
            fire_.emplace_back([this, i] { bucla(i); });
    }

    // Work already handed out is finished first.
    void opreste() {
        {
            std::lock_guard g(m_);
            oprit_ = true;
        }
        porneste_.notify_all();
        for (auto& f : fire_)
            f.join();
    }

    // Worker `al` (from 1) takes part in work that asks for more threads.
    void bucla(unsigned al) {
        in_lucru = true;
        uint64_t vazut = 0;
        std::unique_lock g(m_);
        for (;;) {
            porneste_.wait(g, [&] { return oprit_ || generatie_ != vazut; });
            if (generatie_ == vazut) return;
            vazut = generatie_;
            const std::function<void()>* corp = lucru_;
            if (!corp || al >= cate_) continue; // woken after the caller finished, or not asked
            ++ramase_;
            g.unlock();
            (*corp)();
            g.lock();
            if (--ramase_ == 0) terminat_.notify_one();
        }
    }

    static thread_local bool in_lucru;
    std::mutex ocupat_;
    std::mutex m_;
    std::condition_variable porneste_;
    std::condition_variable terminat_;
    const std::function<void()>* lucru_ = nullptr;
    unsigned cate_ = 0; // threads the current work asked for
    uint64_t generatie_ = 0;
    size_t ramase_ = 0; // workers inside the current work
    bool oprit_ = false;
    std::vector<std::thread> fire_;
};

thread_local bool Bazin::in_lucru = false;

} // namespace

void seteaza_prag_paralel(qsizetype prag) {
    PRAG.store(prag);
}

qsizetype prag_paralel() {
    return PRAG.load();
}

unsigned numar_fire() {
    return Bazin::unul().fire();
}

void pe_toate_firele(const std::function<void()>& corp, unsigned cate) {
    Bazin::unul().ruleaza(corp, cate);
}

void pe_fire_lungi(const std::function<void()>& corp, unsigned cate) {
    Bazin::lung().ruleaza(corp, cate);
}

Calcul::Calcul(const Calcul& principal, Ciorna)
    : doc(principal.doc), _forme(principal._forme), _vars(principal._vars) {}

namespace {

// What the work ahead knows of a position.
constexpr uint8_t FACUTA = 1;      // its stamp was made
constexpr uint8_t DE_CALCULAT = 2; // the pass would compute it anew

} // namespace

PrePas::PrePas(const Calcul& pas, const Calcul* anterior, bool aceeasi, bool cu_promisiune)
    : _pas(pas) {
    const qsizetype n = pas._lista.size();
    const qsizetype prag = PRAG.load();
    // With the editor's promise most shapes are skipped unseen: nothing to share out.
    if (prag <= 0 || n < prag || (anterior && cu_promisiune)) return;

    _st.resize(static_cast<size_t>(n));
    _stare.assign(static_cast<size_t>(n), 0);
    std::atomic<qsizetype> urmator{0};
    std::atomic<qsizetype> numar{0};
    Bazin::unul().ruleaza(
        [&] {
            qsizetype ale_mele = 0;
            for (;;) {
                const qsizetype start = urmator.fetch_add(FELIE, std::memory_order_relaxed);
                if (start >= n) break;
                const qsizetype capat = std::min(n, start + FELIE);
                for (qsizetype i = start; i < capat; ++i) {
                    const model::Forma& f = *pas._lista.at(i);
                    const QString& nume = f.nume;
                    const auto poz = static_cast<size_t>(i);
                    // Whatever fails here is left to the pass, which fails the same way in order.
                    try {
                        StampilaPtr vechi;
                        if (anterior && (!aceeasi || anterior->_cu_stampila[poz]))
                            vechi = anterior->_stampile.valoare(nume);
                        StampilaPtr& st = _st[poz];
                        st = _stampila(f, vechi);
                        _stare[poz] = FACUTA;
                        if (!st) continue; // shapes that read other shapes wait for the pass
                        ++ale_mele;
                        if (vechi && (st == vechi || *st == *vechi)) continue;
                        if (vechi && anterior->val.contains(nume) &&
                            !anterior->erori.contains(nume) && _translatie(f, vechi, st))
                            continue;
                        _stare[poz] = FACUTA | DE_CALCULAT;
                    } catch (...) {
                    }
                }
            }
            numar.fetch_add(ale_mele, std::memory_order_relaxed);
        },
        FIRE_PAS);
    _numar_stampile = numar.load();
}

std::optional<StampilaPtr> PrePas::ia_stampila(qsizetype i) {
    if (!activ() || !(_stare[static_cast<size_t>(i)] & FACUTA)) return std::nullopt;
    return std::move(_st[static_cast<size_t>(i)]);
}

std::optional<Calcul::Rezultat> PrePas::ia_rezultat(qsizetype i) {
    if (!activ() || !(_stare[static_cast<size_t>(i)] & DE_CALCULAT)) return std::nullopt;
    if (i < _start || i >= _start + static_cast<qsizetype>(_rez.size())) _felie(i);
    return std::move(_rez[static_cast<size_t>(i - _start)]);
}

void PrePas::_felie(qsizetype start) {
    const qsizetype capat = std::min(_pas._lista.size(), start + FELIE_REZULTATE);
    _start = start;
    // The slice before is all taken: its room is reused.
    _rez.assign(static_cast<size_t>(capat - start), std::nullopt);
    std::atomic<qsizetype> urmator{start};
    Bazin::unul().ruleaza(
        [&] {
            // Built on first need: a thread that finds no work left costs nothing.
            std::unique_ptr<Calcul> ciorna;
            for (;;) {
                const qsizetype a = urmator.fetch_add(FELIE, std::memory_order_relaxed);
                if (a >= capat) break;
                for (qsizetype i = a; i < std::min(capat, a + FELIE); ++i) {
                    if (!(_stare[static_cast<size_t>(i)] & DE_CALCULAT)) continue;
                    auto& r = _rez[static_cast<size_t>(i - start)];
                    try {
                        if (!ciorna) ciorna.reset(new Calcul(_pas, Calcul::Ciorna{}));
                        r = ciorna->_rezultat_forma(*_pas._lista.at(i));
                    } catch (...) {
                        r.reset();
                    }
                }
                // The memo holds only this thread's own shapes: freed here, not by the pass.
                if (ciorna) {
                    ciorna->_memo.clear();
                    ciorna->_esecuri.clear();
                }
            }
        },
        FIRE_PAS);
}

namespace {

// The values of a table no other pass shares, moved out; a shared one costs
// one decrement to let go.
template <class T> void scoate_valori(Tabel<T>& t, std::vector<T>& in) {
    t._scoate_valori(in);
}

// Entries let go of at a time.
constexpr size_t FELIE_ELIBERARE = 256;

} // namespace

Calcul::~Calcul() {
    // Letting go of a large pass is mostly freeing each shape's entries, which
    // threads can share out; the tables are then freed with empty values.
    const qsizetype prag = PRAG.load();
    if (prag <= 0 || val.size() < prag || !val.isDetached()) return;
    // Entries shared with a neighbouring pass cost one decrement each: only a
    // pass that owns most of its own is worth sharing out.
    int proprii = 0, vazute = 0;
    for (auto it = val.cbegin(); it != val.cend() && vazute < 64; ++it, ++vazute)
        proprii += it->use_count() == 1 ? 1 : 0;
    if (proprii * 2 < vazute) return;
    std::vector<ValoriPtr> valori;
    std::vector<VarfuriPtr> varfuri;
    std::vector<StampilaPtr> stampile;
    std::vector<GeoPtr> geo;
    std::vector<InelePtr> inele_;
    std::vector<ColturiPtr> colturi_;
    scoate_valori(val, valori);
    scoate_valori(puncte, varfuri);
    scoate_valori(noduri, varfuri);
    scoate_valori(inele, inele_);
    scoate_valori(colturi, colturi_);
    _stampile._scoate_valori(stampile);
    if (!_memo.isEmpty() && _memo.isDetached())
        for (auto it = _memo.begin(); it != _memo.end(); ++it)
            if (it->geo) geo.push_back(std::move(it->geo));
    std::atomic<size_t> urmator{0};
    pe_toate_firele([&] {
        // Each counter value is one slice of one list, the lists end to end.
        for (;;) {
            size_t k = urmator.fetch_add(1, std::memory_order_relaxed);
            bool facut = false;
            auto incearca = [&](auto& v) {
                if (facut) return;
                const size_t felii = (v.size() + FELIE_ELIBERARE - 1) / FELIE_ELIBERARE;
                if (k < felii) {
                    const size_t capat = std::min(v.size(), (k + 1) * FELIE_ELIBERARE);
                    for (size_t i = k * FELIE_ELIBERARE; i < capat; ++i)
                        v[i].reset();
                    facut = true;
                } else {
                    k -= felii;
                }
            };
            incearca(valori);
            incearca(stampile);
            incearca(varfuri);
            incearca(geo);
            incearca(inele_);
            incearca(colturi_);
            if (!facut) return;
        }
    });
}

} // namespace calcul
