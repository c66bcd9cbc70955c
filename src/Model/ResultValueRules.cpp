#include "ResultValueRules.h"

#include "EngineNumbers.h"
#include "Localize.h"
#include "NumberLocale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace tessarin::result {
namespace {

QStringList localizedList(std::initializer_list<const char*> keys)
{
    QStringList texts;
    texts.reserve(qsizetype(keys.size()));
    for (const char* key : keys)
        texts.append(localized(QString::fromLatin1(key)));
    return texts;
}

// The distance from the reference on either side of it.
double balanceDistance(double ratioScore)
{
    return ratioScore >= 200 ? ratioScore - 200 : ratioScore;
}

// printf prints "-0" for a negative value that rounds to zero; a shown number never has a
// sign without a digit other than 0 behind it.
bool isNegativeZeroText(const QString& text)
{
    return text.contains(u'-') &&
           std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() && c != u'0'; });
}

QString printfText(const char* format, double value)
{
    // Only the fixed formats of this program reach here, never a string-table text. The
    // first call measures, so a long number is written whole rather than cut. A shown number
    // reads the same on screen, on paper and in the workbook, so never with a decimal comma.
    const ScopedCNumbers cNumbers;
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length < 0)
        return {};
    std::vector<char> buffer(std::size_t(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return QString::fromLatin1(buffer.data(), length);
}

} // namespace

QStringList spectralStateTexts()
{
    return localizedList({"IDS_TYPE_FG_STR", "IDS_TYPE_E_STR", "IDS_DTITLE_NORMAL", "IDS_DTITLE_GOOD", "IDS_TYPE_A_STR"});
}

QStringList indexStateTexts()
{
    return localizedList(
        {"IDS_DTITLE_LOW", "IDS_DTITLE_LOW", "IDS_DTITLE_STANDARD", "IDS_DTITLE_HIGH", "IDS_DTITLE_VERYHIGH"});
}

QStringList balanceTexts()
{
    return localizedList({"IDS_DTITLE_VUNBAL", "IDS_DTITLE_UNBAL", "IDS_DTITLE_BAL"});
}

QString stateText(const QStringList& texts, std::int64_t state)
{
    return state >= 0 && state < texts.size() ? texts.at(qsizetype(state)) : QString();
}

std::int32_t balanceBand(double ratioScore)
{
    if (!std::isfinite(ratioScore))
        return -1;
    const double u = balanceDistance(ratioScore);
    if (u > 100)
        return 0;
    if (u > 50)
        return 1;
    return 2;
}

QString balanceText(double ratioScore)
{
    return stateText(balanceTexts(), balanceBand(ratioScore));
}

double balanceBandPosition(double ratioScore, double extent)
{
    const std::int32_t band = balanceBand(ratioScore);
    if (band < 0 || !std::isfinite(extent) || extent <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double u = balanceDistance(ratioScore);
    const double e = extent;
    struct Segment {
        double uFrom, uTo, pFrom, pTo;
    };
    Segment segment{};
    if (band == 0)
        segment = {150, 100, 5, e / 3};
    else if (band == 1)
        segment = {100, 50, e / 3 + 2, 2 * e / 3};
    else if (ratioScore < 200)
        segment = {0, 50, 2 * e / 3 + 2, e};
    else
        segment = {50, 0, 2 * e / 3 + 2, e};
    const double p =
        segment.pFrom + (segment.pTo - segment.pFrom) * (u - segment.uFrom) / (segment.uTo - segment.uFrom);
    return p / e * 100;
}

int indexBarScale(double score)
{
    if (!std::isfinite(score))
        return 0;
    // A score past the 32-bit range counts as its end, so a huge score gives a full bar.
    const std::int64_t n = engine::toInt32(std::clamp(score, -2147483648.0, 2147483647.0));
    const std::int64_t bar = score > 40 ? (n - 40) * 75 / 60 + 25 : n / 2;
    return int(std::clamp<std::int64_t>(bar, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString apgScoreLevel(double score)
{
    if (score < 30)
        return QStringLiteral("IDS_APGRPT_SCORE_LOW");
    if (score < 70)
        return QStringLiteral("IDS_APGRPT_SCORE_NORMAL");
    return QStringLiteral("IDS_APGRPT_SCORE_HIGH");
}

QString scoreText(double score)
{
    return numberText("%.f", score);
}

QString numberText(const char* format, double value)
{
    if (!std::isfinite(value))
        return {};
    const QString text = printfText(format, value);
    return isNegativeZeroText(text) ? printfText(format, 0.0) : text;
}

QString heartRateText(double bpm)
{
    return bpm == -1.0 ? QString() : numberText("%02.f", bpm);
}

QString countText(std::int64_t count)
{
    if (count < 0)
        return {};
    std::array<char, 32> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%02lld", static_cast<long long>(count));
    return QString::fromLatin1(buffer.data(), std::max(length, 0));
}

} // namespace tessarin::result
