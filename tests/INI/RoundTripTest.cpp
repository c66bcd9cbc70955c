// Every primitive kind through the encoder and back through the decoder, at the root and in a
// section, at the edges of its range.
#include "TypedRecords.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessarin::ini {
namespace {

using testing::Sectioned;

// Holds one field of each listed integer width, both floating kinds, bool, QString and an optional
// short, so one value goes through every encode and decode overload used here.
struct AllKinds {
    bool b = false;
    QString s;
    double d = 0;
    float f = 0;
    qint8 i8 = 0;
    qint16 i16 = 0;
    qint32 i32 = 0;
    qint64 i64 = 0;
    long l = 0;
    int i = 0;
    quint8 u8 = 0;
    quint16 u16 = 0;
    quint32 u32 = 0;
    quint64 u64 = 0;
    unsigned long ul = 0;
    // Written through encodeIfPresent, so it is left out of the text when empty and read back as
    // nullopt when absent.
    std::optional<short> maybe;

    INI_CODING_KEYS(Key, b, s, d, f, i8, i16, i32, i64, l, i, u8, u16, u32, u64, ul, maybe)

    void encode(Encoder& e) const
    {
        auto c = e.container<Key>();
        c.encode(b, Key::b);
        c.encode(s, Key::s);
        c.encode(d, Key::d);
        c.encode(f, Key::f);
        c.encode(i8, Key::i8);
        c.encode(i16, Key::i16);
        c.encode(i32, Key::i32);
        c.encode(i64, Key::i64);
        c.encode(l, Key::l);
        c.encode(i, Key::i);
        c.encode(u8, Key::u8);
        c.encode(u16, Key::u16);
        c.encode(u32, Key::u32);
        c.encode(u64, Key::u64);
        c.encode(ul, Key::ul);
        c.encodeIfPresent(maybe, Key::maybe);
    }

    // The decoded fields fill the aggregate in declaration order, so this list must keep the
    // member order above.
    static AllKinds decode(const Decoder& d)
    {
        const auto c = d.container<Key>();
        return {c.decode<bool>(Key::b),      c.decode<QString>(Key::s),   c.decode<double>(Key::d),
                c.decode<float>(Key::f),     c.decode<qint8>(Key::i8),    c.decode<qint16>(Key::i16),
                c.decode<qint32>(Key::i32),  c.decode<qint64>(Key::i64),  c.decode<long>(Key::l),
                c.decode<int>(Key::i),       c.decode<quint8>(Key::u8),   c.decode<quint16>(Key::u16),
                c.decode<quint32>(Key::u32), c.decode<quint64>(Key::u64), c.decode<unsigned long>(Key::ul),
                c.decodeIfPresent<short>(Key::maybe)};
    }

    // Defaulted equality compares every member, floats exactly, so a round trip must give back the
    // same bits up to the sign of zero.
    friend bool operator==(const AllKinds&, const AllKinds&) = default;
};

template <class T>
using L = std::numeric_limits<T>;

// Samples cover defaults, small distinct values, each signed minimum, each maximum, infinities
// with -1 and 1, and negative zero; the string fields hold words that would read as numbers or
// booleans, or contain quotes and ;, so they must come back as QString unchanged.
const AllKinds samples[] = {
    {},
    {true, "plain", 0.1, 0.1f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, short(12)},
    {false, "twelve 12; \"x\"", -1e-300, -3.4e38f, L<qint8>::min(), L<qint16>::min(), L<qint32>::min(),
     L<qint64>::min(), L<long>::min(), L<int>::min(), 0, 0, 0, 0, 0, L<short>::min()},
    {true, "yes", 1e300, L<float>::denorm_min(), L<qint8>::max(), L<qint16>::max(), L<qint32>::max(),
     L<qint64>::max(), L<long>::max(), L<int>::max(), L<quint8>::max(), L<quint16>::max(), L<quint32>::max(),
     L<quint64>::max(), L<unsigned long>::max(), std::nullopt},
    {false, "", L<double>::infinity(), -L<float>::infinity(), -1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1, short(-1)},
    {false, "-0", -0.0, -0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, short(0)},
};

// Each sample is encoded flat and wrapped in Sectioned, whose text starts with a [COMMENT] header,
// and both forms must decode back to an equal value.
TEST(INIRoundTrip, EveryPrimitiveKindAtTheRootAndInASection)
{
    for (const AllKinds& sample : samples) {
        const QByteArray flat = INIEncoder().encode(sample);
        EXPECT_EQ(INIDecoder(false).decode<AllKinds>(flat), sample) << flat.toStdString();
        const QByteArray sectioned = INIEncoder().encode(Sectioned<AllKinds>{sample});
        EXPECT_TRUE(sectioned.startsWith("[COMMENT]\n")) << sectioned.toStdString();
        EXPECT_EQ(INIDecoder(false).decode<Sectioned<AllKinds>>(sectioned).COMMENT, sample) << sectioned.toStdString();
    }
    // The sign of zero survives too.
    const AllKinds negativeZero = INIDecoder(false).decode<AllKinds>(INIEncoder().encode(samples[5]));
    EXPECT_TRUE(std::signbit(negativeZero.d));
    EXPECT_TRUE(std::signbit(negativeZero.f));
}

// encodedPrimitive keeps each kind's width and signedness as the variant alternative, so int goes
// to qint32; these expectations take long and unsigned long as 64-bit.
TEST(INIRoundTrip, IntegerKindsKeepTheirWidthInTheEntries)
{
    EXPECT_TRUE(std::holds_alternative<qint8>(detail::encodedPrimitive(qint8(-5))));
    EXPECT_TRUE(std::holds_alternative<quint8>(detail::encodedPrimitive(quint8(5))));
    EXPECT_TRUE(std::holds_alternative<qint32>(detail::encodedPrimitive(5)));
    EXPECT_TRUE(std::holds_alternative<qint64>(detail::encodedPrimitive(5L)));
    EXPECT_TRUE(std::holds_alternative<quint64>(detail::encodedPrimitive(5UL)));
    EXPECT_TRUE(std::holds_alternative<quint16>(detail::encodedPrimitive(static_cast<unsigned short>(5))));
    EXPECT_TRUE(std::holds_alternative<float>(detail::encodedPrimitive(0.5f)));
    // Width only changes the stored alternative; a qint8 is still written as plain decimal text.
    EXPECT_EQ(INIEncoder().encode(testing::Sectioned<testing::Field<qint8>>{{-5}}), "[COMMENT]\nRESULT = -5\n");
    EXPECT_EQ(typeName<long>(), "Int64");
    EXPECT_EQ(typeName<unsigned int>(), "UInt32");
    // char, char16_t and containers are not Primitive, so such fields can't be coded as scalars.
    static_assert(!Primitive<char> && !Primitive<char16_t> && !Primitive<QList<int>>);
}

} // namespace
} // namespace tessarin::ini
