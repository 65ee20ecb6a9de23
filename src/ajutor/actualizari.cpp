/*
 * Checks whether a newer version of the program is offered and lets the user download it, put it
 * off or skip it. Verificare::porneste gets the versions file from a URL or a local path; both
 * ways lead through citeste to the product's row and then to _primit, which compares versions. A
 * silent check speaks only through the status bar button, while one on demand also answers with a
 * message or the dialog. The row kept in `_rand` serves later clicks on the button, and the
 * skipped version kept in the settings quiets only the silent check.
 */
#include "ajutor/actualizari.h"

#include "baza/adrese.h"
#include "baza/numere.h"
#include "comenzi/dialoguri.h"
#include "limbi/limbi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <climits>
#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace actualizari {

namespace {

QString url_implicit() {
    if (qEnvironmentVariableIsSet("HALVORIN_VERSIUNI")) return qEnvironmentVariable("HALVORIN_VERSIUNI");
    return QString::fromUtf8(adrese::SITE) + QStringLiteral("/versiuni.json");
}

// Written by the dialog's skip button and read by _primit for silent checks; both must use the
// same key.
const QString CHEIE_SARI = QStringLiteral("actualizari/sari");

// A whole number as the dynamic language's int() reads one part: blanks
// around, a sign, decimal digits; nothing beyond 64 bits.
std::optional<long long> intreg(const QString& s) {
    // Conversion to Latin-1 may drop characters it cannot hold or turn them into question marks.
    // The size comparison catches the first case, the digit test below the second.
    const QByteArray b = s.trimmed().toLatin1();
    if (b.isEmpty() || s.trimmed().size() != b.size()) return std::nullopt;
    // Skips one sign; a sign with nothing after it is no number.
    qsizetype i = (b[0] == '+' || b[0] == '-') ? 1 : 0;
    if (i == b.size()) return std::nullopt;
    for (qsizetype k = i; k < b.size(); ++k)
        if (b[k] < '0' || b[k] > '9') return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look too large.
    errno = 0;
    char* capat = nullptr;
    const long long v = std::strtoll(b.constData(), &capat, 10);
    if (errno == ERANGE) return std::nullopt;
    return v;
}

void informatie(QWidget* parinte, const QString& text) {
    QMessageBox m(QMessageBox::Information, limbi::tr("Updates"), text, QMessageBox::Ok, parinte);
    m.exec();
}

} // namespace

// Each check reads this variable again, so a new value counts from the next call of porneste.
QString URL = url_implicit();
QString PAGINA = QString::fromUtf8(adrese::SITE);

// A value that is neither text nor number, such as null or a boolean, gives an empty text.
QString _text(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::fromStdString(v.dump());
    if (v.is_number_float()) return numere::reprQ(v.get<double>());
    return {};
}

// Versions are compared as vectors, part by part: "1.10" gives {1, 10} and is above "1.9", {1, 9},
// which a comparison of texts would get wrong. A shorter one is below its own extension, so {1, 2}
// is less than {1, 2, 0}. The empty result for an unreadable version is below all others.
Tuplu _tuplu(const Json& v) {
    if (!v.is_string() && !v.is_number()) return {};
    Tuplu t;
    for (const QString& parte : _text(v).split(u'.')) {
        const auto n = intreg(parte);
        // One bad part voids the whole version: "1.2b" gives an empty result, not {1}.
        if (!n) return {};
        t.push_back(*n);
    }
    return t;
}

