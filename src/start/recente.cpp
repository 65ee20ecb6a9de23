#include "start/recente.h"

#include "baza/texte.h"
#include "model/model.h"
#include "schimb/export_vector.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>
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
    const QString c = _rezolva(cale);
    QStringList v{c};
    for (const QString& e : _citeste())
        if (!_acelasi(e, c)) v << e;
    scrie(v.mid(0, MAXIM));
    if (doc) pune_miniatura(c, *doc, calc);
}

void pune_miniatura(const QString& cale, const model::Document& doc, const calcul::Calcul* calc) {
    // A drawing that cannot be painted (too large, say) only goes without
    // its picture.
    try {
        if (const std::optional<QImage> img = deseneaza(doc, calc)) {
            // Put in place whole: it is painted on a thread of its own, and
            // the start screen may read it meanwhile.
            QSaveFile f(_cale_miniatura(cale));
            if (f.open(QIODevice::WriteOnly) && img->save(&f, "PNG")) f.commit();
        }
    } catch (const std::exception&) {
    }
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

QString _folder() {
    QString baza = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (baza.isEmpty()) baza = QDir::home().filePath(QStringLiteral(".quilvane"));
    const QString f = QDir(baza).filePath(QStringLiteral("miniaturi"));
    QDir().mkpath(f);
    return f;
}

QString _cale_miniatura(const QString& cale) {
    // Lower-cased, so that one drawing has one picture on every platform.
    const QByteArray h =
        QCryptographicHash::hash(_rezolva(cale).toLower().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(20);
    return QDir(_folder()).filePath(QString::fromLatin1(h) + QStringLiteral(".png"));
}

std::optional<QImage> deseneaza(const model::Document& doc, const calcul::Calcul* calc) {
    export_vector::Straturi st = export_vector::straturi(doc, calc);
    if (st.empty()) return std::nullopt;
    const QRectF r = export_vector::cutie(st);
    const int w = MINIATURA.width(), h = MINIATURA.height();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    const double W = r.width(), H = r.height();
    if (W <= 0 && H <= 0) return img;
    const double k = std::min((w - 16) / std::max(W, 0.000001), (h - 16) / std::max(H, 0.000001));
    const double dx = (w - W * k) / 2 - r.left() * k;
    const double dy = (h + H * k) / 2 + r.top() * k;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted a part at a time, each let go once painted: the painter keeps
    // with each path it fills a converted copy as large, for as long as the
    // path lives, and a drawing of many filled paths held its size again.
    constexpr size_t PARTE = 4096;
    for (size_t i = 0; i < st.size(); i += PARTE) {
        const auto de_la = st.begin() + static_cast<std::ptrdiff_t>(i);
        const auto pana_la = de_la + static_cast<std::ptrdiff_t>(std::min(PARTE, st.size() - i));
        export_vector::Straturi parte(std::make_move_iterator(de_la),
                                      std::make_move_iterator(pana_la));
        // A path has no move constructor: the one left behind shares it.
        for (auto it = de_la; it != pana_la; ++it)
            it->cale = QPainterPath();
        // No outline thinner than 1.2 px.
        export_vector::_deseneaza_mic(p, parte, QTransform(k, 0, 0, -k, dx, dy), 1.2);
    }
    p.end();
    return img;
}

std::optional<QImage> miniatura(const QString& cale) {
    const QString m = _cale_miniatura(cale);
    const QFileInfo fm(m);
    if (fm.isFile() && fm.lastModified().toMSecsSinceEpoch() >=
                           QFileInfo(cale).lastModified().toMSecsSinceEpoch() - 1000) {
        QImage img(m);
        if (!img.isNull()) return img;
    }
    if (QFileInfo(cale).suffix().toLower() != u"quilv") return std::nullopt;
    std::optional<QImage> img;
    try {
        img = deseneaza(model::citeste_fisier(cale));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (img) img->save(m, "PNG");
    return img;
}

} // namespace recente
