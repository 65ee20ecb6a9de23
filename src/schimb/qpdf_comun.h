#pragma once

// What the qpdf layers share; C++17, as their sources are.

#include <algorithm>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFLogger.hh>
#include <stdexcept>
#include <string>

namespace qpdf_comun {

// Collects a stream's data and refuses more than `max` bytes.
class Colector : public Pipeline {
public:
    Colector(std::string& o, size_t max) : Pipeline("colector", nullptr), o_(o), max_(max) {}
    void write(unsigned char const* date, size_t n) override {
        if (o_.size() + n > max_) throw std::length_error("stream too large");
        o_.append(reinterpret_cast<const char*>(date), n);
    }
    void finish() override {}

private:
    std::string& o_;
    size_t max_;
};

// Keeps a stream's first `max` bytes, then stops it: what follows is never
// decoded.
class Primele : public Pipeline {
public:
    struct Plin {};
    Primele(std::string& o, size_t max) : Pipeline("primele", nullptr), o_(o), max_(max) {}
    void write(unsigned char const* date, size_t n) override {
        const size_t k = std::min(n, max_ - o_.size());
        o_.append(reinterpret_cast<const char*>(date), k);
        if (o_.size() == max_) throw Plin{};
    }
    void finish() override {}

private:
    std::string& o_;
    size_t max_;
};

// Counts a stream's first `max` bytes, keeping none, then stops it as
// Primele does.
class Numarator : public Pipeline {
public:
    explicit Numarator(size_t max) : Pipeline("numarator", nullptr), max_(max) {}
    size_t n = 0;
    void write(unsigned char const*, size_t k) override {
        n += std::min(k, max_ - n);
        if (n == max_) throw Primele::Plin{};
    }
    void finish() override {}

private:
    size_t max_;
};

inline void fara_mesaje(QPDFLogger& l) {
    l.setWarn(l.discard());
    l.setInfo(l.discard());
    l.setError(l.discard());
}

// No warning reaches the terminal; callers count them instead.
inline void tacut(QPDF& q) {
    // Objects that belong to no file warn through the process's logger.
    static const bool implicit = (fara_mesaje(*QPDFLogger::defaultLogger()), true);
    (void)implicit;
    auto l = QPDFLogger::create();
    fara_mesaje(*l);
    q.setLogger(l);
    q.setSuppressWarnings(true);
}

} // namespace qpdf_comun
