#include "DisplayFilter.h"

namespace tessarin {

double DisplayFilter::lowPassFilter(double x)
{
    // The order of the terms is kept as written, so that every screen draws the same values.
    x1[0] = x;
    x2[0] = 0.0;
    for (int k = 0; k < ORDER; ++k)
        x2[0] = (b[k] * COEFF) * x1[k] + x2[0];
    for (int k = 1; k < ORDER; ++k)
        x2[0] = x2[0] - a[k] * x2[k];
    for (int k = ORDER - 1; k > 0; --k) {
        x1[k] = x1[k - 1];
        x2[k] = x2[k - 1];
    }
    return x2[0];
}

} // namespace tessarin
