// Built as C++17: see pdf_atasate.h.

#include "schimb/pdf_pagina.h"
#include "schimb/qpdf_comun.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <stdexcept>

namespace pdf_pagina {

// Only a translation is put in front of the page's content and nothing is scaled, so a length
// drawn as 100 is afterwards 100 units, 200 points when `unitate` is 2. With a media box of 0 0
// 596 842 and an `inaltime` of 841.89, the content moves by 0 and -0.11.
std::string in_unitati(const char* pdf, size_t n, double unitate, double latime, double inaltime) {
    QPDF q;
    qpdf_comun::tacut(q);
    q.processMemoryFile("export.pdf", pdf, n);
    std::vector<QPDFPageObjectHelper> pagini = QPDFPageDocumentHelper(q).getAllPages();
    if (pagini.empty()) throw std::runtime_error("the PDF has no page");
    QPDFPageObjectHelper p = pagini.front();
    const QPDFObjectHandle::Rectangle c = p.getMediaBox().getArrayAsRectangle();
    // The drawing hangs from the top edge: that edge moves to `inaltime`.
    const std::string mutare = "1 0 0 1 " + QUtil::double_to_string(-c.llx, 6) + " " +
                               QUtil::double_to_string(inaltime - c.ury, 6) + " cm\n";
    // The stream goes first and does not restore the graphics state, so its matrix holds for the
    // content streams after it.
    p.addPageContents(QPDFObjectHandle::newStream(&q, mutare), true);
    QPDFObjectHandle o = p.getObjectHandle();
    QPDFObjectHandle cutie = QPDFObjectHandle::newArray();
    for (const double v : {0.0, 0.0, latime, inaltime})
        cutie.appendItem(QPDFObjectHandle::newReal(v, 4));
    o.replaceKey("/MediaBox", cutie);
    // A box left at the old size could still crop the page to it.
    for (const char* k : {"/CropBox", "/TrimBox", "/BleedBox", "/ArtBox"})
        o.removeKey(k);
    o.replaceKey("/UserUnit", QPDFObjectHandle::newReal(unitate, 6));
    QPDFWriter w(q);
    w.setOutputMemory();
    w.write();
    auto b = w.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
}

} // namespace pdf_pagina
