#pragma once
// The comment texts of an analysed measurement: which string-table key a result's values
// choose, and that key's text in the current language. The APG result screen, the report
// pages and the Excel export all show the same texts, so they all come from here.
//
// The *Key functions only choose; the Get* functions look the text up and write the
// console lines "local apg = " and "nSDNNState = %d , nPSIState = %d , nMSIState = %d ".
#include <QString>

#include <cstdint>

namespace tessarin {

struct ApgCommentKey {
    QString key;
    bool closingText = false;   // followed by two line feeds and "IDS_RESULT_CMT6"
};

// Wave type and vascular age. A negative type (no typed beat) takes the last comment alone.
ApgCommentKey apgCommentKey(std::int32_t type, std::int32_t age);

// Bands 0..4 of the mean heart rate; "" for any other band.
QString meanHrtCommentKey(std::int32_t band);

// One key serves every band 0..4 of total power and of LF power; "" for any other band.
// Their texts describe the measure without naming a band.
QString tpCommentKey(std::int32_t band);
QString lfCommentKey(std::int32_t band);

// The balance score: 0..150 below the reference value, 200 plus the distance above it,
// rounded with halves away from zero before it is judged.
QString ratioCommentKey(double ratioScore);

// The comment number of a steady recording (fewer than 6 artefacts, heart rate above 50
// and below 105) with SDNN band 1..4: rows of PSI bands (0 and 1 share one), columns of
// MSI bands.
std::int64_t hrvCommentNumber(std::int32_t sdnnBand, std::int32_t psiBand, std::int32_t msiBand);
QString hrvCommentKeyOfNumber(std::int64_t number);

// Heart rate and artefacts first, then the bands. The heart rate is what the callers pass,
// the lowest one of the recording.
QString hrvCommentKey(std::int32_t artifact, std::int32_t sdnnBand, std::int32_t psiBand, std::int32_t msiBand,
                      double heartRate);

QString GetApgComment(std::int32_t type, std::int32_t age);
QString GetMeanHrtComment(std::int32_t band);
QString GetTPComment(std::int32_t band);
QString GetLFComment(std::int32_t band);
QString GetRatioComment(double value);
QString GetHrvComment(std::int32_t artifact, std::int32_t sdnnBand, std::int32_t psiBand, std::int32_t msiBand,
                      double heartRate);

// What a screen, page or workbook shows in place of the comments of a result without usable
// beats (hasUsableBeats), so that such a recording never reads like a person's result.
QString noUsableBeatsNotice();

} // namespace tessarin
