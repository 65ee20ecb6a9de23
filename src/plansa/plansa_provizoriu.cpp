#include "plansa/plansa.h"
namespace plansa {
std::optional<qsizetype> Plansa::_imagine_la(const QPointF&) const {
    return std::nullopt;
}
void Plansa::_click_calibrare(const QPointF&) {}
QStringList Plansa::_scaleaza_selectia(const OrigSelectie&, Punct2, Punct2) {
    return {};
}
QStringList Plansa::_intinde_selectia(const OrigSelectie&, const QString&, double, double) {
    return {};
}
} // namespace plansa
