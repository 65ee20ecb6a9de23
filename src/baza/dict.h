#pragma once

// Insertion-ordered map with hashed lookup. Key order is data in the drawing
// (fields, locked distances, variables), so iteration follows insertion;
// lookups must stay O(1) on large drawings. A map of a few keys (a shape's
// fields) is searched in order instead: its hash would hold far more memory
// than its keys, each shape of a large drawing one, and save no time.
// Copies share their pairs until one of them changes (implicitly shared, as
// Qt's containers are), so a shape's remembered state and the worker's copy
// of a drawing hold its fields once.

#include <QHash>
#include <QList>
#include <utility>
#include <vector>

template <typename K, typename V> class DictOrdonat {
public:
    using Pereche = std::pair<K, V>;
    using iterator = typename QList<Pereche>::iterator;
    using const_iterator = typename QList<Pereche>::const_iterator;

    // Beyond this many keys the map keeps its hash.
    static constexpr qsizetype PRAG_INDEX = 16;

    DictOrdonat() = default;
    DictOrdonat(std::initializer_list<Pereche> init) {
        for (const auto& p : init)
            seteaza(p.first, p.second);
    }

    qsizetype size() const { return elem_.size(); }
    bool empty() const { return elem_.isEmpty(); }
    bool contine(const K& k) const { return loc(k) >= 0; }
    // The key's place in the order, -1 when absent.
    qsizetype pozitie(const K& k) const { return loc(k); }

    const V* gaseste(const K& k) const {
        const qsizetype i = loc(k);
        return i < 0 ? nullptr : &elem_.at(i).second;
    }
    V* gaseste(const K& k) {
        const qsizetype i = loc(k);
        return i < 0 ? nullptr : &elem_[i].second;
    }
    V valoare(const K& k, const V& implicit = V()) const {
        const V* v = gaseste(k);
        return v ? *v : implicit;
    }

    // Sets the value; a new key goes to the end, an existing one keeps its place.
    void seteaza(const K& k, V v) {
        if (V* x = gaseste(k)) {
            *x = std::move(v);
            return;
        }
        elem_.emplace_back(k, std::move(v));
        indexeaza_ultima();
    }

    V& operator[](const K& k) {
        if (V* x = gaseste(k)) return *x;
        elem_.emplace_back(k, V());
        indexeaza_ultima();
        return elem_.back().second;
    }

    bool sterge(const K& k) {
        const qsizetype i = loc(k);
        if (i < 0) return false;
        elem_.removeAt(i);
        if (index_.isEmpty()) return true;
        index_.remove(k);
        if (elem_.size() <= PRAG_INDEX) {
            index_ = {};
            return true;
        }
        for (qsizetype j = i; j < elem_.size(); ++j)
            index_[elem_.at(j).first] = j;
        return true;
    }

    void clear() {
        elem_.clear();
        index_.clear();
    }

    // Room for `n` keys: a large table filled at once is not rehashed on the way.
    void rezerva(qsizetype n) {
        elem_.reserve(n);
        if (n > PRAG_INDEX) index_.reserve(n);
    }

    // Gives back the room reserved beyond the keys.
    void strange() {
        elem_.squeeze();
        if (!index_.isEmpty()) index_.squeeze();
    }

    std::vector<K> chei() const {
        std::vector<K> r;
        r.reserve(static_cast<size_t>(elem_.size()));
        for (const auto& p : elem_)
            r.push_back(p.first);
        return r;
    }

    // Another map holds the same pairs: a change would copy them first.
    bool impartit() const { return !elem_.isDetached(); }

    // Changing through these makes the pairs this map's own first.
    iterator begin() { return elem_.begin(); }
    iterator end() { return elem_.end(); }
    const_iterator begin() const { return elem_.cbegin(); }
    const_iterator end() const { return elem_.cend(); }

    // Equal content in the same order.
    bool operator==(const DictOrdonat& o) const { return elem_ == o.elem_; }

private:
    // The key's place, -1 when absent.
    qsizetype loc(const K& k) const {
        if (elem_.size() <= PRAG_INDEX) {
            for (qsizetype i = 0; i < elem_.size(); ++i)
                if (elem_.at(i).first == k) return i;
            return -1;
        }
        auto it = index_.constFind(k);
        return it == index_.cend() ? -1 : *it;
    }

    // The key just appended, once the map is past the threshold: all of
    // them at the first time.
    void indexeaza_ultima() {
        if (elem_.size() <= PRAG_INDEX) return;
        if (index_.isEmpty()) {
            index_.reserve(elem_.size());
            for (qsizetype i = 0; i < elem_.size(); ++i)
                index_.insert(elem_.at(i).first, i);
            return;
        }
        index_.insert(elem_.constLast().first, elem_.size() - 1);
    }

    QList<Pereche> elem_;
    QHash<K, qsizetype> index_;
};