std::optional<Json> citeste(const QByteArray& continut, const QString& nume) {
    // With exceptions turned off, bad JSON gives a discarded value, which is no object and so
    // fails the next test.
    const Json j = Json::parse(continut.constData(), continut.constData() + continut.size(),
                               nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto rand = j.find(nume.toStdString());
    if (rand == j.end() || !rand->is_object()) return std::nullopt;
    // A row whose version does not read is refused here, so _primit can tell "no answer" from "not
    // newer".
    if (_tuplu(rand->value("versiune", Json())).empty()) return std::nullopt;
    return *rand;
}

std::optional<QByteArray> _citeste_fisier(const QString& cale) {
    // A FIFO would never end and a device like /dev/zero never stop: only a
    // regular file of a versions file's size is read.
#ifdef _WIN32
    const QFileInfo fi(cale);
    if (!fi.isFile() || fi.size() > MARIME_MAX) return std::nullopt;
#else
    // The file is examined before it is opened, because opening a FIFO for reading can already
    // block.
    struct stat st {};
    if (::stat(QFile::encodeName(cale).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > MARIME_MAX)
        return std::nullopt;
#endif
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte beyond the limit is asked for, so that a file which has grown since its size was
    // checked is noticed and refused instead of being cut.
    const QByteArray b = f.read(MARIME_MAX + 1);
    if (b.size() > MARIME_MAX) return std::nullopt;
    return b;
}

// Takes either one text for all languages or a map from language code to text. The current
// language is tried first, then English, and an empty text counts as missing: with Romanian
// current, {"ro": "", "en": "Faster"} gives "Faster".
QString _noutati(const Json& rand) {
    const auto it = rand.find("noutati");
    if (it == rand.end()) return {};
    const Json& n = *it;
    if (n.is_string()) return QString::fromStdString(n.get<std::string>());
    if (!n.is_object()) return {};
    for (const std::string& cod : {limbi::curenta().toStdString(), std::string("en")}) {
        const auto e = n.find(cod);
        if (e != n.end() && e->is_string() && !e->get<std::string>().empty())
            return QString::fromStdString(e->get<std::string>());
    }
    return {};
}

// Fixed when the program is built, by whether QUILVANE_COMPILAT is defined.
bool _compilat() {
#ifdef QUILVANE_COMPILAT
    return true;
#else
    return false;
#endif
}

// Judged by the path of the running program. Separators and case are evened out first, so the
// spelling of the WindowsApps folder does not matter.
bool _din_store() {
    const QString cale = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    return cale.toLower().contains(QStringLiteral("\\windowsapps\\"));
}

// ---------------------------------------------------------------------------

Verificare::Verificare(QMainWindow* f_, const QString& nume_, const QString& versiune_)
    : QObject(f_), f(f_), nume(nume_), versiune(versiune_), dialoguri(&comenzi::dialoguri()),
      nam(new QNetworkAccessManager(this)) {}

// The replies are children of `nam`, which the QObject base would delete only after this class's
// own members are gone, so they are dealt with here.
Verificare::~Verificare() {
    // Quitting never waits for the maker's site: what is still on its way is dropped.
    for (QNetworkReply* r : nam->findChildren<QNetworkReply*>()) {
        // abort() emits finished at once; without the disconnect the handler would run _primit on
        // an object being destroyed.
        disconnect(r, nullptr, this, nullptr);
        r->abort();
    }
}

// Opens the settings under the product's name, so each product keeps its own skipped version. The
// caller owns the object, and its destruction writes out what was changed.
std::unique_ptr<QSettings> Verificare::_setari() const {
    return std::make_unique<QSettings>(QStringLiteral("Halvorin"), nume);
}

// `la_cerere` is true when the user asked: it travels with the request to _primit, which then
// reports failure and "up to date" as well.
void Verificare::porneste(bool la_cerere) {
    if (la_cerere && _din_store()) {
        informatie(f, limbi::tr("This copy is updated by Microsoft Store."));
        return;
    }
    if (URL.contains(QStringLiteral("://"))) {
        QNetworkRequest cerere{QUrl(URL)};
        // Redirects are followed, but not from https down to http.
        cerere.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::NoLessSafeRedirectPolicy);
        cerere.setTransferTimeout(TIMEOUT_S * 1000);
        QNetworkReply* r = nam->get(cerere);
        // Stops an oversized answer while it is still arriving. The abort ends in finished with an
        // error, so the row stays empty as after any failed download.
        connect(r, &QNetworkReply::downloadProgress, this, [r](qint64 primit, qint64) {
            if (primit > MARIME_MAX) r->abort();
        });
        connect(r, &QNetworkReply::finished, this, [this, r, la_cerere] {
            // The reply is still emitting its signal here, so its deletion is left to the event
            // loop.
            r->deleteLater();
            std::optional<Json> rand;
            if (r->error() == QNetworkReply::NoError) {
                const QByteArray b = r->readAll();
                // The size is tested on the complete body too, not only on the progress reports.
                if (b.size() <= MARIME_MAX) rand = citeste(b, nume);
            }
            _primit(rand, la_cerere);
        });
        return;
    }
    // The answer comes later, as from the network, never inside this call.
    QTimer::singleShot(0, this, [this, la_cerere] {
        const auto b = _citeste_fisier(URL);
        _primit(b ? citeste(*b, nume) : std::nullopt, la_cerere);
    });
}

// Both sources end here, with no row when the reading failed. A silent check then says nothing at
// all.
void Verificare::_primit(const std::optional<Json>& rand, bool la_cerere) {
    const bool nou =
        rand && _tuplu(rand->value("versiune", Json())) > _tuplu(Json(versiune.toStdString()));
    if (!la_cerere) {
        // Only the very version that was skipped stays quiet: after skipping "2.1", a row with
        // "2.2" shows the button again. A check on demand does not look at the skipped version.
        if (nou && _setari()->value(CHEIE_SARI, QString()).toString() !=
                       _text(rand->value("versiune", Json())))
            _arata_butonul(*rand);
        return;
    }
    if (!rand) {
        informatie(f, limbi::tr("Could not check for updates right now. Check your internet "
                                "connection."));
    } else if (nou) {
        _arata_butonul(*rand);
        dialog(*rand);
    } else {
        informatie(f, limbi::tr("You have the latest version ({v}).",
                                {{QStringLiteral("v"), versiune}}));
    }
}

// The button is made once and reused by later checks, which replace its text and row and show it
// again if skipping had hidden it.
void Verificare::_arata_butonul(const Json& rand) {
    if (!buton) {
        buton = new QPushButton;
        buton->setFlat(true);
        buton->setCursor(Qt::PointingHandCursor);
        buton->setToolTip(limbi::tr("Click: what is new and where to download it."));
        buton->setStyleSheet(QStringLiteral(
            "QPushButton { font-weight:600; color:#0b3d1c; background:#bfe8c9; border:1px "
            "solid #2e7d46; border-radius:4px; padding:1px 8px; }"));
        // The row is read from `_rand` at the moment of the click, so the dialog shows the latest
        // one received.
        connect(buton, &QPushButton::clicked, this, [this] {
            if (_rand) dialog(*_rand);
        });
        f->statusBar()->addPermanentWidget(buton);
    }
    _rand = rand;
    buton->setText(limbi::tr("New version: {v}",
                             {{QStringLiteral("v"), _text(rand.value("versiune", Json()))}}));
    buton->show();
}

// Shows the offer and waits for the choice. "Later" has no branch below: it stores nothing, so the
// next check offers the version again.
void Verificare::dialog(const Json& rand) {
    const QString v = _text(rand.value("versiune", Json()));
    QString text = QStringLiteral("<b>") +
                   limbi::tr("{app} {v} is available (you have {a}).",
                             {{QStringLiteral("app"), nume},
                              {QStringLiteral("v"), v},
                              {QStringLiteral("a"), versiune}}) +
                   QStringLiteral("</b>");
    const QString noutati = _noutati(rand);
    if (!noutati.isEmpty())
        text += QStringLiteral("<br><br>") + limbi::tr("What is new:") + QStringLiteral("<br>") +
                QString(noutati).replace(u'\n', QStringLiteral("<br>"));
    text += QStringLiteral("<br><br>") + limbi::tr("Your projects and settings stay as they are.");

    QMessageBox m(f);
    m.setWindowTitle(limbi::tr("Updates"));
    m.setIcon(QMessageBox::Information);
    m.setTextFormat(Qt::RichText);
    m.setText(text);
    QPushButton* descarca = m.addButton(limbi::tr("Download"), QMessageBox::AcceptRole);
    QPushButton* mai_tarziu = m.addButton(limbi::tr("Later"), QMessageBox::RejectRole);
    QPushButton* sari = m.addButton(limbi::tr("Skip this version"), QMessageBox::DestructiveRole);
    m.setDefaultButton(descarca);
    // Escape or closing the window counts as "Later", not as skipping the version.
    m.setEscapeButton(mai_tarziu);
    m.exec();
    if (m.clickedButton() == descarca) {
        // The row may name its own download page; a missing, empty or non-text value falls back to
        // PAGINA.
        const auto p = rand.find("pagina");
        const QString pagina = p != rand.end() && p->is_string() && !p->get<std::string>().empty()
                                   ? QString::fromStdString(p->get<std::string>())
                                   : PAGINA;
        if (dialoguri && dialoguri->deschide_url) dialoguri->deschide_url(QUrl(pagina));
    } else if (m.clickedButton() == sari) {
        // Stored in the form given by _text, the same one that _primit compares with.
        _setari()->setValue(CHEIE_SARI, v);
        if (buton) buton->hide();
    }
}

Verificare* porneste(QMainWindow* f, const QString& nume, const QString& versiune) {
    auto* v = new Verificare(f, nume, versiune);
    // The checker is the timer's context object, so a window closed before the delay is over takes
    // the pending check with it.
    if ((_compilat() && !_din_store()) || qEnvironmentVariable("HALVORIN_ACTUALIZARI") == u"1")
        QTimer::singleShot(INTARZIERE_MS, v, [v] { v->porneste(); });
    return v;
}

// `slot` is a reference to the caller's pointer: the first call fills it, and later ones reuse the
// same checker and its button.
void la_cerere(QMainWindow* f, Verificare*& slot, const QString& nume, const QString& versiune) {
    if (!slot) slot = new Verificare(f, nume, versiune);
    slot->porneste(true);
}

} // namespace actualizari
