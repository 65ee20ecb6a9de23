#include "start/recente.h"

#include "baza/texte.h"

#include <QDir>
#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace recente {

namespace {

void scrie(const QStringList& cai) {
    QStringList parti;
    for (const QString& c : cai)
        parti << texte::json_text(c);
    _setari()->setValue(CHEIE, u'[' + parti.join(QStringLiteral(", ")) + u']');
}

} // namespace

std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

QStringList _citeste() {
    using Json = nlohmann::ordered_json;
    QString text = _setari()->value(CHEIE).toString();
    if (text.isEmpty()) text = QStringLiteral("[]");
    const Json j = Json::parse(text.toStdString(), nullptr, false);
    QStringList r;
    if (!j.is_array()) return r;
    for (const Json& e : j)
        if (e.is_string()) r << QString::fromStdString(e.get<std::string>());
    return r;
}

QString _rezolva(const QString& cale) {
    const QFileInfo fi(cale);
    const QString canonic = fi.canonicalFilePath();
    if (!canonic.isEmpty()) return QDir::toNativeSeparators(canonic);
    // A file that is gone: its folder may still resolve.
    const QString dosar = QFileInfo(fi.absolutePath()).canonicalFilePath();
    const QString r = dosar.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath())
                                      : QDir(dosar).filePath(fi.fileName());
    return QDir::toNativeSeparators(r);
}

bool _acelasi(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity caz = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity caz = Qt::CaseSensitive;
#endif
    return _rezolva(a).compare(_rezolva(b), caz) == 0;
}

QStringList lista() {
    const QStringList toate = _citeste();
    QStringList bune;
    for (const QString& c : toate)
        if (QFileInfo(c).isFile()) bune << c;
    if (bune != toate) scrie(bune);
    return bune;
}

void adauga(const QString& cale, const model::Document* doc, const calcul::Calcul* calc) {
    (void)doc;
    (void)calc;
    const QString c = _rezolva(cale);
    QStringList v{c};
    for (const QString& e : _citeste())
        if (!_acelasi(e, c)) v << e;
    scrie(v.mid(0, MAXIM));
}

void scoate(const QString& cale) {
    QStringList v;
    for (const QString& e : _citeste())
        if (!_acelasi(e, cale)) v << e;
    scrie(v);
}

void goleste() {
    _setari()->setValue(CHEIE, QStringLiteral("[]"));
}

std::optional<QImage> miniatura(const QString& cale) {
    (void)cale;
    return std::nullopt;
}

} // namespace recente
