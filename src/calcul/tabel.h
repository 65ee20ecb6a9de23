#pragma once

// Per-shape result tables shared between passes. A pass starts from the
// previous pass's table and changes a few entries: copying 10,000 entries to
// change 50 would dominate a drag step. So a table is a base, shared with
// older passes and never written once shared, plus this pass's own changes
// over it; the changes are folded into a new base once they grow past a
// fraction of it, which keeps both lookups and copies cheap.
//
// Iteration visits every live entry once, in no particular order.

#include "baza/dict.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace calcul {

// The names of a pass's shape list by place. Tables filled over that list
// hold their values by place: each name is held once for all of them, where
// a hash per table would hold a key and a node for every shape again.
struct Locuri {
    QStringList nume;            // by place
    QHash<QString, int32_t> loc; // name -> the last place that has it
};
using LocuriPtr = std::shared_ptr<const Locuri>;

inline LocuriPtr locuri_din(const QStringList& nume) {
    auto l = std::make_shared<Locuri>();
    l->nume = nume;
    l->loc.reserve(nume.size());
    for (qsizetype i = 0; i < nume.size(); ++i)
        l->loc.insert(nume.at(i), static_cast<int32_t>(i));
    return l;
}

// A table's base: a hash by name while it holds few of the places' names,
// then a value per place (names without a place stay in the hash). Shared
// by copies until one of them writes, as a Qt container is.
template <class T> class BazaTabel {
    struct Date {
        LocuriPtr L;              // what `v` is by; null while it is empty
        std::vector<T> v;         // by place
        std::vector<uint8_t> are; // the place holds an entry
        QHash<QString, T> alte;
        qsizetype n = 0;
        qsizetype incercari = 0;  // times the hash was looked through for places
        qsizetype urmatoarea = 0; // the hash's size at which it is looked through again
    };

public:
    class const_iterator {
    public:
        const_iterator() = default;
        const QString& key() const { return in_alte_ ? ia_.key() : d_->L->nume.at(s_); }
        const T& value() const { return in_alte_ ? ia_.value() : d_->v[static_cast<size_t>(s_)]; }
        const T& operator*() const { return value(); }
        const T* operator->() const { return &value(); }
        const_iterator& operator++() {
            if (in_alte_)
                ++ia_;
            else
                ++s_;
            aseaza();
            return *this;
        }
        bool operator==(const const_iterator& o) const {
            return in_alte_ == o.in_alte_ && (in_alte_ ? ia_ == o.ia_ : s_ == o.s_);
        }

    private:
        friend class BazaTabel;
        const_iterator(const Date* d, qsizetype s) : d_(d), s_(s) {
            if (!d_) {
                in_alte_ = true;
                return;
            }
            ia_ = d_->alte.cbegin();
            aseaza();
        }
        // Places without an entry are passed over; after the places, the hash.
        void aseaza() {
            if (in_alte_) return;
            const qsizetype n = static_cast<qsizetype>(d_->are.size());
            while (s_ < n && !d_->are[static_cast<size_t>(s_)])
                ++s_;
            if (s_ >= n) in_alte_ = true;
        }
        const Date* d_ = nullptr;
        qsizetype s_ = 0;
        typename QHash<QString, T>::const_iterator ia_;
        bool in_alte_ = false;
    };

    // The places later entries are held by. Values held by an earlier
    // list's places stay there until the table is built anew: the names
    // they are read by need not be the list's, and putting each value at
    // its new place would cost a pass where one shape came or went a
    // lookup per shape and table.
    void foloseste(const LocuriPtr& L) { L_ = L; }
    // Its values are by other places than those in use.
    bool pe_locuri_vechi() const { return d_ && d_->L && L_ && d_->L != L_; }
    // An empty base by the places in use.
    BazaTabel gol() const {
        BazaTabel b;
        b.L_ = L_;
        return b;
    }

    qsizetype size() const { return d_ ? d_->n : 0; }
    bool isEmpty() const { return size() == 0; }
    bool pe_locuri() const { return d_ && !d_->v.empty(); }
    bool pe_locurile(const LocuriPtr& L) const { return pe_locuri() && d_->L == L; }
    qsizetype incercari() const { return d_ ? d_->incercari : 0; }
    bool isDetached() const { return d_ && d_.use_count() == 1; }
    bool isSharedWith(const BazaTabel& o) const { return d_ && d_ == o.d_; }

    const_iterator cbegin() const { return const_iterator(d_.get(), 0); }
    const_iterator cend() const {
        const_iterator r;
        r.in_alte_ = true;
        if (d_) r.ia_ = d_->alte.cend();
        return r;
    }
    const_iterator constFind(const QString& k) const {
        if (!d_) return cend();
        if (const qsizetype s = loc(k); s >= 0) {
            if (!d_->are[static_cast<size_t>(s)]) return cend();
            const_iterator r;
            r.d_ = d_.get();
            r.s_ = s;
            return r;
        }
        const auto it = d_->alte.constFind(k);
        if (it == d_->alte.cend()) return cend();
        const_iterator r = cend();
        r.ia_ = it;
        return r;
    }
    bool contains(const QString& k) const { return constFind(k) != cend(); }

    // The entry of `k` made this base's own; null when absent.
    std::pair<const QString*, T*> find(const QString& k) {
        if (!contains(k)) return {nullptr, nullptr};
        Date& d = proprie();
        if (const qsizetype s = loc(k); s >= 0)
            return {&d.L->nume.at(s), &d.v[static_cast<size_t>(s)]};
        auto it = d.alte.find(k);
        return {&it.key(), &it.value()};
    }

    void insert(const QString& k, T v) {
        Date& d = proprie();
        if (const qsizetype s = loc(k); s >= 0) {
            const auto i = static_cast<size_t>(s);
            d.n += !d.are[i];
            d.are[i] = 1;
            d.v[i] = std::move(v);
            return;
        }
        const qsizetype inainte = d.alte.size();
        d.alte.insert(k, std::move(v));
        d.n += d.alte.size() - inainte;
        if (d.v.empty() && L_ && d.alte.size() >= std::max(prag(), d.urmatoarea)) dens(d);
    }

    bool remove(const QString& k) {
        if (!contains(k)) return false;
        Date& d = proprie();
        --d.n;
        if (const qsizetype s = loc(k); s >= 0) {
            const auto i = static_cast<size_t>(s);
            d.are[i] = 0;
            d.v[i] = T();
            return true;
        }
        d.alte.remove(k);
        return true;
    }

    void reserve(qsizetype n) {
        // A table by place takes its room when it turns to places.
        if (!L_ || n < prag()) proprie().alte.reserve(n);
    }

    // Every value, for moving out; only while no other base shares them.
    template <class F> void pentru_valori(F&& f) {
        if (!isDetached()) return;
        for (size_t i = 0; i < d_->v.size(); ++i)
            if (d_->are[i]) f(d_->v[i]);
        for (auto it = d_->alte.begin(); it != d_->alte.end(); ++it)
            f(*it);
    }

private:
    // The place of `k` in the values by place, -1 when it has none there.
    qsizetype loc(const QString& k) const {
        if (!d_ || d_->v.empty()) return -1;
        const auto it = d_->L->loc.constFind(k);
        return it == d_->L->loc.cend() ? -1 : *it;
    }

    // A table holding this many names turns to places: the hash it leaves
    // is small beside the values it takes.
    qsizetype prag() const { return std::max<qsizetype>(64, L_->nume.size() / 8); }

    Date& proprie() {
        if (!d_)
            d_ = std::make_shared<Date>();
        else if (d_.use_count() != 1)
            d_ = std::make_shared<Date>(*d_);
        return *d_;
    }

    // The names of the hash that have a place move to it, once they are
    // many enough. Names that mostly have none (another list's, or a list
    // of none) leave the hash as it is, looked through again only once it
    // has doubled: a look per insertion would make filling it quadratic.
    void dens(Date& d) {
        ++d.incercari;
        qsizetype cu_loc = 0;
        for (auto it = d.alte.cbegin(); it != d.alte.cend(); ++it)
            cu_loc += L_->loc.contains(it.key());
        if (cu_loc < prag()) {
            d.urmatoarea = 2 * d.alte.size();
            return;
        }
        d.L = L_;
        const size_t n = static_cast<size_t>(L_->nume.size());
        d.v.resize(n);
        d.are.assign(n, 0);
        QHash<QString, T> rest;
        for (auto it = d.alte.begin(); it != d.alte.end(); ++it) {
            const auto s = L_->loc.constFind(it.key());
            if (s == L_->loc.cend()) {
                rest.insert(it.key(), std::move(*it));
                continue;
            }
            d.v[static_cast<size_t>(*s)] = std::move(*it);
            d.are[static_cast<size_t>(*s)] = 1;
        }
        d.alte = std::move(rest);
    }

    std::shared_ptr<Date> d_;
    LocuriPtr L_;
};

