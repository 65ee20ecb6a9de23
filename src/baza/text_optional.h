#pragma once

// An optional text in the room of one text. A shape holds several, mostly
// absent, in every copy of its fields: `std::optional` adds a flag and its
// padding to each. Absence is a mark no text made elsewhere points to, so a
// null text and an empty one are both values, as they are in
// `std::optional<QString>`, and an empty field stays apart from a missing
// one through save and open.

#include <QString>
#include <compare>
#include <optional>
#include <type_traits>
#include <utility>

class TextOptional {
public:
    TextOptional() noexcept : s_(absenta()) {}
    TextOptional(std::nullopt_t) noexcept : s_(absenta()) {} // NOLINT: as std::optional
    TextOptional(QString s) noexcept : s_(std::move(s)) {}   // NOLINT: as std::optional
    // Whatever a text is made from, as std::optional's converting forms take it.
    template <class T>
    requires(std::is_constructible_v<QString, T> &&
             !std::is_same_v<std::remove_cvref_t<T>, QString> &&
             !std::is_same_v<std::remove_cvref_t<T>, TextOptional>) TextOptional(T&& t)
        : s_(std::forward<T>(t)) {} // NOLINT: as std::optional
    TextOptional(const std::optional<QString>& o) : s_(o ? *o : absenta()) {} // NOLINT
    TextOptional(std::optional<QString>&& o) noexcept                         // NOLINT
        : s_(o ? std::move(*o) : absenta()) {}

    TextOptional(const TextOptional&) = default;
    TextOptional& operator=(const TextOptional&) = default;
    // A moved-from value stays engaged, as in std::optional; so does absence.
    TextOptional(TextOptional&& o) noexcept : s_(std::move(o.s_)) {
        if (!has_value()) o.s_ = absenta();
    }
    TextOptional& operator=(TextOptional&& o) noexcept {
        s_ = std::move(o.s_);
        o.s_ = has_value() ? QString() : absenta();
        return *this;
    }

    bool has_value() const noexcept { return s_.data_ptr().data() != marca(); }
    explicit operator bool() const noexcept { return has_value(); }

    // The text; an absent one reads as a null text, never as the mark.
    const QString& operator*() const noexcept { return has_value() ? s_ : nul(); }
    const QString* operator->() const noexcept { return &**this; }
    const QString& value() const {
        if (!has_value()) throw std::bad_optional_access();
        return s_;
    }
    QString value_or(QString implicit) const { return has_value() ? s_ : std::move(implicit); }

    void reset() noexcept { s_ = absenta(); }
    template <class... A> QString& emplace(A&&... a) {
        s_ = QString(std::forward<A>(a)...);
        return s_;
    }

    operator std::optional<QString>() const { // NOLINT: reads as std::optional
        return has_value() ? std::optional<QString>(s_) : std::nullopt;
    }

    friend bool operator==(const TextOptional& a, const TextOptional& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.s_ == b.s_);
    }
    friend bool operator==(const TextOptional& a, const QString& b) noexcept {
        return a.has_value() && a.s_ == b;
    }
    // A literal or a view compared as the text it makes.
    template <class T>
    requires(std::is_constructible_v<QString, T> &&
             !std::is_same_v<std::remove_cvref_t<T>, QString> &&
             !std::is_same_v<std::remove_cvref_t<T>, TextOptional>) friend bool
    operator==(const TextOptional& a, const T& b) {
        return a.has_value() && a.s_ == b;
    }
    friend bool operator==(const TextOptional& a, std::nullopt_t) noexcept {
        return !a.has_value();
    }
    friend bool operator==(const TextOptional& a, const std::optional<QString>& b) noexcept {
        return a.has_value() == b.has_value() && (!b || a.s_ == *b);
    }

private:
    // Its address alone is the mark: one object for the whole program.
    static const char16_t MARCA[1];
    static const char16_t* marca() noexcept { return MARCA; }
    static QString absenta() noexcept {
        return QString(QStringPrivate(nullptr, const_cast<char16_t*>(marca()), 0));
    }
    static const QString& nul() noexcept;

    QString s_;
};
