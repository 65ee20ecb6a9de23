#pragma once

// Plain value types that several layers exchange.

#include "baza/dict.h"
#include "baza/punct_text.h" // PunctText, PuncteText: the stored points

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <iterator>
#include <utility>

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
// pairs are kept in one list, searched in order (hashed past sixteen keys).
// Iteration follows insertion; equality ignores order, as a hash's does.
class ValoriEvaluate {
    using Lista = DictOrdonat<QString, double>;
    template <class I, class R> class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = double;
        using pointer = R*;
        using reference = R&;
        Iter() = default;
        explicit Iter(I i) : i_(i) {}
        template <class J, class S>
        Iter(const Iter<J, S>& o) : i_(o.i_) {} // NOLINT: iterator to const_iterator
        const QString& key() const { return i_->first; }
        R& value() const { return i_->second; }
        R& operator*() const { return i_->second; }
        R* operator->() const { return &i_->second; }
        Iter& operator++() {
            ++i_;
            return *this;
        }
        Iter operator++(int) { return Iter(i_++); }
        bool operator==(const Iter& o) const { return i_ == o.i_; }

    private:
        template <class, class> friend class Iter;
        friend class ValoriEvaluate;
        I i_{};
    };

public:
    using key_type = QString;
    using mapped_type = double;
    using size_type = qsizetype;
    using iterator = Iter<Lista::iterator, double>;
    using const_iterator = Iter<Lista::const_iterator, const double>;

    ValoriEvaluate() = default;
    ValoriEvaluate(std::initializer_list<std::pair<QString, double>> init) {
        rezerva(static_cast<qsizetype>(init.size()));
        for (const auto& p : init)
            l_.seteaza(p.first, p.second);
    }

    qsizetype size() const { return l_.size(); }
    qsizetype count() const { return l_.size(); }
    qsizetype count(const QString& k) const { return contains(k) ? 1 : 0; }
    bool isEmpty() const { return l_.empty(); }
    bool empty() const { return l_.empty(); }
    bool contains(const QString& k) const { return l_.contine(k); }
    double value(const QString& k, double implicit = 0.0) const {
        const double* v = l_.gaseste(k);
        return v ? *v : implicit;
    }
    double operator[](const QString& k) const { return value(k); }
    double& operator[](const QString& k) { return l_[k]; }
    iterator insert(const QString& k, double v) {
        l_.seteaza(k, v);
        return find(k);
    }
    void insert(const ValoriEvaluate& o) {
        for (const auto& [k, v] : o.l_)
            l_.seteaza(k, v);
    }
    iterator emplace(const QString& k, double v) { return insert(k, v); }
    bool remove(const QString& k) { return l_.sterge(k); }
    double take(const QString& k) {
        const double v = value(k);
        l_.sterge(k);
        return v;
    }
    iterator erase(const_iterator it) {
        const auto poz = it.i_ - std::as_const(l_).begin();
        l_.sterge(it.key());
        return iterator(l_.begin() + poz);
    }
    void clear() { l_.clear(); }
    // Room for `n` keys.
    void rezerva(qsizetype n) { l_.rezerva(n); }
    void reserve(qsizetype n) { rezerva(n); }
    // Gives back the room reserved beyond the keys: for a table kept long.
    void squeeze() { l_.strange(); }

    iterator find(const QString& k) {
        const qsizetype i = l_.pozitie(k);
        return i < 0 ? end() : iterator(l_.begin() + i);
    }
    const_iterator find(const QString& k) const { return constFind(k); }
    const_iterator constFind(const QString& k) const {
        const qsizetype i = l_.pozitie(k);
        return i < 0 ? cend() : const_iterator(l_.begin() + i);
    }
    iterator begin() { return iterator(l_.begin()); }
    iterator end() { return iterator(l_.end()); }
    const_iterator begin() const { return const_iterator(l_.begin()); }
    const_iterator end() const { return const_iterator(l_.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    // The (key, value) pairs, for structured bindings.
    const Lista& asKeyValueRange() const { return l_; }

    QList<QString> keys() const {
        QList<QString> r;
        r.reserve(size());
        for (const auto& p : l_)
            r.append(p.first);
        return r;
    }
    QList<double> values() const {
        QList<double> r;
        r.reserve(size());
        for (const auto& p : l_)
            r.append(p.second);
        return r;
    }

    // The same keys with equal values, in any order.
    bool operator==(const ValoriEvaluate& o) const {
        if (size() != o.size()) return false;
        for (const auto& [k, v] : l_) {
            const double* w = o.l_.gaseste(k);
            if (!w || !(*w == v)) return false;
        }
        return true;
    }

private:
    Lista l_;
};
