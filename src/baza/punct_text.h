#pragma once

// One stored point of a point list: x, y, bulge[, corner radius, corner
// kind][, node kind], every item a text (the first four numbers or formulas).
//
// A large drawing holds millions of such items, nearly all plain numbers.
// The first three are held as their double whenever their text is exactly
// what the numeric core writes for that double, so the text is made again on
// demand and every reader sees the same text it was given; any other text
// ("1.50", "1e3", " 1", a formula, an empty item) is kept as it is. A const
// read changes nothing, so several threads may read one point at once.

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <iterator>
#include <optional>

class PunctText {
public:
    // Reads items by value: a held number has no text to point into.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using difference_type = qsizetype;
        using value_type = QString;
        using pointer = void;
        using reference = QString;
        const_iterator() = default;
        const_iterator(const PunctText* p, qsizetype i) : p_(p), i_(i) {}
        QString operator*() const { return p_->at(i_); }
        QString operator[](qsizetype k) const { return p_->at(i_ + k); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) { return {p_, i_++}; }
        const_iterator& operator--() {
            --i_;
            return *this;
        }
        const_iterator operator--(int) { return {p_, i_--}; }
        const_iterator& operator+=(qsizetype k) {
            i_ += k;
            return *this;
        }
        const_iterator& operator-=(qsizetype k) {
            i_ -= k;
            return *this;
        }
        friend const_iterator operator+(const_iterator a, qsizetype k) { return a += k; }
        friend const_iterator operator+(qsizetype k, const_iterator a) { return a += k; }
        friend const_iterator operator-(const_iterator a, qsizetype k) { return a -= k; }
        friend qsizetype operator-(const const_iterator& a, const const_iterator& b) {
            return a.i_ - b.i_;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.i_ == b.i_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.i_ <=> b.i_;
        }

