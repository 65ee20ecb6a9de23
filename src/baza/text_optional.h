#pragma once

// An optional text in the room of one pointer. A shape holds several, mostly
// absent, in every copy of its fields: `std::optional` adds a flag and its
// padding to a whole text handle. A present text lives in a shared block that
// never changes once made, so copies share it, and so do values made one
// after another from equal texts; absence is no block. A null
// text and an empty one are both values, as they are in
// `std::optional<QString>`, and an empty field stays apart from a missing one
// through save and open.

#include <QString>
#include <atomic>
#include <compare>
#include <optional>
#include <type_traits>
#include <utility>

class TextOptional {
public:
    TextOptional() noexcept = default;
    TextOptional(std::nullopt_t) noexcept {}                 // NOLINT: as std::optional
    TextOptional(QString s) : n_(Bloc::nou(std::move(s))) {} // NOLINT: as std::optional
    // Whatever a text is made from, as std::optional's converting forms take it.
    template <class T>
    requires(std::is_constructible_v<QString, T> &&
             !std::is_same_v<std::remove_cvref_t<T>, QString> &&
             !std::is_same_v<std::remove_cvref_t<T>, TextOptional>) TextOptional(T&& t)
        : n_(Bloc::nou(QString(std::forward<T>(t)))) {} // NOLINT: as std::optional
    TextOptional(const std::optional<QString>& o) : n_(o ? Bloc::nou(*o) : nullptr) {} // NOLINT
    TextOptional(std::optional<QString>&& o) // NOLINT: as std::optional
        : n_(o ? Bloc::nou(std::move(*o)) : nullptr) {}

    TextOptional(const TextOptional& o) noexcept : n_(o.n_) { tine(n_); }
    TextOptional& operator=(const TextOptional& o) noexcept {
        tine(o.n_);
        lasa(n_);
        n_ = o.n_;
        return *this;
    }
    // A moved-from value stays engaged, holding a null text, as in
    // std::optional; so does absence.
    TextOptional(TextOptional&& o) noexcept : n_(o.n_) {
        if (n_) o.n_ = gol();
    }
    TextOptional& operator=(TextOptional&& o) noexcept {
        if (this == &o) return *this;
        lasa(n_);
        n_ = o.n_;
        if (n_) o.n_ = gol();
        return *this;
    }
    ~TextOptional() { lasa(n_); }

    bool has_value() const noexcept { return n_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }

    // The text; an absent one reads as a null text.
    const QString& operator*() const noexcept { return n_ ? n_->s : nul(); }
    const QString* operator->() const noexcept { return &**this; }
    const QString& value() const {
        if (!n_) throw std::bad_optional_access();
        return n_->s;
    }
    QString value_or(QString implicit) const { return n_ ? n_->s : std::move(implicit); }

    void reset() noexcept {
        lasa(n_);
        n_ = nullptr;
    }
    // The block is new, so the text may be changed through what this gives
    // until the value is copied.
    template <class... A> QString& emplace(A&&... a) {
        Bloc* b = new Bloc{{1}, QString(std::forward<A>(a)...)};
        lasa(n_);
        n_ = b;
        return b->s;
    }

    // Both share one block: copies of one value.
    bool acelasi_bloc(const TextOptional& o) const noexcept { return n_ == o.n_; }

    operator std::optional<QString>() const { // NOLINT: reads as std::optional
        return n_ ? std::optional<QString>(n_->s) : std::nullopt;
    }

    friend bool operator==(const TextOptional& a, const TextOptional& b) noexcept {
        return a.n_ == b.n_ || (a.n_ && b.n_ && a.n_->s == b.n_->s);
    }
    friend bool operator==(const TextOptional& a, const QString& b) noexcept {
        return a.n_ && a.n_->s == b;
    }
    // A literal or a view compared as the text it makes.
    template <class T>
    requires(std::is_constructible_v<QString, T> &&
             !std::is_same_v<std::remove_cvref_t<T>, QString> &&
             !std::is_same_v<std::remove_cvref_t<T>, TextOptional>) friend bool
    operator==(const TextOptional& a, const T& b) {
        return a.n_ && a.n_->s == b;
    }
    friend bool operator==(const TextOptional& a, std::nullopt_t) noexcept { return !a.n_; }
    friend bool operator==(const TextOptional& a, const std::optional<QString>& b) noexcept {
        return a.has_value() == b.has_value() && (!b || a.n_->s == *b);
    }

private:
    struct Bloc {
        std::atomic<int> ref{1};
        QString s;
        // A block holding `t`: one made lately on this thread for an equal
        // text, or a new one.
        static Bloc* nou(QString t);
    };
    // The null text a moved-from value holds: one block for the whole
    // program, never counted nor freed.
    static Bloc GOL;
    static Bloc* gol() noexcept { return &GOL; }
    static void tine(Bloc* b) noexcept {
        if (b && b != gol()) b->ref.fetch_add(1, std::memory_order_relaxed);
    }
    static void lasa(Bloc* b) noexcept {
        if (b && b != gol() && b->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
    }
    static const QString& nul() noexcept;

    Bloc* n_ = nullptr;
};
