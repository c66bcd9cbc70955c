#pragma once
// The display side of the device protocol: a third-order recursive low-pass over the pulse
// samples and the APG trace (second difference) of its output. Both serve the graphs only,
// never what is stored. Each screen holds one of each for its whole life; the histories carry
// over from one measurement to the next.
#include <array>

namespace tessarin {

class DisplayFilter {
public:
    static constexpr int ORDER = 4;
    static constexpr double COEFF = 0.001; // gain of every feed-forward term
    // Feedback coefficients; a[0] is not used.
    static constexpr std::array<double, ORDER> a{1.0, -2.7207, 2.479, -0.7559};
    static constexpr std::array<double, ORDER> b{0.2983, 0.8948, 0.8948, 0.2983};

    // One step: y[n] = 0.001 (0.2983 x[n] + 0.8948 x[n-1] + 0.8948 x[n-2] + 0.2983 x[n-3])
    //                  + 2.7207 y[n-1] - 2.479 y[n-2] + 0.7559 y[n-3].
    // Its gain at constant input is 0.99425 and its poles lie inside the unit circle.
    double lowPassFilter(double x);

private:
    std::array<double, ORDER> x1{}; // last inputs, x1[0] the newest
    std::array<double, ORDER> x2{}; // last outputs, x2[0] the newest
};

// The accelerated plethysmogram of the filtered wave: y[n] - 2 y[n-1] + y[n-2].
class ApgTrace {
public:
    double next(double y)
    {
        const double apg = y - pulseBack - pulseBack2;
        pulseBack2 = y - pulseBack;
        pulseBack = y;
        return apg;
    }

    double pulseBack = 0.0;  // previous filter output
    double pulseBack2 = 0.0; // previous first difference of the filter output
};

} // namespace tessarin
