// The hover cursor of the selection tool: what a press would do here.

#include "plansa/plansa.h"

namespace plansa {

// Tests what lies under the mouse in a fixed order: rotation centre, rotation handle, resize
// handle, distance label, shape. The first hit sets the cursor, so a handle over a shape shows its
// own.
void Plansa::_cursor_dupa_loc(const QPointF& pos) {
    if (_pe_centru_rotire(pos)) {
        setCursor(Qt::SizeAllCursor);
    } else if (_maner_rotire_la(pos)) {
        setCursor(_cursor_rot());
    } else if (const std::optional<int> m = _maner_la(pos)) {
        switch (*m) {
        // Handles 0 to 3 get diagonal arrows, 4 and 6 vertical, the rest horizontal.
        case 0:
        case 2:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case 1:
        case 3:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case 4:
        case 6:
            setCursor(Qt::SizeVerCursor);
            break;
        default:
            setCursor(Qt::SizeHorCursor);
        }
    } else if (_zona_cota(pos)) {
        setCursor(Qt::PointingHandCursor);
    } else if (forma_la(pos)) {
        setCursor(Qt::SizeAllCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

} // namespace plansa
