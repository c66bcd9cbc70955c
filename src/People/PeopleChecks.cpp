/*
 * Checks one person as the editor requires before storing or measuring, from loose form values or
 * from a stored UserInfo.
 */
#include "PeopleChecks.h"

namespace tessarin::people {

std::optional<QString> personCheckFailure(const QString& chartID, const QString& name, GanderType gender,
                                          const BirthDate& birth)
{
    // The first failing check wins: an empty chart ID with no gender reports IDS_MEMBER_INPUTALL.
    if (chartID.isEmpty() || name.isEmpty())
        return QStringLiteral("IDS_MEMBER_INPUTALL");
    // This rejects All and any other value besides Male and Female.
    if (gender != GanderType::Male && gender != GanderType::Female)
        return QStringLiteral("IDS_MEMBER_SELECTED_GENDER");
    if (!isCompleteBirthDate(birth))
        return QStringLiteral("IDS_MEMBER_INPUTALL");
    return std::nullopt;
}

std::optional<QString> personCheckFailure(const UserInfo& user)
{
    return personCheckFailure(user.strID, user.strName, user.genderType,
                              BirthDate{user.yearBirth, user.monthBirth, user.dayBirth});
}

} // namespace tessarin::people
