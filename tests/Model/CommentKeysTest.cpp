// Which comment a result's values choose, and that every comment has a text in every language.
#include "CommentKeys.h"

#include "Console.h"
#include "Localize.h"
#include "ModelTestCase.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace tessarin {
namespace {

using CommentKeysTest = testing::ModelTestCase;

// NaN and the infinities show where non-finite scores and heart rates land. In the cases below a
// NaN score gives IDS_RATIO_NO and a NaN heart rate passes on to the bands. Minus and plus
// infinity fall into the lowest and the highest choices.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Type 0 gives key 01 at any age. Type 1 splits on age: 37 and even -1 give 02, while 38 gives 03.
// Types 2, 3 and 4 give 04, 05 and 06, and any larger type up to the int32 maximum gives 07. Only
// types 2 and above ask for the closing text; negative types, down to the int32 minimum, also give
// 07 but without it.
TEST_F(CommentKeysTest, ApgKeyFollowsTypeAndAge)
{
    struct Case {
        std::int32_t type, age;
        const char* key;
        bool closing;
    };
    const Case cases[] = {
        {0, 20, "IDS_APG_COMMENT_01", false}, {0, 80, "IDS_APG_COMMENT_01", false},
        {1, 37, "IDS_APG_COMMENT_02", false}, {1, -1, "IDS_APG_COMMENT_02", false},
        {1, 38, "IDS_APG_COMMENT_03", false}, {2, 20, "IDS_APG_COMMENT_04", true},
        {3, 20, "IDS_APG_COMMENT_05", true},  {4, 90, "IDS_APG_COMMENT_06", true},
        {5, 20, "IDS_APG_COMMENT_07", true},  {7, 20, "IDS_APG_COMMENT_07", true},
        {std::numeric_limits<std::int32_t>::max(), 0, "IDS_APG_COMMENT_07", true},
        {-1, 20, "IDS_APG_COMMENT_07", false},
        {std::numeric_limits<std::int32_t>::min(), 0, "IDS_APG_COMMENT_07", false},
    };
    for (const Case& c : cases) {
        // The key and the closing flag are checked separately, so a case can fail on either, and
        // the printed type and age name the failing case.
        const ApgCommentKey choice = apgCommentKey(c.type, c.age);
        EXPECT_EQ(choice.key, c.key) << c.type << " " << c.age;
        EXPECT_EQ(choice.closingText, c.closing) << c.type << " " << c.age;
    }
}

// The closing flag decides the text. A flagged key's text is followed by two line feeds and the
// text of IDS_RESULT_CMT6, as types 2 and 7 show. Type -1 gives 07 alone, and type 1 at age 37
// gives 02 alone.
TEST_F(CommentKeysTest, ApgTextAddsTheClosingTextAfterTwoLineFeeds)
{
    ConsoleCapture console;
    EXPECT_EQ(GetApgComment(2, 40), localized("IDS_APG_COMMENT_04") + "\n\n" + localized("IDS_RESULT_CMT6"));
    EXPECT_EQ(GetApgComment(7, 40), localized("IDS_APG_COMMENT_07") + "\n\n" + localized("IDS_RESULT_CMT6"));
    EXPECT_EQ(GetApgComment(-1, 40), localized("IDS_APG_COMMENT_07"));
    EXPECT_EQ(GetApgComment(1, 37), localized("IDS_APG_COMMENT_02"));
    // Each call prints one "local apg = " line with nothing after the equals sign, so four calls
    // leave four lines.
    EXPECT_EQ(console.text(), "local apg = \nlocal apg = \nlocal apg = \nlocal apg = \n");
}

// Band n of the mean heart rate picks the nth key, from VL to VH. The TP and LF choices give one
// key for every band from 0 to 4. Outside 0..4, down to the int32 minimum, every key and every
// text is empty.
TEST_F(CommentKeysTest, BandKeysCoverBandsZeroToFourOnly)
{
    const char* meanHrt[] = {"IDS_MEANHRT_VL", "IDS_MEANHRT_LO", "IDS_MEANHRT_NO", "IDS_MEANHRT_HI", "IDS_MEANHRT_VH"};
    for (std::int32_t band = 0; band < 5; ++band) {
        EXPECT_EQ(meanHrtCommentKey(band), meanHrt[band]);
        EXPECT_EQ(tpCommentKey(band), "IDS_TP_VH");
        EXPECT_EQ(lfCommentKey(band), "IDS_LF_VL");
    }
    for (const std::int32_t band : {-1, 5, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_EQ(meanHrtCommentKey(band), "");
        EXPECT_EQ(tpCommentKey(band), "");
        EXPECT_EQ(lfCommentKey(band), "");
        EXPECT_EQ(GetMeanHrtComment(band), "");
        EXPECT_EQ(GetTPComment(band), "");
        EXPECT_EQ(GetLFComment(band), "");
    }
    // TP gives IDS_TP_VH for bands 0 and 4 alike, so their texts match too.
    EXPECT_EQ(GetTPComment(0), GetTPComment(4));
    EXPECT_EQ(GetLFComment(0), localized("IDS_LF_VL"));
    EXPECT_EQ(GetMeanHrtComment(3), localized("IDS_MEANHRT_HI"));
}

// The limits sit at .5 steps: 50.4 is NO and 50.5 is LO, 100.4 is LO and 100.5 is VL, 250.4 is NO
// and 250.5 is HI, 300.4 is HI and 300.5 is VH. The key is still VL at 199.9 and is NO again at
// 200.0. So NO covers scores up to 50.4 and also scores from 200 to 250.4. Negative scores, NaN
// and minus infinity give NO; plus infinity gives VH.
TEST_F(CommentKeysTest, RatioKeyRoundsTheDistanceFromItsSide)
{
    struct Case {
        double score;
        const char* key;
    };
    const Case cases[] = {
        {0.0, "IDS_RATIO_NO"},    {50.4, "IDS_RATIO_NO"},   {50.5, "IDS_RATIO_LO"},  {100.0, "IDS_RATIO_LO"},
        {100.4, "IDS_RATIO_LO"},  {100.5, "IDS_RATIO_VL"},  {150.0, "IDS_RATIO_VL"}, {199.9, "IDS_RATIO_VL"},
        {200.0, "IDS_RATIO_NO"},  {250.4, "IDS_RATIO_NO"},  {250.5, "IDS_RATIO_HI"}, {260.5, "IDS_RATIO_HI"},
        {300.4, "IDS_RATIO_HI"},  {300.5, "IDS_RATIO_VH"},  {301.0, "IDS_RATIO_VH"}, {350.0, "IDS_RATIO_VH"},
        {-1.0, "IDS_RATIO_NO"},   {-200.0, "IDS_RATIO_NO"}, {kNaN, "IDS_RATIO_NO"},  {kInfinity, "IDS_RATIO_VH"},
        {-kInfinity, "IDS_RATIO_NO"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ratioCommentKey(c.score), c.key) << c.score;
    // 260.5 lies in the HI range, so its text is the localized text of IDS_RATIO_HI.
    EXPECT_EQ(GetRatioComment(260.5), localized("IDS_RATIO_HI"));
}

// The four grids of comment numbers for SDNN bands 1..4: rows PSI 0..4, columns MSI 0..4.
constexpr int kGrids[4][5][5] = {
    {{2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, {7, 8, 9, 10, 11}, {12, 13, 14, 15, 16}, {17, 18, 19, 20, 21}},
    {{22, 23, 24, 25, 26}, {22, 23, 24, 25, 26}, {27, 28, 29, 30, 31}, {32, 33, 34, 35, 36}, {37, 38, 39, 40, 41}},
    {{42, 43, 44, 45, 46}, {42, 43, 44, 45, 46}, {47, 48, 49, 50, 51}, {52, 53, 54, 55, 56}, {57, 58, 59, 60, 61}},
    {{62, 43, 44, 45, 46}, {62, 43, 44, 45, 46}, {47, 48, 49, 50, 51}, {52, 53, 54, 55, 56}, {57, 58, 59, 60, 61}},
};

// With sdnn 1..4 the key number is read from kGrids[sdnn - 1][psi][msi], and with sdnn 0 every psi
// and msi gives IDS_ST_CMT_SDNN_VL. The heart rates 50.1 and 104.9 lie just inside the gates that
// the next test places at 50.0 and 105.0. Artifact counts up to 5 stay below the gate at 6. So
// none of these values may change the key.
TEST_F(CommentKeysTest, HrvKeyOfASteadyRecordFollowsTheGrids)
{
    for (std::int32_t sdnn = 0; sdnn <= 4; ++sdnn) {
        for (std::int32_t psi = 0; psi <= 4; ++psi) {
            for (std::int32_t msi = 0; msi <= 4; ++msi) {
                // For example, sdnn 2, psi 3 and msi 1 read kGrids[1][3][1], which is 33, so the
                // key is IDS_HRV_COMMENT_33.
                const QString expected = sdnn == 0 ? QStringLiteral("IDS_ST_CMT_SDNN_VL")
                                                   : "IDS_HRV_COMMENT_" + QString::number(kGrids[sdnn - 1][psi][msi]);
                for (const double heartRate : {50.1, 70.0, 104.9}) {
                    for (const std::int32_t artifact : {-1, 0, 5}) {
                        EXPECT_EQ(hrvCommentKey(artifact, sdnn, psi, msi, heartRate), expected)
                            << sdnn << psi << msi << " " << heartRate << " " << artifact;
                    }
                }
            }
        }
    }
}

// The gates come in order. First, an artifact count of 6 or more gives 64 whatever the heart rate.
// Then a heart rate of 50.0 or less gives 63, and one of 105.0 or more gives IDS_HRT_CMT_OVER_105,
// both even when sdnn is 0. A NaN heart rate passes both gates and reaches the bands. An sdnn
// outside 0..4 gives 64, and sdnn 0 ignores psi and msi, as psi 9 with msi -7 shows. The rows with
// psi or msi outside 0..4 fix the key each such input gives.
TEST_F(CommentKeysTest, HrvKeyGatesHeartRateAndArtefactsBeforeTheBands)
{
    struct Case {
        std::int32_t artifact, sdnn, psi, msi;
        double heartRate;
        const char* key;
    };
    const Case cases[] = {
        {0, 2, 3, 1, 70.0, "IDS_HRV_COMMENT_33"},   {6, 2, 3, 1, 70.0, "IDS_HRV_COMMENT_64"},
        {0, 2, 3, 1, 50.0, "IDS_HRV_COMMENT_63"},   {5, 2, 3, 1, 50.0, "IDS_HRV_COMMENT_63"},
        {0, 2, 3, 1, 104.9, "IDS_HRV_COMMENT_33"},  {0, 2, 3, 1, 105.0, "IDS_HRT_CMT_OVER_105"},
        {7, 2, 3, 1, 40.0, "IDS_HRV_COMMENT_64"},   {6, 2, 3, 1, 105.0, "IDS_HRV_COMMENT_64"},
        {0, 0, 3, 1, 40.0, "IDS_HRV_COMMENT_63"},   {0, 0, 3, 1, 120.0, "IDS_HRT_CMT_OVER_105"},
        {6, 0, 0, 0, 70.0, "IDS_HRV_COMMENT_64"},   {0, 5, 2, 2, 70.0, "IDS_HRV_COMMENT_64"},
        {0, -1, -1, -1, 70.0, "IDS_HRV_COMMENT_64"}, {0, 4, 1, 0, 70.0, "IDS_HRV_COMMENT_62"},
        {0, 3, 1, 0, 70.0, "IDS_HRV_COMMENT_42"},   {0, 0, 9, -7, 70.0, "IDS_ST_CMT_SDNN_VL"},
        {0, 2, 3, 1, kNaN, "IDS_HRV_COMMENT_33"},   {6, 2, 3, 1, kNaN, "IDS_HRV_COMMENT_64"},
        {0, 2, 3, 1, -kInfinity, "IDS_HRV_COMMENT_63"}, {0, 2, 3, 1, kInfinity, "IDS_HRT_CMT_OVER_105"},
        {0, 1, 0, -1, 70.0, "IDS_ST_CMT_SDNN_VL"},  // n = 1
        {0, 4, 5, 2, 70.0, "IDS_HRT_CMT_OVER_105"}, // n = 64
        {0, 1, 0, -3, 70.0, "IDS_HRV_COMMENT_64"},  // n = -1
        {0, 1, std::numeric_limits<std::int32_t>::min(), 0, 70.0, "IDS_HRV_COMMENT_64"},
        {0, 4, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), 70.0,
         "IDS_HRV_COMMENT_64"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hrvCommentKey(c.artifact, c.sdnn, c.psi, c.msi, c.heartRate), c.key)
            << c.artifact << " " << c.sdnn << c.psi << c.msi << " " << c.heartRate;
    }
}

// GetHrvComment prints the sdnn, psi and msi it is given, one line per call. It does so even when
// the 40.0 heart rate gate picks 63 and the bands, here -1 and 5, take no part in the choice.
TEST_F(CommentKeysTest, HrvTextPrintsTheBands)
{
    ConsoleCapture console;
    EXPECT_EQ(GetHrvComment(0, 2, 3, 1, 70.0), localized("IDS_HRV_COMMENT_33"));
    EXPECT_EQ(GetHrvComment(0, -1, 5, 0, 40.0), localized("IDS_HRV_COMMENT_63"));
    EXPECT_EQ(console.text(), "nSDNNState = 2 , nPSIState = 3 , nMSIState = 1 \n"
                              "nSDNNState = -1 , nPSIState = 5 , nMSIState = 0 \n");
}

// Every key the choices above can give, which the sources cannot show as literals.
QStringList everyCommentKey()
{
    // Fifteen fixed keys, seven APG keys and the 63 HRV keys from 2 to 64 make the 85 that the
    // test below asserts.
    QStringList keys{"IDS_RESULT_CMT6", "IDS_MEANHRT_VL", "IDS_MEANHRT_LO", "IDS_MEANHRT_NO", "IDS_MEANHRT_HI",
                     "IDS_MEANHRT_VH", "IDS_TP_VH", "IDS_LF_VL", "IDS_RATIO_VL", "IDS_RATIO_LO", "IDS_RATIO_NO",
                     "IDS_RATIO_HI", "IDS_RATIO_VH", "IDS_ST_CMT_SDNN_VL", "IDS_HRT_CMT_OVER_105"};
    // n stays a single digit, so the 0 before the placeholder yields IDS_APG_COMMENT_01 to
    // IDS_APG_COMMENT_07.
    for (int n = 1; n <= 7; ++n)
        keys << QStringLiteral("IDS_APG_COMMENT_0%1").arg(n);
    for (int n = 2; n <= 64; ++n)
        keys << QStringLiteral("IDS_HRV_COMMENT_%1").arg(n);
    return keys;
}

// For each language table, every key must have a text that is not blank, contains no %, has no
// leading or trailing white space, and differs from every other key's text in that language.
TEST_F(CommentKeysTest, EveryCommentHasATextInEveryLanguage)
{
    const QStringList keys = everyCommentKey();
    ASSERT_EQ(keys.size(), 85);
    for (const char* code : {"Base", "ko", "en", "zh-Hans", "ja", "de"}) {
        // The tables are read from Qt resources, one Localizable.json per language folder, and
        // Base is checked like the languages.
        QFile file(QStringLiteral(":/i18n/%1.lproj/Localizable.json").arg(code));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code;
        // A table that fails to parse gives an empty object, and a missing key gives an empty
        // string, so either case shows up below as a blank text rather than stopping the test.
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        QSet<QString> texts;
        for (const QString& key : keys) {
            const QString text = table.value(key).toString();
            EXPECT_FALSE(text.trimmed().isEmpty()) << code << " " << key.toStdString();
            // No stray format placeholders or ends that would look broken on a page.
            EXPECT_FALSE(text.contains(QLatin1Char('%'))) << code << " " << key.toStdString();
            EXPECT_EQ(text, text.trimmed()) << code << " " << key.toStdString();
            texts.insert(text);
        }
        // Two keys that share one text leave fewer entries in the set than there are keys.
        EXPECT_EQ(texts.size(), keys.size()) << code << ": two comments share one text";
    }
}

// The same call returns different texts after the language is switched from de to ko, and neither
// text is the bare key.
TEST_F(CommentKeysTest, TextsFollowTheLanguageInForce)
{
    Localize::setCurrentLanguage(QStringLiteral("de"));
    const QString german = GetRatioComment(0.0);
    Localize::setCurrentLanguage(QStringLiteral("ko"));
    const QString korean = GetRatioComment(0.0);
    EXPECT_NE(german, korean);
    EXPECT_NE(german, "IDS_RATIO_NO");
    EXPECT_NE(korean, "IDS_RATIO_NO");
}

} // namespace
} // namespace tessarin
