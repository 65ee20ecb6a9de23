// The messages are checked in their English source form, whatever the
// machine's stored language choice.

#include <QByteArray>
#include <QtGlobal>

namespace {
const bool engleza = qputenv("QUILVANE_LIMBA", QByteArray("en"));
} // namespace
