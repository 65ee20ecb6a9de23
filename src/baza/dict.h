#pragma once

// Insertion-ordered map with hashed lookup. Key order is data in the drawing
// (fields, locked distances, variables), so iteration follows insertion;
// lookups must stay O(1) on large drawings.

#include <QHash>
#include <utility>
#include <vector>

template <typename K, typename V>
class DictOrdonat {
public:
    using Pereche = std::pair<K, V>;
    using iterator = typename std::vector<Pereche>::iterator;
    using const_iterator = typename std::vector<Pereche>::const_iterator;

    DictOrdonat() = default;
    DictOrdonat(std::initializer_list<Pereche> init) {
        for (const auto& p : init) seteaza(p.first, p.second);
    }

    qsizetype size() const { return static_cast<qsizetype>(elem_.size()); }
    bool empty() const { return elem_.empty(); }
    bool contine(const K& k) const { return index_.contains(k); }

    const V* gaseste(const K& k) const {
        auto it = index_.constFind(k);
        return it == index_.cend() ? nullptr : &elem_[static_cast<size_t>(*it)].second;
    }
    V* gaseste(const K& k) {
        auto it = index_.constFind(k);
        return it == index_.cend() ? nullptr : &elem_[static_cast<size_t>(*it)].second;
    }
    V valoare(const K& k, const V& implicit = V()) const {
        const V* v = gaseste(k);
        return v ? *v : implicit;
    }

    // Sets the value; a new key goes to the end, an existing one keeps its place.
    void seteaza(const K& k, V v) {
        auto it = index_.constFind(k);
        if (it != index_.cend()) {
            elem_[static_cast<size_t>(*it)].second = std::move(v);
            return;
        }
        index_.insert(k, static_cast<qsizetype>(elem_.size()));
        elem_.emplace_back(k, std::move(v));
    }

    V& operator[](const K& k) {
        auto it = index_.constFind(k);
        if (it != index_.cend()) return elem_[static_cast<size_t>(*it)].second;
        index_.insert(k, static_cast<qsizetype>(elem_.size()));
        elem_.emplace_back(k, V());
        return elem_.back().second;
    }

    bool sterge(const K& k) {
        auto it = index_.find(k);
        if (it == index_.end()) return false;
        size_t poz = static_cast<size_t>(*it);
        index_.erase(it);
        elem_.erase(elem_.begin() + static_cast<std::ptrdiff_t>(poz));
        for (size_t i = poz; i < elem_.size(); ++i)
            index_[elem_[i].first] = static_cast<qsizetype>(i);
        return true;
    }

    void clear() {
        elem_.clear();
        index_.clear();
    }

    // Room for `n` keys: a large table filled at once is not rehashed on the way.
    void rezerva(qsizetype n) {
        elem_.reserve(static_cast<size_t>(n));
        index_.reserve(n);
    }

    std::vector<K> chei() const {
        std::vector<K> r;
        r.reserve(elem_.size());
        for (const auto& p : elem_) r.push_back(p.first);
        return r;
    }

    iterator begin() { return elem_.begin(); }
    iterator end() { return elem_.end(); }
    const_iterator begin() const { return elem_.begin(); }
    const_iterator end() const { return elem_.end(); }

    // Equal content in the same order.
    bool operator==(const DictOrdonat& o) const { return elem_ == o.elem_; }

private:
    std::vector<Pereche> elem_;
    QHash<K, qsizetype> index_;
};
