#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace baza {

// The calls that led to a point of the program, innermost first, as the
// return addresses read off the stack.
using Urma = std::vector<const void*>;

// The calls of the current thread up to the caller of this function; none
// when the stack cannot be read.
std::shared_ptr<const Urma> urma_aici();
// One readable line per call, outermost first.
QStringList apeluri(const Urma& urma);

} // namespace baza

// The one error base of the system: it carries a message already translated
// for the user, which is all that callers show, and the calls that led to
// it, for the crash log.
class Eroare : public std::exception {
public:
    explicit Eroare(QString mesaj)
        : mesaj_(std::move(mesaj)), utf8_(mesaj_.toStdString()), urma_(baza::urma_aici()) {}
    const QString& mesaj() const noexcept { return mesaj_; }
    const char* what() const noexcept override { return utf8_.c_str(); }
    const std::shared_ptr<const baza::Urma>& urma() const noexcept { return urma_; }

private:
    QString mesaj_;
    std::string utf8_;
    std::shared_ptr<const baza::Urma> urma_;
};
