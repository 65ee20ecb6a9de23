#include "baza/text_optional.h"

#include <array>

constinit TextOptional::Bloc TextOptional::GOL{{1}, QString()};

TextOptional::Bloc* TextOptional::Bloc::nou(QString t) {
    // A fill, an outline or a group is mostly set on many shapes in a row,
    // each from a text of its own or all from one: the blocks made last on
    // this thread are looked at first. A long text is not looked for, nor
    // kept alive here.
    constexpr qsizetype LUNGIME = 64;
    constexpr size_t LOCURI = 8;
    struct Recente {
        std::array<TextOptional, LOCURI> t;
        size_t urmator = 0;
    };
    if (t.size() > LUNGIME) return new Bloc{{1}, std::move(t)};
    thread_local Recente r;
    for (const TextOptional& v : r.t)
        if (v.n_ && v.n_->s.isNull() == t.isNull() && v.n_->s == t) {
            tine(v.n_);
            return v.n_;
        }
    Bloc* b = new Bloc{{1}, std::move(t)};
    TextOptional& loc = r.t[r.urmator];
    r.urmator = (r.urmator + 1) % LOCURI;
    tine(b);
    loc.reset();
    loc.n_ = b;
    return b;
}

const QString& TextOptional::nul() noexcept {
    static const QString n;
    return n;
}
