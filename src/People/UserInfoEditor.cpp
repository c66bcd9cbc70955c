// The people screen's operations on one person: Clear, registration with next, update,
// deletion and the way to the person's results.
#include "UserInfoViewController.h"

#include "AlertHelpers.h"
#include "Console.h"
#include "DataContainerSingleton.h"
#include "Localize.h"
#include "PeopleChecks.h"
#include "PeopleTableModel.h"
#include "QvHoverNSButton.h"
#include "TabIdentifiers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace tessarin {


void UserInfoViewController::say(const char* key)
{
    tellAlert(QString(), localized(QLatin1String(key)));
}

void UserInfoViewController::sayStoreFailure(const char* key)
{
    tellAlert(QString(), withCause(localized(QLatin1String(key)), m_services.users.failureReason()));
}

bool UserInfoViewController::passesPersonChecks(const UserInfo& user)
{
    const std::optional<QString> failure = people::personCheckFailure(user);
    if (failure)
        tellAlert(QString(), localized(*failure));
    return !failure;
}

void UserInfoViewController::clickClear()
{
    clearForm();
    showUsers(m_services.users.getAllUsers());
}

void UserInfoViewController::clearForm()
{
    m_services.state.selectedUserInfo.reset();
    m_storedName.clear();
    idTextField->clear();
    nameTextField->clear();
    for (QComboBox* popup : {yearPopup, monthPopup, dayPopup})
        popup->setCurrentIndex(0);
    m_setGander = GanderType::All;
    allRadio->setChecked(true);
    btnUpdate->setEnabled(false);
    btnDelete->setEnabled(false);
    btnResult->setEnabled(false);
}

void UserInfoViewController::registerFromForm()
{
    const people::BirthDate date = birthDateFromPopups();
    if (const auto failure = people::personCheckFailure(idTextField->text(), nameTextField->text(), m_setGander, date)) {
        tellAlert(QString(), localized(*failure));
        return;
    }
    // A store that cannot answer proves nothing: the chart ID may be taken.
    const UserLookup owner = m_services.users.findUserByID(idTextField->text());
    if (owner.failed) {
        sayStoreFailure("IDS_MEMBER_LOAD_FAIL");
        return;
    }
    if (owner.user) {
        say("IDS_MEMBER_CHARTID_ALREADY");
        return;
    }
    auto person = std::make_shared<UserInfo>();
    person->strID = idTextField->text();
    person->strName = nameTextField->text();
    person->yearBirth = date.year;
    person->monthBirth = date.month;
    person->dayBirth = date.day;
    person->genderType = m_setGander;
    const std::int64_t number = m_services.users.insertUser(*person);
    if (number < 0) {
        // A recording of a person without a number could never be listed again.
        if (const QString& file = m_services.users.lastNumberFile(); !file.isEmpty())
            tellAlert(QString(), localizedFormat(QStringLiteral("IDS_MEMBER_INSERT_NO_NUMBER_LEFT"), {file}));
        else
            sayStoreFailure("IDS_MEMBER_INSERT_FAIL");
        return;
    }
    person->userNO = number;
    m_storedName = person->strName;
    m_services.state.selectedUserInfo = person;
    m_services.state.selectedResults.clear();
}

void UserInfoViewController::clickNext()
{
    if (!m_services.state.selectedUserInfo) {
        registerFromForm();
        if (!m_services.state.selectedUserInfo)
            return;
    }
    if (m_isUpdate) {
        say("IDS_MEMBER_EDIT_UPDATE");
        return;
    }
    // Edits that cleared themselves (the any-gender radio or a placeholder chosen twice) can
    // leave a person that no analysis can score.
    if (!passesPersonChecks(*m_services.state.selectedUserInfo))
        return;
    selectTab(QLatin1String(tabs::kMeasureTab));
}

void UserInfoViewController::clickUpdate()
{
    const std::shared_ptr<UserInfo> person = m_services.state.selectedUserInfo;
    if (!m_isUpdate || !person) {
        m_isUpdate = false;
        return;
    }
    if (!passesPersonChecks(*person))
        return;
    const UserLookup owner = m_services.users.findUserByID(idTextField->text());
    if (owner.failed) {
        sayStoreFailure("IDS_MEMBER_LOAD_FAIL");
        return;
    }
    if (owner.user && owner.user->userNO != person->userNO) {
        say("IDS_MEMBER_CHARTID_ALREADY");
        return;
    }
    if (!confirmAlert(QString(), localized(QStringLiteral("IDS_MEMBER_EDIT")))) {
        // The edits stay in the selected person, unsaved, as the operator chose.
        m_isUpdate = false;
        return;
    }
    // A failed save says so and keeps the flag, so that next still warns of the unsaved edits.
    if (!m_services.users.updateUser(*person)) {
        sayStoreFailure("IDS_MEMBER_UPDATE_FAIL");
        return;
    }
    m_storedName = person->strName;
    refreshUserList();
    m_isUpdate = false;
}

void UserInfoViewController::clickDelete()
{
    const std::shared_ptr<UserInfo> person = m_services.state.selectedUserInfo;
    if (!person)
        return;
    // Korean installations confirm with a plain question; every other language asks for the
    // member-delete password. With none stored no answer could be right, so the operator is
    // told who can set one instead of being asked.
    const bool korean = languageSet() == LanguageType::KOREAN;
    if (!korean && !m_services.passwords.hasPassword()) {
        say("IDS_MEMBER_DELETE_NOPASSWORD");
        return;
    }
    const QString question = localized(QStringLiteral("IDS_MEMBER_DELETE"));
    const bool accepted = korean ? confirmAlert(QString(), question)
                                 : askForPassword(QString(), question, m_services.passwords);
    if (!accepted)
        return;
    deleteSelected(person);
}

void UserInfoViewController::deleteSelected(const std::shared_ptr<UserInfo>& person)
{
    // The files go only once the row is gone, so a failed deletion never leaves a listed
    // person whose measurements have vanished.
    if (!m_services.users.deleteUser(person->userNO)) {
        sayStoreFailure("IDS_MEMBER_DELETE_FAIL");
        return;
    }
    const bool filesRemoved = m_services.results->deleteUserFiles(*person);
    say(filesRemoved ? "IDS_MEMBER_DELETEOK" : "IDS_MEMBER_DELETE_FAIL");
    clickClear();
}

void UserInfoViewController::clickResult()
{
    const std::shared_ptr<UserInfo> person = m_services.state.selectedUserInfo;
    if (!person)
        return;
    if (m_isUpdate) {
        say("IDS_MEMBER_EDIT_UPDATE");
        return;
    }
    if (!passesPersonChecks(*person))
        return;
    const PPGResultList results = m_services.results->loadResultList(*person, QStringLiteral("ptg"));
    if (results.empty() || !results.front())
        return;
    const PPGResultInfo& newest = *results.front();
    consolePrintf("filename:%s -> userNo = %lld, count = %lld, resultDate = %s\n", newest.filename.toUtf8().constData(),
                  static_cast<long long>(newest.userNO), static_cast<long long>(rawValue(newest.measureMode)),
                  newest.resultTime.toString(Qt::ISODate).toUtf8().constData());
    const bool apg = m_services.state.masureMode == MeasureMode::APGMode || newest.measureMode == MeasureMode::APGMode;
    selectTab(QLatin1String(apg ? tabs::kApgResultTab : tabs::kHrvResultTab));
}

} // namespace tessarin
