#include "PPGResultInfo.h"

#include "Clock.h"
#include "DataContainerSingleton.h"
#include "LocalTime.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace tessarin {
namespace {

constexpr char kSplitLetters[] = "abcdef";
constexpr std::int64_t kUnparsedCount = 90000;

// Month abbreviations pinned here rather than taken from the locale data, whose German
// forms have changed between releases.
constexpr std::array<const char*, 12> kEnglishMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kGermanMonths{"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni",
                                                     "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};

QStringList splitPieces(const QString& name)
{
    QStringList pieces{QString()};
    for (const QChar c : name) {
        if (QLatin1String(kSplitLetters).contains(c))
            pieces << QString();
        else
            pieces.back() += c;
    }
    return pieces;
}

// A decimal integer with an optional sign, ASCII digits only, nothing else around it.
std::optional<std::int64_t> parseDecimal(const QStringList& pieces, qsizetype index)
{
    if (index >= pieces.size())
        return std::nullopt;
    QByteArray text = pieces[index].toLatin1();
    if (pieces[index].size() != text.size() || text.isEmpty())
        return std::nullopt;
    // from_chars reads a minus but not a plus; a plus must not let a minus follow it.
    if (text.startsWith('+')) {
        text.remove(0, 1);
        if (text.startsWith('-'))
            return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.constData() + text.size();
    const auto [stop, error] = std::from_chars(text.constData(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// "yyyyMMdd" and "HHmm" in local time, Gregorian, ASCII digits. Built from the numbers
// rather than through QDateTime::fromString, which costs ten times as much per name. A name
// written while the machine ran on another zone may hold a reading that the local clock
// skipped; it is the next time that exists, never no time.
std::optional<QDateTime> parseTime(const QStringList& pieces)
{
    if (pieces.size() < 5)
        return std::nullopt;
    static const QRegularExpression date(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    static const QRegularExpression time(QStringLiteral("^([0-9]{2})([0-9]{2})$"));
    const auto day = date.match(pieces[3]);
    const auto minute = time.match(pieces[4]);
    if (!day.hasMatch() || !minute.hasMatch())
        return std::nullopt;
    const QDate calendarDay(day.captured(1).toInt(), day.captured(2).toInt(), day.captured(3).toInt());
    const QTime clockTime(minute.captured(1).toInt(), minute.captured(2).toInt());
    if (!calendarDay.isValid() || !clockTime.isValid())
        return std::nullopt;
    return localClockTime(calendarDay, clockTime);
}

QString lengthSuffix(MeasureMode mode)
{
    switch (mode) {
    case MeasureMode::APGMode:
        return QStringLiteral(" - 45sec");
    case MeasureMode::HRVMode_5MIN:
        return QStringLiteral(" - 5 min");
    case MeasureMode::HRVMode_3MIN:
        break;
    }
    return QStringLiteral(" - 3 min");
}

LanguageType sharedLanguage()
{
    return DataContainerSingleton::shared().setInfo->languageSet;
}

} // namespace

PPGResultInfo::PPGResultInfo(const QString& fileName)
    : filename(fileName)
    , resultTime(Clock::now())
{
    const QStringList pieces = splitPieces(fileName);
    const std::int64_t count = parseDecimal(pieces, 1).value_or(kUnparsedCount);
    if (count == rawValue(MeasureMode::APGMode))
        measureMode = MeasureMode::APGMode;
    else if (count == rawValue(MeasureMode::HRVMode_5MIN))
        measureMode = MeasureMode::HRVMode_5MIN;
    userNO = parseDecimal(pieces, 2).value_or(-1);
    if (const auto time = parseTime(pieces))
        resultTime = *time;
    resultIndex = parseDecimal(pieces, 5).value_or(-1);
}

// A day is formatted as a day: through the start of a day in the local zone, a day that the
// zone skipped (Pacific/Apia 2011-12-30) would have no text.
QString resultDayText(const QDate& date, LanguageType language)
{
    if (!date.isValid())
        return {};
    const auto month = std::size_t(date.month() - 1);
    switch (language) {
    case LanguageType::ENGLISH:
        return QLatin1String(kEnglishMonths[month]) + date.toString(QStringLiteral("-dd-yyyy"));
    case LanguageType::GERMANY:
        return date.toString(QStringLiteral("dd-")) + QString::fromUtf8(kGermanMonths[month])
             + date.toString(QStringLiteral("-yyyy"));
    default:
        break;
    }
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString resultDateText(const QDateTime& time, LanguageType language)
{
    if (!time.isValid())
        return {};
    const QDateTime local = time.toLocalTime();
    return resultDayText(local.date(), language) + local.toString(QStringLiteral(" HH:mm"));
}

QString PPGResultInfo::listTitle(LanguageType language) const
{
    return resultDateText(resultTime, language) + lengthSuffix(measureMode);
}

QString PPGResultInfo::indexedTitle(LanguageType language) const
{
    return resultDateText(resultTime, language) + QLatin1Char('(') + QString::number(resultIndex) + QLatin1Char(')');
}

QString PPGResultInfo::listTitle() const
{
    return listTitle(sharedLanguage());
}

QString PPGResultInfo::indexedTitle() const
{
    return indexedTitle(sharedLanguage());
}

QString PPGResultInfo::extension() const
{
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : filename.mid(dot + 1);
}

QString PPGResultInfo::fileNameWithExtension(const QString& newExtension) const
{
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? filename : filename.left(dot)) + QLatin1Char('.') + newExtension;
}

QString PPGResultInfo::sampleFileName(std::int64_t sampleCount, std::int64_t userNO, const QDateTime& time,
                                      std::int64_t index, const QString& extension)
{
    // The name holds the local clock's reading, whatever zone the time was given in.
    const QDateTime local = time.toLocalTime();
    return QLatin1Char('a') + QString::number(sampleCount) + personMarker(userNO)
         + local.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('d') + local.toString(QStringLiteral("HHmm"))
         + QLatin1Char('e') + QString::number(index) + QStringLiteral("f.") + extension;
}

QString PPGResultInfo::personMarker(std::int64_t userNO)
{
    return QLatin1Char('b') + QString::number(userNO) + QLatin1Char('c');
}

namespace {

bool hasRunningIndex(const PPGResultInfo& info)
{
    return info.resultIndex > 0;
}

// `indexed` runs from the highest index down. Walking from the oldest up, a time of the
// repeated autumn hour that would come before the measurement written just before it is its
// second showing: that is when it was taken.
void readRepeatedHoursInIndexOrder(PPGResultList& indexed)
{
    const PPGResultInfo* earlier = nullptr;
    for (auto info = indexed.rbegin(); info != indexed.rend(); ++info) {
        if (earlier && (*info)->resultTime < earlier->resultTime) {
            if (const auto later = secondShowing((*info)->resultTime); later && *later >= earlier->resultTime)
                (*info)->resultTime = *later;
        }
        earlier = info->get();
    }
}

} // namespace

void sortNewestFirst(PPGResultList& results)
{
    PPGResultList indexed;
    PPGResultList unindexed;
    for (auto& info : results)
        (hasRunningIndex(*info) ? indexed : unindexed).push_back(std::move(info));
    std::stable_sort(indexed.begin(), indexed.end(), [](const auto& a, const auto& b) {
        if (a->resultIndex != b->resultIndex)
            return a->resultIndex > b->resultIndex;
        return a->resultTime > b->resultTime;
    });
    readRepeatedHoursInIndexOrder(indexed);
    std::stable_sort(unindexed.begin(), unindexed.end(),
                     [](const auto& a, const auto& b) { return a->resultTime > b->resultTime; });
    // A name without a running index goes in by its time; on an equal time the indexed first.
    results.clear();
    auto next = indexed.begin();
    for (auto& loose : unindexed) {
        while (next != indexed.end() && !((*next)->resultTime < loose->resultTime))
            results.push_back(std::move(*next++));
        results.push_back(std::move(loose));
    }
    std::move(next, indexed.end(), std::back_inserter(results));
}

} // namespace tessarin
