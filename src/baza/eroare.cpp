#include "baza/eroare.h"

#include <boost/stacktrace.hpp>

namespace baza {

namespace {

// Deep enough for any call chain of the program under Qt's event loop.
constexpr std::size_t ADANCIME = 128;

} // namespace

std::shared_ptr<const Urma> urma_aici() {
    boost::stacktrace::detail::native_frame_ptr_t cadre[ADANCIME + 1];
    // This function itself is left out.
    const std::size_t n = boost::stacktrace::safe_dump_to(1, cadre, sizeof cadre);
    if (n <= 1) return nullptr;
    // The last entry is the terminating null.
    return std::make_shared<const Urma>(cadre, cadre + (n - 1));
}

QStringList apeluri(const Urma& urma) {
    QStringList r;
    for (auto it = urma.rbegin(); it != urma.rend(); ++it) {
        const boost::stacktrace::frame f(*it);
        QString nume = QString::fromStdString(f.name());
        if (nume.isEmpty())
            nume = QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(*it), 16);
        r << nume;
    }
    return r;
}

} // namespace baza
