/*
 * Turns a PPGResultInfo into indented text lines, one per field. The record's own fields come
 * first, then one of two endings: the numbers of its analysis in shortest decimal form followed by
 * the sizes of its six sample lists, or a single nil line when no analysis is attached.
 */
#include "ResultDump.h"

#include "Console.h"
#include "PPGResultInfo.h"

#include <utility>

namespace tessarin {
namespace {

// A value outside the three listed modes prints as "?".
std::string modeName(MeasureMode mode)
{
    switch (mode) {
    case MeasureMode::APGMode:
        return "APGMode";
    case MeasureMode::HRVMode_3MIN:
        return "HRVMode_3MIN";
    case MeasureMode::HRVMode_5MIN:
        return "HRVMode_5MIN";
    }
    return "?";
}

template <typename T>
std::string elements(const std::vector<T>& list)
{
    // Prints only the count, e.g. "1 element" or "0 elements", never the values.
    return std::to_string(list.size()) + (list.size() == 1 ? " element" : " elements");
}

void appendAnalysis(std::vector<std::string>& lines, const PPGResult& r)
{
    // Every number, integer states included, is held as double so one formatter prints all of them
    // in one fixed order.
    const std::pair<const char*, double> values[] = {
        {"mhrt", r.mhrt}, {"maxHrt", r.maxHrt}, {"minHrt", r.minHrt}, {"artifact", r.artifact},
        {"meanNN", r.meanNN}, {"psi", r.psi}, {"sdnn", r.sdnn}, {"rmssd", r.rmssd}, {"rrv", r.rrv},
        {"apen", r.apen}, {"srd", r.srd}, {"tsrd", r.tsrd}, {"tp", r.tp}, {"vlf", r.vlf}, {"lf", r.lf},
        {"hf", r.hf}, {"HFNorm", r.HFNorm}, {"LFNorm", r.LFNorm}, {"Ratio", r.Ratio},
        {"stressScore", r.stressScore}, {"psiScore", r.psiScore}, {"msiScore", r.msiScore},
        {"sdnnScore", r.sdnnScore}, {"TPScore", r.TPScore}, {"RatioScore", r.RatioScore},
        {"LFScore", r.LFScore}, {"HFScore", r.HFScore}, {"hrtState", r.hrtState}, {"sdnnState", r.sdnnState},
        {"psiState", r.psiState}, {"msiState", r.msiState}, {"tpState", r.tpState}, {"lfState", r.lfState},
        {"hfState", r.hfState}, {"type", r.type}, {"DetailedType", r.DetailedType}, {"PtgInde", r.PtgInde},
        {"Age", r.Age}, {"bpa", r.bpa}, {"cpa", r.cpa}, {"dpa", r.dpa}, {"epa", r.epa}, {"atoe", r.atoe},
        {"dSPScore", r.dSPScore}, {"dRBVScore", r.dRBVScore},
    };
    lines.emplace_back("  \u25BF ppgResult: PPGResult");
    for (const auto& [name, value] : values)
        lines.push_back(std::string("    - ") + name + ": " + shortestDecimal(value));
    const std::pair<const char*, std::string> lists[] = {
        {"nInterval", elements(r.nInterval)}, {"dPw", elements(r.dPw)},         {"dAccpw", elements(r.dAccpw)},
        {"dtype", elements(r.dtype)},         {"npParaX", elements(r.npParaX)}, {"dbpParaY", elements(r.dbpParaY)},
    };
    for (const auto& [name, size] : lists)
        lines.push_back(std::string("    - ") + name + ": " + size);
}

} // namespace

std::vector<std::string> resultDumpLines(const PPGResultInfo& result)
{
    std::vector<std::string> lines{
        "\u25BF PPGResultInfo",
        "  - measureMode: " + modeName(result.measureMode),
        "  - userNO: " + std::to_string(result.userNO),
        "  - filename: \"" + result.filename.toStdString() + "\"",
        "  - resultTime: " + result.resultTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
        "  - resultIndex: " + std::to_string(result.resultIndex),
    };
    if (result.ppgResult)
        appendAnalysis(lines, *result.ppgResult);
    else
        lines.emplace_back("  - ppgResult: nil");
    return lines;
}

} // namespace tessarin
