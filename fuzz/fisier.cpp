// The drawing-file reader. Whatever the bytes: only an Eroare leaves it, the
// direct reader agrees with the tree reader, and what was read writes, reads
// back equal and writes the same bytes again.

#include "comun.h"
#include "model/model.h"

#include <cstdint>

using namespace model;

namespace {

// Equal as drawings: in what the file can hold. Fields that the kind
// ignores (a turn without a picture, points of a circle) and pictures no
// shape shows are read but never written.
bool la_fel(const Document& a, const Document& b) {
    return egal(a.to_dict().ca_json(), b.to_dict().ca_json());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const QByteArray text = intrare(date, n, 1 << 20);
    std::optional<Document> direct, arbore;
    QString e_direct, e_arbore;
    try {
        direct = citeste_text(text);
    } catch (const Eroare& e) {
        e_direct = e.mesaj();
    }
    try {
        arbore = Document::from_dict(DateDocument::din_fisier(citeste_json(text)));
    } catch (const Eroare& e) {
        e_arbore = e.mesaj();
    }
    QV_CERE(direct.has_value() == arbore.has_value());
    QV_CERE(e_direct == e_arbore);
    if (!direct) return 0;
    for (qsizetype i = 0; i < direct->forme.size(); ++i)
        QV_CERE(static_cast<const DateForma&>(*direct->forme[i]) == *arbore->forme[i]);
    QV_CERE(la_fel(*direct, *arbore));

    const QByteArray scris = text_fisier(*direct);
    QV_CERE(scris == text_fisier(*arbore));
    Document inapoi = citeste_text(scris);
    QV_CERE(la_fel(inapoi, *direct));
    QV_CERE(text_fisier(inapoi) == scris);
    return 0;
}
