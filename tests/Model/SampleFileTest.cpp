#include "SampleFile.h"

#include <gtest/gtest.h>

#include <climits>

namespace tessarin {
namespace {

TEST(SampleFileTest, LittleEndianTwosComplementWithoutHeader)
{
    const std::vector<std::int32_t> samples{-1, 4096, 0, INT_MIN, INT_MAX, 0x01020304};
    const QByteArray bytes = encodeSamples(samples);
    EXPECT_EQ(bytes.toHex(' '), QByteArray("ff ff ff ff 00 10 00 00 00 00 00 00 00 00 00 80 ff ff ff 7f 04 03 02 01"));
    EXPECT_EQ(decodeSamples(bytes, 6), samples);
    EXPECT_TRUE(encodeSamples({}).isEmpty());
}

TEST(SampleFileTest, AlwaysTheAskedCount)
{
    const QByteArray three = encodeSamples(std::vector<std::int32_t>{7, -8, 9});
    struct Case {
        QByteArray bytes;
        std::int64_t count;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {three, 3, {7, -8, 9}},
        {three, 2, {7, -8}},                         // a longer file gives its first samples
        {three, 5, {7, -8, 9, 0, 0}},                // a short one is zero-filled
        {three.left(10), 4, {7, -8, 0, 0}},          // a partial last sample is dropped
        {QByteArray(), 3, {0, 0, 0}},
        {three, 0, {}},
        {three, -4, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeSamples(c.bytes, c.count), c.expected) << c.bytes.size() << " bytes, " << c.count;
}

} // namespace
} // namespace tessarin
