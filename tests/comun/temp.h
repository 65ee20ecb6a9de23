#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh folder per test, removed afterwards.
struct FolderTemporar {
    QTemporaryDir dir;
    QString cale(const QString& nume) const { return dir.filePath(nume); }
};

// Writes a fixture file, making its folders first.
inline void scrie_fixtura(const QString& cale, const QByteArray& date) {
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(date);
}
