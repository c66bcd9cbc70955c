/*
 * Checks composedForDrawing against a table of typed texts and the text each should draw as:
 * combining marks join their letters, conjoining jamo form a syllable, while compatibility
 * ideographs, characters beyond U+FFFF, lone surrogates and marks with no composed letter stay as
 * typed.
 */
#include "TextComposition.h"

#include <gtest/gtest.h>

using tessarin::composedForDrawing;

namespace {

QString fromCodePoints(std::initializer_list<char32_t> codePoints)
{
    // Building from UTF-32 lets cases beyond U+FFFF become surrogate pairs in the QString.
    return QString::fromUcs4(std::data(codePoints), qsizetype(codePoints.size()));
}

TEST(TextComposition, MarksJoinTheirLettersAndCompatibilityIdeographsStay)
{
    const QString vietnamese = QStringLiteral("Nguyễn Thị Ánh Tuyết");
    const struct {
        const char* what;
        QString typed;
        QString drawn;
    } cases[] = {
        {"a plain name", QStringLiteral("Hong Gildong"), QStringLiteral("Hong Gildong")},
        {"decomposed Vietnamese", vietnamese.normalized(QString::NormalizationForm_D), vietnamese},
        {"composed Vietnamese", vietnamese, vietnamese},
        {"marks typed in another order", fromCodePoints({'e', 0x0323, 0x0302}), QStringLiteral("ệ")},
        {"a mark with no composed letter", fromCodePoints({'q', 0x0301}), fromCodePoints({'q', 0x0301})},
        {"conjoining jamo", fromCodePoints({0x1112, 0x1161, 0x11AB}), QStringLiteral("한")},
        {"a compatibility ideograph (U+F900)", fromCodePoints({0xF900, 0x91D1}), fromCodePoints({0xF900, 0x91D1})},
        {"one beyond U+FFFF (U+2F800) between marks",
         fromCodePoints({'a', 0x0301, 0x2F800, 'o', 0x0308}), fromCodePoints({0x00E1, 0x2F800, 0x00F6})},
        {"a character beyond U+FFFF", QStringLiteral("𠮷野"), QStringLiteral("𠮷野")},
        {"a lone surrogate", QString(QChar(0xD842)) + QStringLiteral("é"), QString(QChar(0xD842)) + QStringLiteral("é")},
        {"nothing", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(composedForDrawing(c.typed), c.drawn);
    }
}

} // namespace
