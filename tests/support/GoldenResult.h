#pragma once
// The pinned analysis results of tests/Model/golden, read by field name: what the analysis of
// a real recording gives for one subject, as numbers worked out once and kept, so that a test
// of what is built from a result can compare with them instead of with its own code.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::testing {

class GoldenResult {
public:
    // The result of recording `name` (a name of recordingNames()) for the subject; a missing
    // file or subject fails the running test and gives a result without fields.
    static GoldenResult read(std::string_view name, std::int64_t age, std::int32_t gender, std::int32_t population);

    // A single-valued field; a field that is not there fails the running test and gives NaN.
    double operator()(std::string_view field) const;
    // The entries of a list field (without its count).
    std::vector<double> list(std::string_view field) const;

private:
    std::map<std::string, std::vector<double>, std::less<>> fields_;
};

} // namespace tessarin::testing
