/*
 * Turns a result's bands and scores into string-table keys and looks up their text through
 * localized(). Each Get* function calls its matching *Key function, so the key chosen and the text
 * shown come from one place. textOf turns the empty key of an out-of-range band into an empty text
 * without any lookup. The HRV choice applies the heart-rate and artefact gates first and only then
 * derives a numbered key from the SDNN, PSI and MSI bands.
 */
#include "CommentKeys.h"

#include "Console.h"
#include "Localize.h"

#include <array>
#include <cmath>

namespace tessarin {
namespace {

constexpr std::int32_t kBandCount = 5;
// Six or more artefacts make a recording unsteady, and an unsteady recording gets comment 64
// whatever its other values.
constexpr std::int32_t kArtifactLimit = 6;
constexpr double kSlowHeartRate = 50.0;
constexpr double kFastHeartRate = 105.0;
// Ratio scores at or above 200 are judged by their distance above 200; lower scores are judged by
// the score itself.
constexpr double kAboveReference = 200.0;

bool isBand(std::int32_t band)
{
    return band >= 0 && band < kBandCount;
}

// "" stands for "no comment" and is never looked up.
QString textOf(const QString& key)
{
    return key.isEmpty() ? QString() : localized(key);
}

} // namespace

ApgCommentKey apgCommentKey(std::int32_t type, std::int32_t age)
{
    switch (type) {
    case 0: return {QStringLiteral("IDS_APG_COMMENT_01"), false};
    // Type 1 is split by vascular age: 37 and under get comment 02, older ages get 03.
    case 1: return {age <= 37 ? QStringLiteral("IDS_APG_COMMENT_02") : QStringLiteral("IDS_APG_COMMENT_03"), false};
    case 2: return {QStringLiteral("IDS_APG_COMMENT_04"), true};
    case 3: return {QStringLiteral("IDS_APG_COMMENT_05"), true};
    case 4: return {QStringLiteral("IDS_APG_COMMENT_06"), true};
    // Types 5 and above take comment 07 with the closing text; negative types take comment 07
    // alone.
    default: return {QStringLiteral("IDS_APG_COMMENT_07"), type >= 5};
    }
}

QString meanHrtCommentKey(std::int32_t band)
{
    static const std::array<QString, kBandCount> keys{
        QStringLiteral("IDS_MEANHRT_VL"), QStringLiteral("IDS_MEANHRT_LO"), QStringLiteral("IDS_MEANHRT_NO"),
        QStringLiteral("IDS_MEANHRT_HI"), QStringLiteral("IDS_MEANHRT_VH")};
    return isBand(band) ? keys[static_cast<std::size_t>(band)] : QString();
}

QString tpCommentKey(std::int32_t band)
{
    // Every valid band gives the same key; the band only decides whether there is a comment at
    // all.
    return isBand(band) ? QStringLiteral("IDS_TP_VH") : QString();
}

QString lfCommentKey(std::int32_t band)
{
    return isBand(band) ? QStringLiteral("IDS_LF_VL") : QString();
}

QString ratioCommentKey(double ratioScore)
{
    const bool above = ratioScore >= kAboveReference;
    // Worked cases: 260.4 is above, its distance rounds to 60, which is over 50, so HI. 150 is
    // below with distance 150, over 100, so VL. 49.6 rounds to 50, which is not over 50, so NO.
    // 50.5 rounds to 51, so LO. Negative scores read as NO.
    const double distance = std::round(above ? ratioScore - kAboveReference : ratioScore);
    // A score that is not a number fails every comparison and reads as balanced.
    if (distance > 100.0)
        return above ? QStringLiteral("IDS_RATIO_VH") : QStringLiteral("IDS_RATIO_VL");
    if (distance > 50.0)
        return above ? QStringLiteral("IDS_RATIO_HI") : QStringLiteral("IDS_RATIO_LO");
    return QStringLiteral("IDS_RATIO_NO");
}

std::int64_t hrvCommentNumber(std::int32_t sdnnBand, std::int32_t psiBand, std::int32_t msiBand)
{
    // 64-bit, so that a band far out of range cannot overflow.
    const std::int64_t row = psiBand > 0 ? std::int64_t{psiBand} - 1 : std::int64_t{psiBand};
    // Worked case: PSI 3 gives row 2. With MSI 1 the cell is 11, and SDNN band 2 then returns 33.
    const std::int64_t cell = 5 * row + msiBand;
    switch (sdnnBand) {
    case 1: return cell + 2;
    case 2: return cell + 22;
    case 3: return cell + 42;
    // Any other SDNN band uses the offset of band 3, except that cell 0 (PSI 0 or 1 with MSI 0)
    // gives 62 instead of 42.
    default: return cell + 42 == 42 ? 62 : cell + 42;
    }
}

QString hrvCommentKeyOfNumber(std::int64_t number)
{
    // Number 1 is SDNN very low, 2 to 63 are the numbered comments and 64 is the fast-heart-rate
    // text. Zero, negative numbers and numbers above 64 fall to comment 64.
    if (number == 1)
        return QStringLiteral("IDS_ST_CMT_SDNN_VL");
    if (number >= 2 && number <= 63)
        return QStringLiteral("IDS_HRV_COMMENT_") + QString::number(number);
    if (number == 64)
        return QStringLiteral("IDS_HRT_CMT_OVER_105");
    return QStringLiteral("IDS_HRV_COMMENT_64");
}

QString hrvCommentKey(std::int32_t artifact, std::int32_t sdnnBand, std::int32_t psiBand, std::int32_t msiBand,
                      double heartRate)
{
    const bool unsteady = artifact >= kArtifactLimit;
    // A heart rate that is not a number passes both gates.
    if (heartRate <= kSlowHeartRate)
        return unsteady ? QStringLiteral("IDS_HRV_COMMENT_64") : QStringLiteral("IDS_HRV_COMMENT_63");
    if (heartRate >= kFastHeartRate)
        return unsteady ? QStringLiteral("IDS_HRV_COMMENT_64") : QStringLiteral("IDS_HRT_CMT_OVER_105");
    if (unsteady)
        return QStringLiteral("IDS_HRV_COMMENT_64");
    // SDNN band 0 decides the comment whatever the PSI and MSI bands. Bands outside 0 to 4 get
    // comment 64, so only bands 1 to 4 reach the numbered table.
    if (sdnnBand == 0)
        return QStringLiteral("IDS_ST_CMT_SDNN_VL");
    if (sdnnBand < 1 || sdnnBand > 4)
        return QStringLiteral("IDS_HRV_COMMENT_64");
    return hrvCommentKeyOfNumber(hrvCommentNumber(sdnnBand, psiBand, msiBand));
}

QString GetApgComment(std::int32_t type, std::int32_t age)
{
    const ApgCommentKey choice = apgCommentKey(type, age);
    QString text = localized(choice.key);
    if (choice.closingText)
        text += QStringLiteral("\n\n") + localized(QStringLiteral("IDS_RESULT_CMT6"));
    // The console line carries no value after its text.
    consoleLine("local apg = ");
    return text;
}

QString GetMeanHrtComment(std::int32_t band)
{
    return textOf(meanHrtCommentKey(band));
}

QString GetTPComment(std::int32_t band)
{
    return textOf(tpCommentKey(band));
}

QString GetLFComment(std::int32_t band)
{
    return textOf(lfCommentKey(band));
}

QString GetRatioComment(double value)
{
    // Every score has a key, so the lookup is never skipped, unlike the band functions that go
    // through textOf.
    return localized(ratioCommentKey(value));
}

QString GetHrvComment(std::int32_t artifact, std::int32_t sdnnBand, std::int32_t psiBand, std::int32_t msiBand,
                      double heartRate)
{
    // The bands are printed before any gate applies, out-of-range ones included.
    consolePrintf("nSDNNState = %d , nPSIState = %d , nMSIState = %d \n", sdnnBand, psiBand, msiBand);
    return localized(hrvCommentKey(artifact, sdnnBand, psiBand, msiBand, heartRate));
}

QString noUsableBeatsNotice()
{
    return localized(QStringLiteral("IDS_RESULT_NO_BEATS"));
}

} // namespace tessarin
