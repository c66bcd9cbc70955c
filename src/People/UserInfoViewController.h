#pragma once
// The people screen ("userInfoTab"): the list of registered people with a live search by
// chart ID, name, gender and birth date, and at the same time the editor of the selected
// person. The form's handlers write the operator's edits straight into the selected person
// object (shared through DataContainerSingleton) and keep the unsaved-edit flag; update
// saves them after a confirmation. Next registers a person when none is selected and goes
// on to measuring; result opens the person's latest results.
//
// A list or a chart-ID check that the store cannot answer is told with an alert
// ("IDS_MEMBER_LOAD_FAIL", once while the list keeps failing) that names the store's cause
// ("file is not a database", a column its table lacks): the rows shown stay, and nobody is
// registered or saved over a chart ID that might be taken. A table the store refuses lists
// nobody, and registration, update and deletion are refused the same way.
//
// Only the operator's own actions reach the handlers (textEdited, clicked, activated):
// filling the form from a chosen row never counts as an edit and never writes into the
// person selected before. The name field holds its text composed (a stored name shown there,
// a name typed with separate accent marks); a name the field still shows as stored is saved
// as stored, in the form it was typed in.
#include "PeopleBirthDate.h"
#include "PeopleScreenServices.h"
#include "ScreenController.h"
#include "UserManager.h"

#include <array>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tessarin {

namespace view {
class QvHoverNSButton;
}
class PeopleTableModel;

class UserInfoViewController final : public ScreenController {
    Q_OBJECT

public:
    static constexpr std::int64_t yearMax = people::kYearMax;
    static constexpr std::int64_t yearMin = people::kYearMin;

    explicit UserInfoViewController(PeopleScreenServices services, QWidget* parent = nullptr);
    ~UserInfoViewController() override;

    // Each time the tab is shown: images, titles, the pop-ups for the language setting, and
    // a cleared form listing everyone.
    void willAppear() override;

    const UserList& userInfos() const;
    GanderType setGander() const { return m_setGander; }
    bool isUpdate() const { return m_isUpdate; }

    void setBirthPopupsYMD();
    void setBirthPopupsMDY();
    void setBirthPopupsDMY();
    void refreshUserList();

    // The operations of the buttons, as the operator's clicks run them.
    void clickClear();
    void clickUpdate();
    void clickResult();
    void clickDelete();
    void clickBack();
    void clickNext();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildLayout();
    void connectActions();
    void setBirthPopups(people::BirthPopupOrder order);

    // The input handlers.
    void clickGender(QAbstractButton* sender);
    void selectedPopup();
    void controlTextDidChange();
    void tableViewSelectionDidChange();
    void selectRow(int row);

    // The form emptied and nobody selected; the list stays as it is.
    void clearForm();
    // The answer in the table, or, when the store could not answer, an alert.
    void showUsers(const UserListAnswer& users);
    people::BirthDate birthDateFromPopups() const;
    void showBirthDate(const UserInfo& user);
    LanguageType languageSet() const;
    // Shows the message of the first check the person fails; true when it passes.
    bool passesPersonChecks(const UserInfo& user);
    void registerFromForm();
    void deleteSelected(const std::shared_ptr<UserInfo>& person);
    void say(const char* key);
    // The key's text and the cause the people store gave for its last failure.
    void sayStoreFailure(const char* key);

    PeopleScreenServices m_services;

    view::QvHoverNSButton* btnUpdate = nullptr;
    view::QvHoverNSButton* btnResult = nullptr;
    view::QvHoverNSButton* btnDelete = nullptr;
    view::QvHoverNSButton* btnBack = nullptr;
    view::QvHoverNSButton* btnNext = nullptr;
    QPushButton* btnClear = nullptr;
    QRadioButton* maleRadio = nullptr;
    QRadioButton* femaleRadio = nullptr;
    QRadioButton* allRadio = nullptr;
    QButtonGroup* genderGroup = nullptr;
    QLineEdit* nameTextField = nullptr;
    QComboBox* yearPopup = nullptr;
    QComboBox* monthPopup = nullptr;
    QComboBox* dayPopup = nullptr;
    QLineEdit* idTextField = nullptr;
    QTableView* userTableView = nullptr;
    std::array<QLabel*, 4> m_fieldLabels{};

    PeopleTableModel* m_model = nullptr;
    people::BirthPopupOrder m_popupOrder;
    // The calendar year the year list was made in; a row's year item is counted from it.
    std::int64_t m_yearListYear = 0;
    // The selected person's name as the store holds it, as typed; the name field shows it
    // composed, as every other box draws a name.
    QString m_storedName;
    GanderType m_setGander = GanderType::All;
    bool m_isUpdate = false;
    // The last list query failed and the operator was told.
    bool m_listFailureTold = false;
};

} // namespace tessarin
