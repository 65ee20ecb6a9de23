/*
 * Counts the objects and operators qpdf's content parser hands, one callback each, to a counter
 * over the first page.
 */
#include "comun/qpdf_parcurge.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace {

class Numara : public QPDFObjectHandle::ParserCallbacks {
public:
    std::size_t n = 0;
    void handleObject(QPDFObjectHandle) override { ++n; }
    void handleEOF() override {}
};

} // namespace

std::size_t qpdf_parcurge(const std::string& cale) {
    QPDF q;
    // Set before the file is opened, since opening a damaged one can already print warnings.
    q.setSuppressWarnings(true);
    q.processFile(cale.c_str());
    std::vector<QPDFPageObjectHelper> pagini = QPDFPageDocumentHelper(q).getAllPages();
    Numara c;
    // With no pages the parse is skipped and the count stays 0.
    if (!pagini.empty()) pagini.front().parseContents(&c);
    return c.n;
}
