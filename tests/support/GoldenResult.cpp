/*
 * Reads expected analysis results from golden text files. read keeps only the lines under the
 * subject header that matches age, gender and population, and stores each of them as a field name
 * with its numbers. operator() returns a field that holds exactly one number, and list returns a
 * field's numbers after its first. Each of them reports a gtest failure and returns NaN, an empty
 * list or an empty result when the file, subject or field is missing or has another shape.
 */
#include "GoldenResult.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace tessarin::testing {
namespace {

// A number as the golden files write it: a C hex float ("-0x1.8p+6"), "nan:" and the bits,
// or an integer. Read without the process locale, which a decimal-comma locale would bend.
double goldenNumber(std::string_view token)
{
    // After "nan:" the hex digits are the double's bit pattern, so a NaN comes back with the exact
    // bits written in the file.
    std::uint64_t bits = 0;
    if (token.starts_with("nan:")) {
        std::from_chars(token.data() + 4, token.data() + token.size(), bits, 16);
        return std::bit_cast<double>(bits);
    }
    // The sign is stripped first so that "-0x1.8p+6" can also lose its "0x", which the hex format
    // of from_chars does not take, and is then negated: 1.5 · 2^6 gives -96.
    const bool negative = token.starts_with('-');
    if (negative)
        token.remove_prefix(1);
    // A token that from_chars cannot read leaves the value as NaN.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (token.starts_with("0x"))
        std::from_chars(token.data() + 2, token.data() + token.size(), value, std::chars_format::hex);
    else
        std::from_chars(token.data(), token.data() + token.size(), value);
    return negative ? -value : value;
}

} // namespace

GoldenResult GoldenResult::read(std::string_view name, std::int64_t age, std::int32_t gender, std::int32_t population)
{
    GoldenResult result;
    const std::string path = std::string(TESSARIN_GOLDEN_RESULTS_DIR) + "/" + std::string(name) + ".result";
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "no golden file " << path;
        return result;
    }
    const std::string subject = "subject age " + std::to_string(age) + " gender " + std::to_string(gender)
                              + " population " + std::to_string(population);
    bool inSubject = false;
    std::string line;
    while (std::getline(in, line)) {
        // Any "subject " line starts a new block; only the exact matching header turns reading on,
        // so other subjects and any lines before the first header are skipped.
        if (line.rfind("subject ", 0) == 0) {
            inSubject = line == subject;
            continue;
        }
        if (!inSubject || line.empty() || line[0] == '#')
            continue;
        std::istringstream tokens(line);
        std::string field, token;
        tokens >> field;
        std::vector<double> values;
        while (tokens >> token)
            values.push_back(goldenNumber(token));
        // A field name repeated within the subject's lines replaces its earlier values.
        result.fields_[field] = std::move(values);
    }
    // Also reports a subject whose block holds no fields.
    if (result.fields_.empty())
        ADD_FAILURE() << "no " << subject << " in " << path;
    return result;
}

double GoldenResult::operator()(std::string_view field) const
{
    const auto found = fields_.find(field);
    // Exactly one value is required; an empty field or a list is reported the same way as a
    // missing field.
    if (found == fields_.end() || found->second.size() != 1) {
        ADD_FAILURE() << "no single-valued golden field " << field;
        return std::numeric_limits<double>::quiet_NaN();
    }
    return found->second.front();
}

std::vector<double> GoldenResult::list(std::string_view field) const
{
    const auto found = fields_.find(field);
    if (found == fields_.end() || found->second.empty()) {
        ADD_FAILURE() << "no golden list " << field;
        return {};
    }
    // The first value is left out of the returned list.
    return {found->second.begin() + 1, found->second.end()};
}

} // namespace tessarin::testing
