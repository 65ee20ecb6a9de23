// Built as C++17: see pdf_atasate.h.

#include "schimb/pdf_atasate.h"
#include "schimb/qpdf_comun.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

namespace pdf_atasate {

namespace {

using qpdf_comun::Colector;
using qpdf_comun::tacut;

// Written straight into the string: no buffer of the whole file beside it.
std::string scrie(QPDF& q) {
    std::string o;
    // The limit is the string's own maximum, so in practice the output has none; `citeste` passes
    // its caller's `max` here instead.
    Colector c(o, o.max_size());
    QPDFWriter w(q);
    w.setOutputPipeline(&c);
    w.write();
    return o;
}

// `ef_din` is called with the open document because the stream it makes must belong to the same
// QPDF as the file specification that points to it. `pdf` is read in place, so its bytes must stay
// valid until `scrie` returns.
template <class Ef>
std::string ataseaza_cu(const char* pdf, size_t n, const std::string& nume, Ef&& ef_din,
                        const std::string& mime) {
    QPDF q;
    tacut(q);
    q.processMemoryFile("export.pdf", pdf, n);
    auto ef = ef_din(q);
    ef.setSubtype(mime);
    // An attachment already stored under `nume` is replaced, so attaching twice leaves one entry.
    QPDFEmbeddedFileDocumentHelper(q).replaceEmbeddedFile(
        nume, QPDFFileSpecObjectHelper::createFileSpec(q, nume, ef));
    return scrie(q);
}

} // namespace

std::optional<std::string> citeste(const char* pdf, size_t n, const std::string& nume, size_t max) {
    QPDF q;
    tacut(q);
    q.processMemoryFile("desen.pdf", pdf, n);
    QPDFEmbeddedFileDocumentHelper atasate(q);
    for (auto& [cheie, fs] : atasate.getEmbeddedFiles()) {
        // Either the key or the file name may match. Entries come in key order and the first match
        // decides, even if a later key equals `nume` exactly.
        if (cheie != nume && fs->getFilename() != nume) continue;
        QPDFObjectHandle s = fs->getEmbeddedFileStream();
        if (!s.isStream()) return std::nullopt;
        std::string continut;
        Colector c(continut, max);
        // All filters are decoded, so the caller gets the plain content; on failure, whatever was
        // collected so far is dropped.
        if (!s.pipeStreamData(&c, 0, qpdf_dl_all, true)) return std::nullopt;
        return continut;
    }
    return std::nullopt;
}

std::string ataseaza(const char* pdf, size_t n, const std::string& nume,
                     const std::string& continut, const std::string& mime) {
    return ataseaza_cu(
        pdf, n, nume,
        [&](QPDF& q) { return QPDFEFStreamObjectHelper::createEFStream(q, continut); }, mime);
}

// `continut` must stay alive and unchanged during the call; the result is a separate string, so it
// may be released afterwards.
std::string ataseaza(const char* pdf, size_t n, const std::string& nume, char* continut,
                     size_t lungime, const std::string& mime) {
    // qpdf reads the content where it lies, through a buffer that does not own it.
    return ataseaza_cu(
        pdf, n, nume,
        [&](QPDF& q) {
            return QPDFEFStreamObjectHelper::createEFStream(
                q, std::make_shared<Buffer>(reinterpret_cast<unsigned char*>(continut), lungime));
        },
        mime);
}

// The key and the file name may differ, and `citeste` finds the attachment by either.
std::string gol_cu_atasat(const std::string& cheie, const std::string& nume,
                          const std::string& continut) {
    QPDF q;
    q.emptyPDF();
    QPDFEmbeddedFileDocumentHelper(q).replaceEmbeddedFile(
        cheie, QPDFFileSpecObjectHelper::createFileSpec(
                   q, nume, QPDFEFStreamObjectHelper::createEFStream(q, continut)));
    return scrie(q);
}

} // namespace pdf_atasate
