#include "UserInfo.h"

#include "Clock.h"
#include "Localize.h"

namespace tessarin {

QDate UserInfo::birthDate() const
{
    // Read back through the fixed pattern, as the stored text form demands: a year beyond
    // four digits or a negative one is no date either.
    const QString text = QString::asprintf("%04lld-%02lld-%02lld", static_cast<long long>(yearBirth),
                                           static_cast<long long>(monthBirth), static_cast<long long>(dayBirth));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date : Clock::now().date();
}

std::int64_t UserInfo::age() const
{
    return std::int64_t(Clock::now().date().year()) - yearBirth;
}

QString genderText(GanderType gender)
{
    return localized(gender == GanderType::Male ? QStringLiteral("IDS_STRING_MALE")
                                                : QStringLiteral("IDS_STRING_FEMALE"));
}

} // namespace tessarin
