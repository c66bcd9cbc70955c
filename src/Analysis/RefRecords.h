#pragma once
// Records that the reference tables hand out by value.

namespace tessarin::engine {

// Reference bounds of the frequency-domain HRV values for one age and gender. An upper
// bound is the upper limit of "normal" (t3), a lower bound its lower limit (t1). The
// power bounds are natural logarithms of ms², the LFNorm bounds percent, so each pair
// sits beside its bar without conversion.
struct _REFRANGE {
    double TpUpper = 0;
    double TpLower = 0;
    double VlfUpper = 0;
    double VlfLower = 0;
    double LfUpper = 0;
    double LfLower = 0;
    double HfUpper = 0;
    double HfLower = 0;
    double LFNormUpper = 0;
    double LFNormLower = 0;
};

} // namespace tessarin::engine
