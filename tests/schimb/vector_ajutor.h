#pragma once

// What the vector-import tests share: files written into a temporary folder,
// and the hand-written PDF files of comun/ostil_vector.h.

#include "comun/ostil_vector.h"
#include "model/model.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

using ostil_vector::flate;
using ostil_vector::Obiect;
using ostil_vector::pagina;
using ostil_vector::pdf;

} // namespace vector_ajutor
