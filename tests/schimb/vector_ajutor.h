#pragma once

// What the vector-import tests share: files written into a temporary folder,
// and small PDF files written by hand (numbered objects, streams with their
// lengths, a correct cross-reference table).

#include "model/model.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include <zlib.h>

namespace vector_ajutor {

class FisiereTemporare : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString scrie(const QByteArray& date, const QString& nume) {
        const QString cale = dir.filePath(nume);
        QFile f(cale);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(date);
        return cale;
    }
    static QString camp(const model::FormaPtr& f, const char* c) {
        return f->campuri.valoare(QString::fromLatin1(c));
    }
};

struct Obiect {
    QByteArray dict;
    std::optional<QByteArray> flux; // stream data, written as it stands
};

inline QByteArray pdf(const std::vector<Obiect>& ob) {
    QByteArray r = "%PDF-1.7\n";
    std::vector<qsizetype> loc;
    for (size_t i = 0; i < ob.size(); ++i) {
        loc.push_back(r.size());
        r += QByteArray::number(qsizetype(i + 1)) + " 0 obj\n";
        if (ob[i].flux) {
            QByteArray d = ob[i].dict;
            d.chop(2); // the closing ">>"
            r += d + " /Length " + QByteArray::number(ob[i].flux->size()) + " >>\nstream\n" +
                 *ob[i].flux + "\nendstream\n";
        } else
            r += ob[i].dict + "\n";
        r += "endobj\n";
    }
    const qsizetype xref = r.size();
    r += "xref\n0 " + QByteArray::number(qsizetype(ob.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype l : loc)
        r += QByteArray::number(l).rightJustified(10, '0') + " 00000 n \n";
    r += "trailer\n<< /Size " + QByteArray::number(qsizetype(ob.size() + 1)) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return r;
}

// One page of the given content; objects 1-4 are catalog, pages, page, content;
// `resurse` is the page's resource dictionary, `extra` more objects from 5 on.
inline QByteArray pagina(const QByteArray& continut, const QByteArray& resurse = "<< >>",
                         const std::vector<Obiect>& extra = {},
                         const QByteArray& media = "[0 0 595 842]", int pagini = 1) {
    QByteArray kids = "4 0 R";
    std::vector<Obiect> ob = {{"<< /Type /Catalog /Pages 2 0 R >>", {}}, {"", {}},
                              {"", {}}, {"<< >>", continut}};
    ob[2].dict = "<< /Type /Page /Parent 2 0 R /MediaBox " + media + " /Resources " + resurse +
                 " /Contents 4 0 R >>";
    kids = "3 0 R";
    const qsizetype baza = 5 + static_cast<qsizetype>(extra.size());
    std::vector<Obiect> alte;
    for (int p = 1; p < pagini; ++p) {
        kids += " " + QByteArray::number(baza + p - 1) + " 0 R";
        alte.push_back({"<< /Type /Page /Parent 2 0 R /MediaBox " + media + " >>", {}});
    }
    ob[1].dict = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pagini) + " >>";
    ob.insert(ob.end(), extra.begin(), extra.end());
    ob.insert(ob.end(), alte.begin(), alte.end());
    return pdf(ob);
}

inline QByteArray flate(const QByteArray& date) {
    uLongf n = compressBound(static_cast<uLong>(date.size()));
    QByteArray r(static_cast<qsizetype>(n), '\0');
    compress2(reinterpret_cast<Bytef*>(r.data()), &n,
              reinterpret_cast<const Bytef*>(date.constData()), static_cast<uLong>(date.size()), 9);
    r.resize(static_cast<qsizetype>(n));
    return r;
}

} // namespace vector_ajutor