template <class T> class Tabel {
    using Baza = BazaTabel<T>;
    // nullopt: removed from the base.
    using Peste = QHash<QString, std::optional<T>>;

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = T;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;

        const QString& key() const { return in_peste_ ? ip_.key() : ib_.key(); }
        const T& value() const { return in_peste_ ? *ip_.value() : ib_.value(); }
        const T& operator*() const { return value(); }
        const T* operator->() const { return &value(); }

        const_iterator& operator++() {
            if (in_peste_)
                ++ip_;
            else
                ++ib_;
            sari();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator r = *this;
            ++*this;
            return r;
        }
        bool operator==(const const_iterator& o) const {
            return in_peste_ == o.in_peste_ && (in_peste_ ? ip_ == o.ip_ : ib_ == o.ib_);
        }

    private:
        friend class Tabel;
        const_iterator(const Tabel* t, bool la_capat) : t_(t) {
            ib_ = la_capat ? t->_baza.cend() : t->_baza.cbegin();
            ip_ = t->_peste.cend();
            in_peste_ = false;
            if (!la_capat) {
                ip_ = t->_peste.cbegin();
                in_peste_ = true;
                sari();
            }
        }
        // Skips removals in the changes, then base entries the changes replace.
        void sari() {
            if (in_peste_) {
                while (ip_ != t_->_peste.cend() && !ip_.value())
                    ++ip_;
                if (ip_ != t_->_peste.cend()) return;
                in_peste_ = false;
            }
            if (t_->_peste.isEmpty()) return;
            while (ib_ != t_->_baza.cend() && t_->_peste.contains(ib_.key()))
                ++ib_;
        }

        const Tabel* t_ = nullptr;
        typename Baza::const_iterator ib_;
        typename Peste::const_iterator ip_;
        bool in_peste_ = false;
    };

    // Where a write goes: one entry of this pass's own, or nothing.
    class iterator {
    public:
        iterator() = default;
        const QString& key() const { return *k_; }
        T& value() const { return *v_; }
        T& operator*() const { return *v_; }
        T* operator->() const { return v_; }
        bool operator==(const iterator& o) const { return v_ == o.v_; }
        bool operator==(const const_iterator& o) const { return !v_ && o == o.t_->cend(); }

    private:
        friend class Tabel;
        iterator(const QString* k, T* v) : k_(k), v_(v) {}
        const QString* k_ = nullptr;
        T* v_ = nullptr;
    };

    class key_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = QString;
        using pointer = const QString*;
        using reference = const QString&;
        key_iterator() = default;
        explicit key_iterator(const_iterator i) : i_(i) {}
        const QString& operator*() const { return i_.key(); }
        const QString* operator->() const { return &i_.key(); }
        key_iterator& operator++() {
            ++i_;
            return *this;
        }
        key_iterator operator++(int) {
            key_iterator r = *this;
            ++i_;
            return r;
        }
        bool operator==(const key_iterator& o) const { return i_ == o.i_; }

    private:
        const_iterator i_;
    };

    Tabel() = default;
    Tabel(std::initializer_list<std::pair<QString, T>> l) {
        for (const auto& [k, v] : l)
            insert(k, v);
    }

    qsizetype size() const { return _n; }
    qsizetype count() const { return _n; }
    bool isEmpty() const { return _n == 0; }
    bool empty() const { return _n == 0; }

    bool contains(const QString& k) const { return gaseste(k) != nullptr; }
    T value(const QString& k) const {
        const T* v = gaseste(k);
        return v ? *v : T();
    }
    T value(const QString& k, const T& implicit) const {
        const T* v = gaseste(k);
        return v ? *v : implicit;
    }
    const T operator[](const QString& k) const { return value(k); }

    const_iterator constFind(const QString& k) const {
        if (!_peste.isEmpty()) {
            auto ip = _peste.constFind(k);
            if (ip != _peste.cend()) {
                if (!*ip) return cend();
                const_iterator r(this, true);
                r.ip_ = ip;
                r.in_peste_ = true;
                return r;
            }
        }
        auto ib = _baza.constFind(k);
        if (ib == _baza.cend()) return cend();
        const_iterator r(this, true);
        r.ib_ = ib;
        return r;
    }
    const_iterator find(const QString& k) const { return constFind(k); }

    const_iterator cbegin() const { return const_iterator(this, false); }
    const_iterator cend() const { return const_iterator(this, true); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }
    const_iterator constBegin() const { return cbegin(); }
    const_iterator constEnd() const { return cend(); }
    key_iterator keyBegin() const { return key_iterator(cbegin()); }
    key_iterator keyEnd() const { return key_iterator(cend()); }

    QStringList keys() const {
        QStringList r;
        r.reserve(_n);
        for (auto it = cbegin(); it != cend(); ++it)
            r.append(it.key());
        return r;
    }

    // The entry of `k` made this pass's own, ready to be written.
    iterator find(const QString& k) {
        if (_direct()) {
            const auto [ck, cv] = _baza.find(k);
            return {ck, cv};
        }
        auto ip = _peste.find(k);
        if (ip != _peste.end()) {
            if (!*ip) return {};
            return {&ip.key(), &**ip};
        }
        auto ib = std::as_const(_baza).constFind(k);
        if (ib == _baza.cend()) return {};
        ip = _peste.insert(k, *ib);
        return _dupa_scriere(k, ip);
    }

    void insert(const QString& k, T v) {
        if (_direct()) {
            _baza.insert(k, std::move(v));
            _n = _baza.size();
            return;
        }
        auto ip = _peste.find(k);
        if (ip != _peste.end()) {
            if (!*ip) ++_n;
            *ip = std::move(v);
            return;
        }
        if (!std::as_const(_baza).contains(k)) ++_n;
        _peste.insert(k, std::move(v));
        _pliaza_la_nevoie();
    }

    T& operator[](const QString& k) {
        if (iterator it = find(k); it.v_) return *it.v_;
        insert(k, T());
        return *find(k).v_;
    }

    bool remove(const QString& k) {
        if (_direct()) {
            if (!_baza.remove(k)) return false;
            --_n;
            return true;
        }
        const bool in_baza = std::as_const(_baza).contains(k);
        auto ip = _peste.find(k);
        if (ip != _peste.end()) {
            if (!*ip) return false;
            --_n;
            if (in_baza)
                *ip = std::nullopt;
            else
                _peste.erase(ip);
            return true;
        }
        if (!in_baza) return false;
        --_n;
        _peste.insert(k, std::nullopt);
        _pliaza_la_nevoie();
        return true;
    }

    void clear() { *this = Tabel(); }

    void reserve(qsizetype n) {
        if (_direct()) _baza.reserve(n);
    }

    // Equal live entries.
    bool operator==(const Tabel& o) const {
        if (_n != o._n) return false;
        for (auto it = cbegin(); it != cend(); ++it) {
            const T* v = o.gaseste(it.key());
            if (!v || !(*v == *it)) return false;
        }
        return true;
    }

    // No other table shares the base.
    bool isDetached() const { return _baza.isDetached(); }

    // Moves out the values this table alone holds, for freeing them elsewhere;
    // what another table shares costs one decrement later. Leaves the table
    // fit only for destruction.
    void _scoate_valori(std::vector<T>& in) {
        if (!_baza.isEmpty() && _baza.isDetached()) {
            in.reserve(in.size() + static_cast<size_t>(_baza.size()));
            _baza.pentru_valori([&](T& v) { in.push_back(std::move(v)); });
        }
        if (!_peste.isEmpty() && _peste.isDetached())
            for (auto it = _peste.begin(); it != _peste.end(); ++it)
                if (*it) in.push_back(std::move(**it));
    }

    // The places of the pass's shape list: entries of those names are held
    // by place once the table is built anew.
    void locuri(const LocuriPtr& L) { _baza.foloseste(L); }

    // Changes over the shared base; for the tests of the folding.
    qsizetype _schimbari() const { return _peste.size(); }
    bool _pe_locuri() const { return _baza.pe_locuri(); }
    bool _pe_locurile(const LocuriPtr& L) const { return _baza.pe_locurile(L); }
    qsizetype _incercari_locuri() const { return _baza.incercari(); }
    bool _aceeasi_baza(const Tabel& o) const { return _baza.isSharedWith(o._baza); }

