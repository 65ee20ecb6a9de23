#pragma once

#include <QString>
#include <exception>
#include <string>

// The one error base of the system: it carries a message already translated
// for the user, which is all that callers show.
class Eroare : public std::exception {
public:
    explicit Eroare(QString mesaj) : mesaj_(std::move(mesaj)), utf8_(mesaj_.toStdString()) {}
    const QString& mesaj() const noexcept { return mesaj_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString mesaj_;
    std::string utf8_;
};
