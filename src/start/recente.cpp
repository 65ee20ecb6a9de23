#include "start/recente.h"

#include "baza/texte.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace recente {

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

QStringList lista() {
    const QStringList toate = _citeste();
    QStringList bune;
    for (const QString& c : toate)
        if (QFileInfo(c).isFile()) bune << c;
    if (bune != toate) {
        QStringList parti;
        for (const QString& c : bune)
            parti << texte::json_text(c);
        _setari()->setValue(CHEIE, u'[' + parti.join(QStringLiteral(", ")) + u']');
    }
    return bune;
}

std::optional<QImage> miniatura(const QString& cale) {
    (void)cale;
    return std::nullopt;
}

} // namespace recente
