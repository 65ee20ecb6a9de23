#include "start/recente.h"

#include "baza/texte.h"
#include "calcul/calcul.h"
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
#include <functional>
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

namespace {

void pune(const QString& cale, const std::function<std::optional<QImage>()>& deseneaza) {
    // A drawing that cannot be painted (too large, say) only goes without
    // its picture.
    try {
        if (const std::optional<QImage> img = deseneaza()) {
            // Put in place whole: it is painted on a thread of its own, and
            // the start screen may read it meanwhile.
            QSaveFile f(_cale_miniatura(cale));
            if (f.open(QIODevice::WriteOnly) && img->save(&f, "PNG")) f.commit();
        }
    } catch (const std::exception&) {
    }
}

} // namespace

void pune_miniatura(const QString& cale, const model::Document& doc, const calcul::Calcul* calc) {
    pune(cale, [&] { return deseneaza(doc, calc); });
}

void pune_miniatura(const QString& cale, const Sursa& s) {
    pune(cale, [&] { return deseneaza(s); });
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

struct Sursa {
    model::Document cadru;
    std::vector<std::shared_ptr<const model::InstantaneuForma>> forme;
    std::shared_ptr<const calcul::Calcul> calc;
};

SursaPtr sursa(const model::Document& doc, std::shared_ptr<const calcul::Calcul> calc) {
    auto s = std::make_shared<Sursa>(Sursa{model::Document(doc.layere), {}, std::move(calc)});
    s->cadru.poze = doc.poze;
    s->forme.reserve(static_cast<size_t>(doc.forme.size()));
    for (const model::FormaPtr& f : doc.forme)
        s->forme.push_back(f->instantaneu());
    return s;
}

namespace {

// Hands `pe_forma` the painter layers of each visible shape in turn.
using Parcurge = std::function<void(const std::function<void(export_vector::Straturi&)>& pe_forma)>;

// The layers of the shapes `forma(i)`, i < `n`, of the drawing `doc`.
template <class F>
Parcurge parcurge(const model::Document& doc, const calcul::Calcul& calc, size_t n, F forma) {
    return [&doc, &calc, n, forma](const std::function<void(export_vector::Straturi&)>& pe_forma) {
        const QHash<QString, const model::Layer*> vizibile = export_vector::layere_vizibile(doc);
        qint64 ramas = export_vector::BUGET_ELEMENTE;
        export_vector::Straturi st;
        for (size_t i = 0; i < n; ++i) {
            forma(i, [&](const model::Forma& f) {
                const model::Layer* layer = vizibile.value(f.layer);
                if (!layer) return;
                st.clear();
                export_vector::straturi_forma(f, *layer, doc, calc, ramas, st);
                pe_forma(st);
            });
        }
    };
}

std::optional<QImage> deseneaza_din(const Parcurge& parcurge) {
    // The box first, then the paint: each shape's layers are made twice and
    // let go, where holding every one of them cost as much as the drawing.
    QRectF r;
    bool are = false;
    parcurge([&](export_vector::Straturi& st) {
        if (st.empty()) return;
        are = true;
        const QRectF b = export_vector::cutie(st);
        r = r.isNull() ? b : r.united(b);
    });
    if (!are) return std::nullopt;
    const int w = MINIATURA.width(), h = MINIATURA.height();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    const double W = r.width(), H = r.height();
    if (W <= 0 && H <= 0) return img;
    const double k = std::min((w - 16) / std::max(W, 0.000001), (h - 16) / std::max(H, 0.000001));
    const double dx = (w - W * k) / 2 - r.left() * k;
    const double dy = (h + H * k) / 2 + r.top() * k;
    const QTransform la_pixeli(k, 0, 0, -k, dx, dy);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted a part at a time, each let go once painted: the painter keeps
    // with each path it fills a converted copy as large, for as long as the
    // path lives, and a drawing of many filled paths held its size again.
    constexpr size_t PARTE = 4096;
    export_vector::Straturi parte;
    parte.reserve(PARTE);
    // No outline thinner than 1.2 px.
    const auto picteaza = [&] {
        export_vector::_deseneaza_mic(p, parte, la_pixeli, 1.2);
        parte.clear();
    };
    parcurge([&](export_vector::Straturi& st) {
        for (export_vector::Strat& s : st) {
            parte.push_back(std::move(s));
            if (parte.size() == PARTE) picteaza();
        }
    });
    if (!parte.empty()) picteaza();
    p.end();
    return img;
}

} // namespace

std::optional<QImage> deseneaza(const model::Document& doc, const calcul::Calcul* calc) {
    std::optional<calcul::Calcul> propriu;
    if (!calc) calc = &propriu.emplace(doc);
    return deseneaza_din(parcurge(
        doc, *calc, static_cast<size_t>(doc.forme.size()),
        [&doc](size_t i, const auto& pe) { pe(*doc.forme.at(static_cast<qsizetype>(i))); }));
}

std::optional<QImage> deseneaza(const Sursa& s) {
    if (!s.calc) return std::nullopt;
    // A shape at a time made again from its copy, for as long as it is painted.
    return deseneaza_din(parcurge(s.cadru, *s.calc, s.forme.size(), [&s](size_t i, const auto& pe) {
        pe(model::Forma(s.forme[i]->date()));
    }));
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
