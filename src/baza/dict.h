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
#include <QString>
#include <iterator>
#include <memory>
#include <type_traits>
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

// The keys of tables that hold only their values: names in order and, past
// the threshold, their index. Tables with the same keys in the same order
// share one; a set is changed only while one table alone holds it and it is
// not in the common pool.
struct SetChei {
    // Beyond this many keys the set keeps its hash.
    static constexpr qsizetype PRAG_INDEX = 16;
    QList<QString> nume;
    QHash<QString, qsizetype> index;
    bool comun = false; // in the pool: never changed again

    // The key's place, -1 when absent.
    qsizetype loc(const QString& k) const {
        if (nume.size() <= PRAG_INDEX) {
            for (qsizetype i = 0; i < nume.size(); ++i)
                if (nume.at(i) == k) return i;
            return -1;
        }
        const auto it = index.constFind(k);
        return it == index.cend() ? -1 : *it;
    }
};
using SetCheiPtr = std::shared_ptr<const SetChei>;

namespace set_chei {
// The set `c` holds, made the holder's own first when another holds it too.
SetChei& proprii(SetCheiPtr& c);
// Appends a key that is not there yet; its place.
qsizetype adauga(SetCheiPtr& c, const QString& k);
void scoate(SetCheiPtr& c, qsizetype i);
// Room for `n` keys, unless the set is shared: it is copied only when a key comes.
void rezerva(SetCheiPtr& c, qsizetype n);
// For a holder of `n` keys whose set may name more after them: appends `k`
// as its key `n`. A set that already names `k` there, or a set this thread
// pooled lately with the same first keys and `k` after them, is taken as it
// is; otherwise the holder's own set of the first `n` keys gets `k`.
void anexeaza(SetCheiPtr& c, qsizetype n, const QString& k);
// The holder's own set of exactly its first `n` keys.
SetChei& primele(SetCheiPtr& c, qsizetype n);
// The set other holders of these names in this order hold, from the common
// pool: for a table kept long.
void comun(SetCheiPtr& c);
// Entries in the common pool, the dead not yet swept out among them.
qsizetype intrari_in_bazin();
} // namespace set_chei

// A map of texts to texts (a shape's fields, labels): a large drawing holds
// one per shape, and shapes of one kind have the same keys in the same
// order. The keys live in a key set such maps share once kept (`strange`);
// a map holds its values. A map being filled follows a pooled set while its
// keys come in that set's order, so it copies no names: its keys are the
// set's first `size()`. Its pairs are read through references to the key
// and the value; keys are changed only through the map.
template <> class DictOrdonat<QString, QString> {
    template <bool C> class Iter {
    public:
        using Valoare = std::conditional_t<C, const QString, QString>;
        // A pair of references: `first` the key, `second` the value.
        struct Ref {
            const QString& first;
            Valoare& second;
            operator std::pair<QString, QString>() const { return {first, second}; } // NOLINT
        };
        struct Sageata {
            Ref r;
            const Ref* operator->() const { return &r; }
        };
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::pair<QString, QString>;
        using reference = Ref;
        using pointer = Sageata;
        Iter() = default;
        Iter(const QString* k, Valoare* v) : k_(k), v_(v) {}
        template <bool D, class = std::enable_if_t<C && !D>>
        Iter(const Iter<D>& o) : k_(o.k_), v_(o.v_) {} // NOLINT: iterator to const_iterator
        Ref operator*() const { return {*k_, *v_}; }
        Sageata operator->() const { return {**this}; }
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
        template <bool> friend class Iter;
        const QString* k_ = nullptr;
        Valoare* v_ = nullptr;
    };

public:
    using Pereche = std::pair<QString, QString>;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    static constexpr qsizetype PRAG_INDEX = SetChei::PRAG_INDEX;

    DictOrdonat() = default;
    DictOrdonat(std::initializer_list<Pereche> init) {
        rezerva(static_cast<qsizetype>(init.size()));
        for (const auto& p : init)
            seteaza(p.first, p.second);
    }

    qsizetype size() const { return v_.size(); }
    bool empty() const { return v_.isEmpty(); }
    bool contine(const QString& k) const { return loc(k) >= 0; }
    qsizetype pozitie(const QString& k) const { return loc(k); }

    const QString* gaseste(const QString& k) const {
        const qsizetype i = loc(k);
        return i < 0 ? nullptr : &v_.at(i);
    }
    QString* gaseste(const QString& k) {
        const qsizetype i = loc(k);
        return i < 0 ? nullptr : &v_[i];
    }
    QString valoare(const QString& k, const QString& implicit = QString()) const {
        const QString* v = gaseste(k);
        return v ? *v : implicit;
    }

    void seteaza(const QString& k, QString v) {
        if (QString* x = gaseste(k)) {
            *x = std::move(v);
            return;
        }
        set_chei::anexeaza(c_, v_.size(), k);
        v_.append(std::move(v));
    }

    QString& operator[](const QString& k) {
        if (QString* x = gaseste(k)) return *x;
        set_chei::anexeaza(c_, v_.size(), k);
        v_.append(QString());
        return v_.last();
    }

    bool sterge(const QString& k) {
        const qsizetype i = loc(k);
        if (i < 0) return false;
        set_chei::primele(c_, v_.size());
        set_chei::scoate(c_, i);
        v_.removeAt(i);
        return true;
    }

    void clear() {
        c_.reset();
        v_.clear();
    }

    void rezerva(qsizetype n) {
        v_.reserve(n);
        set_chei::rezerva(c_, n);
    }

    // Gives back the room reserved beyond the keys, and takes the key set
    // other maps with these keys in this order hold.
    void strange() {
        v_.squeeze();
        if (!c_ || (c_->comun && c_->nume.size() == v_.size())) return;
        if (c_->nume.size() != v_.size()) set_chei::primele(c_, v_.size());
        set_chei::comun(c_);
    }

    std::vector<QString> chei() const {
        return c_ ? std::vector<QString>(c_->nume.cbegin(), c_->nume.cbegin() + size())
                  : std::vector<QString>();
    }
    // The key at a place in the order, and its value.
    const QString& cheie(qsizetype i) const { return c_->nume.at(i); }
    const QString& valoare_la(qsizetype i) const { return v_.at(i); }

    // The pooled key set the keys are read from, or null. A pooled set never
    // changes: with the size it tells the keys.
    const void* chei_comune() const { return c_ && c_->comun ? c_.get() : nullptr; }
    // Another map holds the same values: a change would copy them first.
    bool impartit() const { return !v_.isDetached(); }
    // Both maps hold one key set: their keys were stored once.
    bool aceleasi_chei(const DictOrdonat& o) const {
        return c_ && c_ == o.c_ && size() == o.size();
    }

    // Changing through these makes the values this map's own first.
    iterator begin() { return {k(), v_.data()}; }
    iterator end() { return {k() + size(), v_.data() + size()}; }
    const_iterator begin() const { return {k(), v_.constData()}; }
    const_iterator end() const { return {k() + size(), v_.constData() + size()}; }

    // Equal content in the same order.
    bool operator==(const DictOrdonat& o) const {
        if (size() != o.size()) return false;
        if (c_ != o.c_)
            for (qsizetype i = 0; i < size(); ++i)
                if (c_->nume.at(i) != o.c_->nume.at(i)) return false;
        return v_ == o.v_;
    }

private:
    qsizetype loc(const QString& k) const {
        const qsizetype i = c_ ? c_->loc(k) : -1;
        return i < v_.size() ? i : -1;
    }
    const QString* k() const { return c_ ? c_->nume.constData() : nullptr; }

    SetCheiPtr c_;
    QList<QString> v_;
};