    private:
        const PunctText* p_ = nullptr;
        qsizetype i_ = 0;
    };
    // Item `i` of a point that may be changed: read as a text, and an
    // assignment to it changes the point. Its own text cannot be changed
    // in place (that would leave the point as it was).
    class Ref : public QString {
    public:
        Ref(PunctText* p, qsizetype i) : QString(p->at(i)), p_(p), i_(i) {}
        Ref(const Ref&) = delete;
        Ref& operator=(const QString& s) {
            p_->replace(i_, s);
            QString::operator=(s);
            return *this;
        }
        Ref& operator=(const Ref& o) { return *this = static_cast<const QString&>(o); }
        QChar operator[](qsizetype k) const { return at(k); }
        QChar front() const { return at(0); }
        QChar back() const { return at(size() - 1); }
        const QChar* data() const { return constData(); }
        const_iterator begin() const { return QString::begin(); }
        const_iterator end() const { return QString::end(); }
        template <class... A> void operator+=(A&&...) = delete;
        template <class... A> void append(A&&...) = delete;
        template <class... A> void prepend(A&&...) = delete;
        template <class... A> void insert(A&&...) = delete;
        template <class... A> void remove(A&&...) = delete;
        template <class... A> void removeIf(A&&...) = delete;
        template <class... A> void replace(A&&...) = delete;
        template <class... A> void chop(A&&...) = delete;
        template <class... A> void truncate(A&&...) = delete;
        template <class... A> void fill(A&&...) = delete;
        template <class... A> void resize(A&&...) = delete;
        template <class... A> void setNum(A&&...) = delete;
        template <class... A> void setUnicode(A&&...) = delete;
        template <class... A> void setUtf16(A&&...) = delete;
        template <class... A> void setRawData(A&&...) = delete;
        template <class... A> void erase(A&&...) = delete;
        template <class... A> void push_back(A&&...) = delete;
        template <class... A> void push_front(A&&...) = delete;
        template <class... A> void swap(A&&...) = delete;
        void clear() = delete;
        void detach() = delete;

    private:
        PunctText* p_;
        qsizetype i_;
    };
    using iterator = const_iterator;
    using value_type = QString;
    using size_type = qsizetype;
    using difference_type = qsizetype;

    PunctText() = default;
    PunctText(const QStringList& l); // NOLINT: a point is built from its texts
    PunctText(std::initializer_list<QString> l);

    qsizetype size() const { return n_; }
    qsizetype count() const { return n_; }
    qsizetype length() const { return n_; }
    bool isEmpty() const { return n_ == 0; }
    bool empty() const { return n_ == 0; }

    // Item `i` (0 <= i < size()). The result is const so that an assignment
    // to it, which would change nothing, does not compile.
    QString at(qsizetype i) const;
    const QString operator[](qsizetype i) const { return at(i); }
    Ref operator[](qsizetype i) { return Ref(this, i); }
    QString value(qsizetype i) const { return value(i, QString()); }
    QString value(qsizetype i, const QString& implicit) const;
    QString first() const { return at(0); }
    QString last() const { return at(n_ - 1); }
    QString front() const { return first(); }
    QString back() const { return last(); }
    // The double an item is held as: its text read as a plain number gives
    // the same double. Nothing for an item held as a text.
    std::optional<double> numar(qsizetype i) const {
        if (i < 0 || i >= n_ || fel(i) == FEL_TEXT) return std::nullopt;
        return nr_[i];
    }
    // Which of the core's layouts gives a held number's text: 1 (shortest
    // digits, no exponent: "2", "-0") or 2 (its repr: "2.0", "-0.0"); 0 for
    // an item held as a text. Lets a writer put the digits down itself.
    int fel_numar(qsizetype i) const { return i >= 0 && i < n_ ? fel(i) : FEL_TEXT; }

    void append(const QString& s);
    void append(const QStringList& l);
    void push_back(const QString& s) { append(s); }
    PunctText& operator<<(const QString& s) {
        append(s);
        return *this;
    }
    PunctText& operator+=(const QString& s) {
        append(s);
        return *this;
    }
    void replace(qsizetype i, const QString& s);
    void insert(qsizetype i, const QString& s);
    void removeAt(qsizetype i);
    void removeLast() { removeAt(n_ - 1); }
    void removeFirst() { removeAt(0); }
    // Cut to `n` items, or filled up with empty ones.
    void resize(qsizetype n);
    void reserve(qsizetype) {}
    void squeeze() {}
    void clear() { *this = PunctText(); }

    PunctText mid(qsizetype pos, qsizetype len = -1) const;
    // These items followed by `l`.
    PunctText operator+(const QStringList& l) const;
    QString join(QStringView sep) const;
    QString join(QChar sep) const;
    qsizetype indexOf(const QString& s, qsizetype from = 0) const;
    bool contains(const QString& s) const { return indexOf(s) >= 0; }

    QStringList lista() const;
    operator QStringList() const { return lista(); } // NOLINT: read as texts where a list is asked

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, n_}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    // Item by item equal texts. A text is held in one way only, so the held
    // forms are compared, never a text made for the purpose.
    friend bool operator==(const PunctText& a, const PunctText& b);
    friend bool operator==(const PunctText& a, const QStringList& b);
    friend size_t qHash(const PunctText& p, size_t seed = 0) { return p.hash(seed); }

private:
    // Items 0..2 may be held as numbers; 2 bits each: FEL_TEXT, or which of
    // the core's two layouts gives its text.
    static constexpr int NUMERE = 3;
    static constexpr quint8 FEL_TEXT = 0;
    static constexpr quint8 FEL_SIMPLU = 1; // shortest digits, no exponent: "2", "-0", "0.5"
    static constexpr quint8 FEL_REPR = 2;   // the core's repr: "2.0", "-0.0", "1e-05"
    struct Texte : QSharedData {
        QStringList l;
    };

    quint8 fel(qsizetype i) const { return i < NUMERE ? (fel_ >> (2 * i)) & 3 : FEL_TEXT; }
    // Position in texte_ of item i (held as a text).
    qsizetype loc_text(qsizetype i) const;
    size_t hash(size_t seed) const;

    double nr_[NUMERE]{};
    QSharedDataPointer<Texte> texte_;
    qint32 n_ = 0;
    quint8 fel_ = 0;
};

using PuncteText = QList<PunctText>;

namespace punct_text {
// How `t` is held: 1 (shortest digits, no exponent) or 2 (the core's repr)
// with `v` set, or 0 (kept as a text).
// Exposed for the tests of the forms.
int fel_numar(QStringView t, double& v);
// The text of `v` in the layout `fel`.
QString text_numar(double v, int fel);
} // namespace punct_text
