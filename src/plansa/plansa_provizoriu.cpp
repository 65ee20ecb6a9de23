/*
 * Both methods ignore their arguments and return an empty string list.
 */
#include "plansa/plansa.h"
namespace plansa {
QStringList Plansa::_scaleaza_selectia(const OrigSelectie&, Punct2, Punct2) { return {}; }
QStringList Plansa::_intinde_selectia(const OrigSelectie&, const QString&, double, double) { return {}; }
}
