#pragma once

#include <QApplication>

namespace comenzi {

// The wait cursor for as long as it lives, whichever way the scope ends
// (an error included).
struct CursorAsteptare {
    CursorAsteptare() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorAsteptare() { QApplication::restoreOverrideCursor(); }
    CursorAsteptare(const CursorAsteptare&) = delete;
    CursorAsteptare& operator=(const CursorAsteptare&) = delete;
};

} // namespace comenzi
