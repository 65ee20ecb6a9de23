#include "nesting_engine/nest_nfp.h"

namespace nest_nfp {

double scor_orizontal(double tx, double ty) {
    return ty * 1000.0 + tx;
}

double scor_vertical(double tx, double ty) {
    return tx * 1000.0 + ty;
}

} // namespace nest_nfp
