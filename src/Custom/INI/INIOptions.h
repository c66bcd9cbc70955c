#pragma once
// The bit sets of the INI entry points. QFlags holds only 32 bits, and the raw values are
// unsigned 64-bit, so a small set of our own. Bits that are not named have no effect.
#include <QtGlobal>

#include <initializer_list>

namespace tessarin::ini {

template <class Tag>
struct OptionSet {
    quint64 rawValue = 0;

    constexpr OptionSet() = default;
    constexpr explicit OptionSet(quint64 raw) : rawValue(raw) {}
    constexpr OptionSet(std::initializer_list<OptionSet> options)
    {
        for (const OptionSet option : options)
            rawValue |= option.rawValue;
    }

    constexpr bool contains(OptionSet other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool isSubset(OptionSet of) const { return (rawValue & ~of.rawValue) == 0; }
    constexpr bool isDisjoint(OptionSet with) const { return (rawValue & with.rawValue) == 0; }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr void insert(OptionSet other) { rawValue |= other.rawValue; }
    constexpr void remove(OptionSet other) { rawValue &= ~other.rawValue; }

    friend constexpr OptionSet operator|(OptionSet a, OptionSet b) { return OptionSet(a.rawValue | b.rawValue); }
    friend constexpr OptionSet operator&(OptionSet a, OptionSet b) { return OptionSet(a.rawValue & b.rawValue); }
    friend constexpr OptionSet operator^(OptionSet a, OptionSet b) { return OptionSet(a.rawValue ^ b.rawValue); }
    friend constexpr bool operator==(OptionSet, OptionSet) = default;
};

struct ReadingOptionsTag;
struct ReadingOptions : OptionSet<ReadingOptionsTag> {
    using OptionSet::OptionSet;
    constexpr ReadingOptions(OptionSet set) : OptionSet(set) {}

    static constexpr OptionSet detectNumericValues{0x1};
    static constexpr OptionSet detectSections{0x2};
    static constexpr OptionSet allowHashComments{0x4};
    static constexpr OptionSet allowTrailingComments{0x8};
    static constexpr OptionSet uppercaseKeys{0x10};
    static constexpr OptionSet lowercaseKeys{0x20};
    static constexpr OptionSet detectBooleanValues{0x40};
    static constexpr OptionSet allowMissingValues{0x80};
    static constexpr OptionSet allowSectionReset{0x100};
};

// No option is defined and nothing looks at it.
struct WritingOptionsTag;
using WritingOptions = OptionSet<WritingOptionsTag>;

} // namespace tessarin::ini
