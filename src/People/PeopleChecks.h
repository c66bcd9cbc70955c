#pragma once
// The input checks of the people editor, as one pure function: registration checks the
// form, update and the way on to measuring or results check the selected person. The
// answer is the localized key of the message to show, or nothing when the person may be
// stored and measured.
#include "PeopleBirthDate.h"
#include "UserInfo.h"

#include <QString>

#include <optional>

namespace tessarin::people {

// In this order: chart ID or name empty ("IDS_MEMBER_INPUTALL"), no gender
// ("IDS_MEMBER_SELECTED_GENDER"), a birth date that is incomplete or that the calendar does
// not have ("IDS_MEMBER_INPUTALL"). Blanks count as text.
std::optional<QString> personCheckFailure(const QString& chartID, const QString& name, GanderType gender,
                                          const BirthDate& birth);
std::optional<QString> personCheckFailure(const UserInfo& user);

} // namespace tessarin::people
