#pragma once

// The check for a newer version of the program: the maker's versions file,
// one row per product, read on demand and once, silently, a few seconds
// after start-up. A newer version shows a green button in the status bar.

#include <QObject>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

class QMainWindow;
class QNetworkAccessManager;
class QPushButton;
class QSettings;

namespace comenzi {
struct Dialoguri;
}

namespace actualizari {

using Json = nlohmann::ordered_json;

// Where the versions file is: HALVORIN_VERSIUNI when set (even empty), else
// the maker's file. A location with "://" is a URL, anything else a local
// file. Read once, at start-up; tests replace it.
extern QString URL;
// The download page when the row names none.
extern QString PAGINA;
inline constexpr int INTARZIERE_MS = 4000;
inline constexpr int TIMEOUT_S = 6;
// The versions file is small: more than this is no versions file.
inline constexpr qint64 MARIME_MAX = 1 << 20;

using Tuplu = std::vector<long long>;
// The whole numbers of a version, split at the points; empty when any part
// is not one (a suffix, an empty part) or the value is neither a text nor a
// number.
Tuplu _tuplu(const Json& v);
// The text a version value shows as: a text as it is, a number in its
// shortest form with a point (1.10 gives 1.1, 2.0 gives 2.0).
QString _text(const Json& v);
// The product's row of the versions file's text, none when the text is not
// JSON, its top is not an object, the row is missing or no object, or its
// version does not read.
std::optional<Json> citeste(const QByteArray& continut, const QString& nume);
// A local versions file: only a regular file of at most MARIME_MAX bytes.
std::optional<QByteArray> _citeste_fisier(const QString& cale);
// What is new, in the current language.
QString _noutati(const Json& rand);
// Whether this is the packaged program rather than a development build.
bool _compilat();
// Whether the program runs from a Microsoft Store installation.
bool _din_store();

// The window's checker, a child of the window. Replies arrive on the
// user-interface thread; one still on its way when the checker goes is
// aborted and dropped.
class Verificare : public QObject {
    Q_OBJECT

public:
    Verificare(QMainWindow* f, const QString& nume, const QString& versiune);
    ~Verificare() override;

    // Starts one check; each call reads the file anew.
    void porneste(bool la_cerere = false);
    // The store of the skipped version, apart from the program's own.
    std::unique_ptr<QSettings> _setari() const;
    void _primit(const std::optional<Json>& rand, bool la_cerere);
    void _arata_butonul(const Json& rand);
    void dialog(const Json& rand);

    QMainWindow* f;
    QString nume;
    QString versiune;
    QPushButton* buton = nullptr;
    std::optional<Json> _rand;
    // Opens the download page; the process's hooks unless the window sets its own.
    comenzi::Dialoguri* dialoguri;
    QNetworkAccessManager* nam;
};

// Makes the window's checker and, in the packaged program outside the store
// or with HALVORIN_ACTUALIZARI=1, schedules its silent check.
Verificare* porneste(QMainWindow* f, const QString& nume, const QString& versiune);
// The check on demand, through the window's checker, made when `slot` has none.
void la_cerere(QMainWindow* f, Verificare*& slot, const QString& nume, const QString& versiune);

} // namespace actualizari
