#pragma once

#include <QTemporaryDir>

// A fresh folder per test, removed afterwards.
struct FolderTemporar {
    QTemporaryDir dir;
    QString cale(const QString& nume) const { return dir.filePath(nume); }
};
