#include "BackupDates.h"

#include "PPGResultInfo.h"

namespace tessarin::excel {

QString dayText(const QDate& date, LanguageType language)
{
    if (!date.isValid())
        return {};
    // The one date rule of the system, whose times a day does not have.
    const QDateTime start = date.startOfDay();
    QString text = resultDateText(start, language);
    const QString time = start.toString(QStringLiteral(" HH:mm"));
    if (text.endsWith(time))
        text.chop(time.size());
    return text;
}

QString dayAndTimeText(const QDateTime& time, LanguageType language)
{
    return time.isValid() ? resultDateText(time, language) : QString();
}

} // namespace tessarin::excel