private:
    const T* gaseste(const QString& k) const {
        if (!_peste.isEmpty()) {
            auto ip = _peste.constFind(k);
            if (ip != _peste.cend()) return *ip ? &**ip : nullptr;
        }
        auto ib = _baza.constFind(k);
        return ib == _baza.cend() ? nullptr : &*ib;
    }

    // No other table holds the base and nothing lies over it: written in place.
    bool _direct() const { return _peste.isEmpty() && (_baza.isDetached() || _baza.isEmpty()); }

    iterator _dupa_scriere(const QString& k, typename Peste::iterator ip) {
        if (_pliaza_la_nevoie()) return find(k);
        return {&ip.key(), &**ip};
    }

    // Folds the changes into a base of this table's own once they are many
    // enough that lookups and the next pass's copy would feel them.
    bool _pliaza_la_nevoie() {
        if (_peste.size() <= std::max<qsizetype>(32, _baza.size() / 8)) return false;
        Baza nou;
        if (_baza.pe_locuri_vechi()) {
            // Built anew, the values go to the places of the list in use.
            nou = _baza.gol();
            for (auto it = cbegin(); it != cend(); ++it)
                nou.insert(it.key(), *it);
        } else {
            nou = std::exchange(_baza, Baza());
            for (auto it = _peste.cbegin(); it != _peste.cend(); ++it) {
                if (*it)
                    nou.insert(it.key(), **it);
                else
                    nou.remove(it.key());
            }
        }
        _baza = std::move(nou);
        _peste = Peste();
        return true;
    }

    Baza _baza;
    Peste _peste;
    qsizetype _n = 0;
};

