#pragma once

// Plain value types that several layers exchange.

#include "baza/dict.h"
#include "baza/punct_text.h" // PunctText, PuncteText: the stored points

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// A flat point (x, y) in drawing coordinates, millimetres, Y up.
struct Punct2 {
    double x = 0;
    double y = 0;
    bool operator==(const Punct2&) const = default;
};

// A vertex (x, y, bulge): the bulge belongs to the segment to the next vertex.
struct Punct3 {
    double x = 0;
    double y = 0;
    double b = 0;
    bool operator==(const Punct3&) const = default;
};

// A shape's evaluated fields: field name to number, with the lookups of a
// hash. A shape has a few dozen fields at most and a large drawing holds one
// table per shape, where a QHash reserves about 1.7 KB at its first key: the
// keys are kept in one list, searched in order (hashed past sixteen keys).
// Shapes of one kind have the same keys in the same order, so the keys live
// in a key set that such tables share; a table holds only its numbers.
// Iteration follows insertion; equality ignores order, as a hash's does.
class ValoriEvaluate {
    using Chei = SetChei;
    using CheiPtr = SetCheiPtr;

    template <class R> class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = double;
        using pointer = R*;
        using reference = R&;
        Iter() = default;
        Iter(const QString* k, R* v) : k_(k), v_(v) {}
        template <class S>
        Iter(const Iter<S>& o) : k_(o.k_), v_(o.v_) {} // NOLINT: iterator to const_iterator
        const QString& key() const { return *k_; }
        R& value() const { return *v_; }
        R& operator*() const { return *v_; }
        R* operator->() const { return v_; }
        Iter& operator++() {
            ++k_;
            ++v_;
            return *this;
        }
        Iter operator++(int) {
            Iter r = *this;
            ++*this;
            return r;
        }
        bool operator==(const Iter& o) const { return v_ == o.v_; }

    private:
        template <class> friend class Iter;
        friend class ValoriEvaluate;
        const QString* k_ = nullptr;
        R* v_ = nullptr;
    };

    // (key, value) pairs, for structured bindings.
    class Perechi {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using difference_type = std::ptrdiff_t;
            using value_type = std::pair<const QString&, const double&>;
            using reference = value_type;
            const_iterator() = default;
            explicit const_iterator(Iter<const double> i) : i_(i) {}
            value_type operator*() const { return {i_.key(), i_.value()}; }
            const_iterator& operator++() {
                ++i_;
                return *this;
            }
            const_iterator operator++(int) {
                const_iterator r = *this;
                ++i_;
                return r;
            }
            bool operator==(const const_iterator& o) const { return i_ == o.i_; }

        private:
            Iter<const double> i_;
        };
        explicit Perechi(const ValoriEvaluate& v) : v_(&v) {}
        const_iterator begin() const { return const_iterator(v_->begin()); }
        const_iterator end() const { return const_iterator(v_->end()); }

    private:
        const ValoriEvaluate* v_;
    };

public:
    using key_type = QString;
    using mapped_type = double;
    using size_type = qsizetype;
    using iterator = Iter<double>;
    using const_iterator = Iter<const double>;

    // Beyond this many keys the key set keeps its hash.
    static constexpr qsizetype PRAG_INDEX = SetChei::PRAG_INDEX;

    ValoriEvaluate() = default;
    ValoriEvaluate(std::initializer_list<std::pair<QString, double>> init) {
        rezerva(static_cast<qsizetype>(init.size()));
        for (const auto& p : init)
            insert(p.first, p.second);
    }

    qsizetype size() const { return static_cast<qsizetype>(v_.size()); }
    qsizetype count() const { return size(); }
    qsizetype count(const QString& k) const { return contains(k) ? 1 : 0; }
    bool isEmpty() const { return v_.empty(); }
    bool empty() const { return v_.empty(); }
    bool contains(const QString& k) const { return loc(k) >= 0; }
    double value(const QString& k, double implicit = 0.0) const {
        const qsizetype i = loc(k);
        return i < 0 ? implicit : v_[static_cast<size_t>(i)];
    }
    double operator[](const QString& k) const { return value(k); }
    double& operator[](const QString& k) {
        qsizetype i = loc(k);
        if (i < 0) i = adauga(k, 0.0);
        return v_[static_cast<size_t>(i)];
    }
    iterator insert(const QString& k, double v) {
        qsizetype i = loc(k);
        if (i < 0)
            i = adauga(k, v);
        else
            v_[static_cast<size_t>(i)] = v;
        return la(i);
    }
    void insert(const ValoriEvaluate& o) {
        for (auto it = o.begin(); it != o.end(); ++it)
            insert(it.key(), it.value());
    }
    iterator emplace(const QString& k, double v) { return insert(k, v); }
    bool remove(const QString& k) {
        const qsizetype i = loc(k);
        if (i < 0) return false;
        scoate(i);
        return true;
    }
    double take(const QString& k) {
        const qsizetype i = loc(k);
        if (i < 0) return 0.0;
        const double v = v_[static_cast<size_t>(i)];
        scoate(i);
        return v;
    }
    iterator erase(const_iterator it) {
        const qsizetype i = it.v_ - v_.data();
        scoate(i);
        return la(i);
    }
    void clear() {
        c_.reset();
        v_.clear();
    }
    // Room for `n` keys.
    void rezerva(qsizetype n);
    void reserve(qsizetype n) { rezerva(n); }
    // Gives back the room reserved beyond the keys, and takes the key set
    // other tables with these keys in this order hold: for a table kept long.
    void squeeze();

    // Both tables hold one key set: their keys were stored once.
    bool aceleasi_chei(const ValoriEvaluate& o) const { return c_ && c_ == o.c_; }
    // Entries in the common pool of key sets, the dead not yet swept out among them.
    static qsizetype intrari_in_bazin();

    iterator find(const QString& k) {
        const qsizetype i = loc(k);
        return i < 0 ? end() : la(i);
    }
    const_iterator find(const QString& k) const { return constFind(k); }
    const_iterator constFind(const QString& k) const {
        const qsizetype i = loc(k);
        return i < 0 ? cend() : la(i);
    }
    iterator begin() { return la(0); }
    iterator end() { return la(size()); }
    const_iterator begin() const { return la(0); }
    const_iterator end() const { return la(size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    // The (key, value) pairs, for structured bindings.
    Perechi asKeyValueRange() const { return Perechi(*this); }

    QList<QString> keys() const { return c_ ? c_->nume : QList<QString>(); }
    QList<double> values() const { return QList<double>(v_.begin(), v_.end()); }

    // The same keys with equal values, in any order.
    bool operator==(const ValoriEvaluate& o) const {
        if (size() != o.size()) return false;
        if (c_ == o.c_) return std::equal(v_.begin(), v_.end(), o.v_.begin());
        for (qsizetype i = 0; i < size(); ++i) {
            const qsizetype j = o.loc(c_->nume.at(i));
            if (j < 0 || !(o.v_[static_cast<size_t>(j)] == v_[static_cast<size_t>(i)]))
                return false;
        }
        return true;
    }

private:
    // The key's place, -1 when absent.
    qsizetype loc(const QString& k) const { return c_ ? c_->loc(k) : -1; }
    const_iterator la(qsizetype i) const {
        return {c_ ? c_->nume.constData() + i : nullptr, v_.data() + i};
    }
    iterator la(qsizetype i) { return {c_ ? c_->nume.constData() + i : nullptr, v_.data() + i}; }
    // Appends a key that is not there yet; its place.
    qsizetype adauga(const QString& k, double v);
    void scoate(qsizetype i);

    CheiPtr c_;
    std::vector<double> v_;
};