// The same for a table whose order is data: a base in insertion order,
// entries of the base changed or removed in place, and entries added after
// it. Iteration gives the order the plain ordered table would give.
template <class V> class TabelOrdonat {
    using Dict = DictOrdonat<QString, V>;
    using Pereche = typename Dict::Pereche;
    using PesteBaza = QHash<QString, std::optional<Pereche>>;

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = Pereche;
        using pointer = const Pereche*;
        using reference = const Pereche&;

        const_iterator() = default;
        const Pereche& operator*() const { return *p_; }
        const Pereche* operator->() const { return p_; }
        const_iterator& operator++() {
            ++poz_;
            aseaza();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator r = *this;
            ++*this;
            return r;
        }
        bool operator==(const const_iterator& o) const { return poz_ == o.poz_; }

    private:
        friend class TabelOrdonat;
        const_iterator(const TabelOrdonat* t, size_t poz) : t_(t), poz_(poz) { aseaza(); }
        // Positions run over the base, then over the added entries.
        void aseaza() {
            const size_t nb = t_->_nb();
            for (; poz_ < nb; ++poz_) {
                const Pereche& b = *(t_->_baza->begin() + static_cast<std::ptrdiff_t>(poz_));
                if (t_->_schimbate.isEmpty()) {
                    p_ = &b;
                    return;
                }
                auto it = t_->_schimbate.constFind(b.first);
                if (it == t_->_schimbate.cend()) {
                    p_ = &b;
                    return;
                }
                if (*it) {
                    p_ = &**it;
                    return;
                }
            }
            const size_t i = poz_ - nb;
            p_ = i < static_cast<size_t>(t_->_noi.size())
                     ? &*(t_->_noi.begin() + static_cast<std::ptrdiff_t>(i))
                     : nullptr;
        }

        const TabelOrdonat* t_ = nullptr;
        size_t poz_ = 0;
        const Pereche* p_ = nullptr;
    };

    TabelOrdonat() = default;

    qsizetype size() const { return _n; }
    bool empty() const { return _n == 0; }
    bool contine(const QString& k) const { return gaseste(k) != nullptr; }
    const V* gaseste(const QString& k) const {
        if (!_noi.empty())
            if (const V* v = _noi.gaseste(k)) return v;
        if (!_schimbate.isEmpty()) {
            auto it = _schimbate.constFind(k);
            if (it != _schimbate.cend()) return *it ? &(*it)->second : nullptr;
        }
        return _baza ? _baza->gaseste(k) : nullptr;
    }
    V valoare(const QString& k, const V& implicit = V()) const {
        const V* v = gaseste(k);
        return v ? *v : implicit;
    }

    // A new key goes to the end, an existing one keeps its place.
    void seteaza(const QString& k, V v) {
        if (_direct()) {
            Dict& d = _proprie();
            const qsizetype inainte = d.size();
            d.seteaza(k, std::move(v));
            _n += d.size() - inainte;
            return;
        }
        if (V* w = _noi.gaseste(k)) {
            *w = std::move(v);
            return;
        }
        auto it = _schimbate.find(k);
        if (it != _schimbate.end()) {
            if (*it) {
                (*it)->second = std::move(v);
            } else {
                _noi.seteaza(k, std::move(v));
                ++_n;
            }
        } else if (_baza && _baza->contine(k)) {
            _schimbate.insert(k, Pereche(k, std::move(v)));
        } else {
            _noi.seteaza(k, std::move(v));
            ++_n;
        }
        _pliaza_la_nevoie();
    }

    bool sterge(const QString& k) {
        if (_direct()) {
            if (!_proprie().sterge(k)) return false;
            --_n;
            return true;
        }
        if (_noi.sterge(k)) {
            --_n;
            return true;
        }
        auto it = _schimbate.find(k);
        if (it != _schimbate.end()) {
            if (!*it) return false;
            *it = std::nullopt;
            --_n;
            return true;
        }
        if (!_baza || !_baza->contine(k)) return false;
        _schimbate.insert(k, std::nullopt);
        --_n;
        _pliaza_la_nevoie();
        return true;
    }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, _nb() + _noi.size()); }

    // Room for `n` keys in a table of its own (a pass from nothing).
    void rezerva(qsizetype n) {
        if (_direct()) _proprie().rezerva(n);
    }

    // As for the unordered table.
    void _scoate_valori(std::vector<V>& in) {
        if (_baza && _baza.use_count() == 1) {
            in.reserve(in.size() + static_cast<size_t>(_baza->size()));
            for (auto& p : *_baza)
                in.push_back(std::move(p.second));
        }
        if (!_schimbate.isEmpty() && _schimbate.isDetached())
            for (auto it = _schimbate.begin(); it != _schimbate.end(); ++it)
                if (*it) in.push_back(std::move((*it)->second));
        for (auto& p : _noi)
            in.push_back(std::move(p.second));
    }

private:
    size_t _nb() const { return _baza ? static_cast<size_t>(_baza->size()) : 0; }

    bool _direct() const {
        return _schimbate.isEmpty() && _noi.empty() && (!_baza || _baza.use_count() == 1);
    }
    Dict& _proprie() {
        if (!_baza) _baza = std::make_shared<Dict>();
        return *_baza;
    }

    void _pliaza_la_nevoie() {
        const qsizetype peste = _schimbate.size() + _noi.size();
        if (peste <= std::max<qsizetype>(32, static_cast<qsizetype>(_nb()) / 8)) return;
        auto nou = std::make_shared<Dict>();
        for (const auto& [k, v] : *this)
            nou->seteaza(k, v);
        _baza = std::move(nou);
        _schimbate = PesteBaza();
        _noi = Dict();
    }

    // Written only while no other table holds it.
    std::shared_ptr<Dict> _baza;
    PesteBaza _schimbate;
    Dict _noi;
    qsizetype _n = 0;
};

} // namespace calcul
