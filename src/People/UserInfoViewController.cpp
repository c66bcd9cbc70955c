// The people screen: preparation on every showing, the birth-date pop-ups, the live search,
// the input handlers that carry edits into the selected person, and the choice of a row.
#include "UserInfoViewController.h"

#include "Clock.h"
#include "Console.h"
#include "DataContainerSingleton.h"
#include "Localize.h"
#include "NamedImage.h"
#include "PeopleTableModel.h"
#include "QvHoverNSButton.h"
#include "TabIdentifiers.h"
#include "TextComposition.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace tessarin {
namespace {

// The year the year list is counted from. setBirthPopups stores it in m_yearListYear.
std::int64_t currentYear()
{
    return Clock::now().date().year();
}

} // namespace

// m_popupOrder is computed from languageSet(), which reads m_services. This works because
// m_services is declared, and so initialised, before m_popupOrder.
UserInfoViewController::UserInfoViewController(PeopleScreenServices services, QWidget* parent)
    : ScreenController(parent), m_services(std::move(services)), m_popupOrder(people::birthPopupOrder(languageSet()))
{
    buildLayout();
    connectActions();
    // The list is read when the screen appears, not while the application is being built.
    clearForm();
}

UserInfoViewController::~UserInfoViewController() = default;

void UserInfoViewController::connectActions()
{
    // buttonClicked hands over the clicked radio. setChecked from code does not emit it, so
    // selectRow never runs clickGender.
    connect(genderGroup, &QButtonGroup::buttonClicked, this, &UserInfoViewController::clickGender);
    for (QComboBox* popup : {yearPopup, monthPopup, dayPopup})
        connect(popup, &QComboBox::activated, this, &UserInfoViewController::selectedPopup);
    for (QLineEdit* field : {idTextField, nameTextField})
        connect(field, &QLineEdit::textEdited, this, &UserInfoViewController::controlTextDidChange);
    // selectionChanged also fires for selections made in code. Any such change goes through
    // selectRow and fills the form.
    connect(userTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UserInfoViewController::tableViewSelectionDidChange);
    connect(btnClear, &QPushButton::clicked, this, &UserInfoViewController::clickClear);
    connect(btnUpdate, &QAbstractButton::clicked, this, &UserInfoViewController::clickUpdate);
    connect(btnResult, &QAbstractButton::clicked, this, &UserInfoViewController::clickResult);
    connect(btnDelete, &QAbstractButton::clicked, this, &UserInfoViewController::clickDelete);
    connect(btnBack, &QAbstractButton::clicked, this, &UserInfoViewController::clickBack);
    connect(btnNext, &QAbstractButton::clicked, this, &UserInfoViewController::clickNext);
}

// selectRow indexes this list with the table row number.
const UserList& UserInfoViewController::userInfos() const
{
    return m_model->users();
}

// With no settings loaded, the language is Korean, which gives the year-month-day order in
// willAppear.
LanguageType UserInfoViewController::languageSet() const
{
    const auto& settings = m_services.state.setInfo;
    return settings ? settings->languageSet : LanguageType::KOREAN;
}

void UserInfoViewController::willAppear()
{
    // Only schedules a repaint. paintEvent then looks up the background image under the current
    // language.
    update();   // the background is looked up again at the next paint
    const std::array<std::pair<view::QvHoverNSButton*, const char*>, 5> images{{
        {btnUpdate, "member_btn_update"},
        {btnResult, "member_btn_result"},
        {btnDelete, "member_btn_delete"},
        {btnBack, "member_btn_back"},
        {btnNext, "member_btn_next"},
    }};
    // Each key names the normal image, and the same key plus "_down" names the pressed one.
    for (const auto& [button, key] : images) {
        const QString name = QLatin1String(key);
        button->setBackground(Qt::transparent, localized(name), localized(name + QStringLiteral("_down")));
    }
    // Update, result and delete stay disabled (and dimmed) until selectRow picks a person. Back
    // and next always work.
    btnUpdate->setEnabled(false);
    btnResult->setEnabled(false);
    btnDelete->setEnabled(false);
    btnBack->setEnabled(true);
    btnNext->setEnabled(true);
    m_isUpdate = false;

    maleRadio->setText(localized(QStringLiteral("IDS_STRING_MALE")));
    femaleRadio->setText(localized(QStringLiteral("IDS_STRING_FEMALE")));
    allRadio->setText(localized(QStringLiteral("IDS_STRING_ALL")));
    btnClear->setText(localized(QStringLiteral("IDS_RESET")));
    m_fieldLabels[0]->setText(localized(QStringLiteral("IDS_MEMBER_CHARTID")));
    m_fieldLabels[1]->setText(localized(QStringLiteral("IDS_MEMBER_NAME")));
    m_fieldLabels[2]->setText(localized(QStringLiteral("IDS_MEMBER_GENDER")));
    m_fieldLabels[3]->setText(localized(QStringLiteral("IDS_MEMBER_BIRTH")));
    // Asks the view to re-read every header title in the current language.
    m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount() - 1);

    // English gives month-day-year, German gives day-month-year, and every other language, Korean
    // included, gives year-month-day.
    switch (languageSet()) {
    case LanguageType::ENGLISH:
        setBirthPopupsMDY();
        break;
    case LanguageType::GERMANY:
        setBirthPopupsDMY();
        break;
    default:
        setBirthPopupsYMD();
        break;
    }
    m_listFailureTold = false;   // each showing tells of a store that cannot answer
    clickClear();
    // Reset before anyone is chosen. selectRow then loads the chosen person's results.
    m_services.state.selectedResultIndex = 0;
}

// The order is chosen by passing the language it belongs to. The language setting itself is not
// changed.
void UserInfoViewController::setBirthPopupsYMD()
{
    setBirthPopups(people::birthPopupOrder(LanguageType::KOREAN));
}

void UserInfoViewController::setBirthPopupsMDY()
{
    setBirthPopups(people::birthPopupOrder(LanguageType::ENGLISH));
}

void UserInfoViewController::setBirthPopupsDMY()
{
    setBirthPopups(people::birthPopupOrder(LanguageType::GERMANY));
}

// Fills the three pop-ups slot by slot from order.parts. For example, with parts Month, Day, Year,
// yearPopup lists months, monthPopup days and dayPopup years. birthDateFromPopups and
// showBirthDate read m_popupOrder the same way.
void UserInfoViewController::setBirthPopups(people::BirthPopupOrder order)
{
    m_popupOrder = order;
    // Recorded when the year list is built, so showBirthDate can count its items from this year
    // and not from today's.
    m_yearListYear = currentYear();
    // Month names follow the order's language: English for month-day-year, German for day-month-year.
    const LanguageType monthLanguage = !order.monthNames                      ? LanguageType::KOREAN
                                       : order.parts[0] == people::BirthPart::Month ? LanguageType::ENGLISH
                                                                                     : LanguageType::GERMANY;
    const std::array<QComboBox*, 3> popups{yearPopup, monthPopup, dayPopup};
    for (std::size_t i = 0; i < popups.size(); ++i) {
        QStringList titles;
        switch (order.parts[i]) {
        case people::BirthPart::Year:
            titles = people::yearTitles(localized(QStringLiteral("arr_year")), m_yearListYear);
            break;
        case people::BirthPart::Month:
            titles = people::monthTitles(localized(QStringLiteral("arr_month")), monthLanguage);
            break;
        case people::BirthPart::Day:
            titles = people::dayTitles(localized(QStringLiteral("arr_day")));
            break;
        }
        // Clearing and refilling moves every pop-up to its first item, so any birth date shown
        // before is replaced.
        popups[i]->clear();
        popups[i]->addItems(titles);
    }
}

// The reverse of showBirthDate: each slot is read by the part it holds, using both its text and
// its index, and placed into the matching field of the date.
people::BirthDate UserInfoViewController::birthDateFromPopups() const
{
    people::BirthDate date;
    const std::array<const QComboBox*, 3> popups{yearPopup, monthPopup, dayPopup};
    for (std::size_t i = 0; i < popups.size(); ++i) {
        const people::BirthPart part = m_popupOrder.parts[i];
        const std::int64_t value =
            people::readBirthPart(part, m_popupOrder.monthNames, popups[i]->currentText(), popups[i]->currentIndex());
        switch (part) {
        case people::BirthPart::Year:
            date.year = value;
            break;
        case people::BirthPart::Month:
            date.month = value;
            break;
        case people::BirthPart::Day:
            date.day = value;
            break;
        }
    }
    return date;
}

void UserInfoViewController::showBirthDate(const UserInfo& user)
{
    const std::array<QComboBox*, 3> popups{yearPopup, monthPopup, dayPopup};
    for (std::size_t i = 0; i < popups.size(); ++i) {
        const people::BirthPart part = m_popupOrder.parts[i];
        const std::int64_t value = part == people::BirthPart::Year    ? user.yearBirth
                                   : part == people::BirthPart::Month ? user.monthBirth
                                                                      : user.dayBirth;
        // Counted from the list's own year: after a New Year's midnight on this screen the
        // clock's year would point one item off, and a date edit would store that year.
        popups[i]->setCurrentIndex(people::birthPartItemIndex(part, value, m_yearListYear));
    }
}

// Every search sends all criteria at once: both texts, the gender kept by clickGender, and the
// date the pop-ups currently show.
void UserInfoViewController::refreshUserList()
{
    const people::BirthDate date = birthDateFromPopups();
    showUsers(m_services.users.searchUsers(idTextField->text(), nameTextField->text(), m_setGander, date.year,
                                           date.month, date.day));
}

// For example, if the first failed query alerts and sets the flag, a second failure stays silent.
// One successful answer clears the flag and replaces the rows.
void UserInfoViewController::showUsers(const UserListAnswer& users)
{
    // An empty table would read as "nobody is registered"; the rows shown stay instead. The
    // live search asks at every keystroke: one alert tells of a store that keeps failing.
    if (!users) {
        if (!m_listFailureTold)
            sayStoreFailure("IDS_MEMBER_LOAD_FAIL");
        m_listFailureTold = true;
        return;
    }
    m_listFailureTold = false;
    m_model->setUsers(*users);
}

void UserInfoViewController::clickGender(QAbstractButton* sender)
{
    // Any radio other than male or female maps to All.
    m_setGander = sender == maleRadio ? GanderType::Male : sender == femaleRadio ? GanderType::Female : GanderType::All;
    const auto& person = m_services.state.selectedUserInfo;
    // The flag is raised only when someone is selected and the gender differs. The new gender is
    // written into the shared person at once.
    m_isUpdate = person && person->genderType != m_setGander;
    if (m_isUpdate)
        person->genderType = m_setGander;
    refreshUserList();
}

void UserInfoViewController::selectedPopup()
{
    const people::BirthDate date = birthDateFromPopups();
    const auto& person = m_services.state.selectedUserInfo;
    // The dates are compared as whole three-part values. Any differing part makes all three parts
    // be written.
    m_isUpdate = person && people::BirthDate{person->yearBirth, person->monthBirth, person->dayBirth} != date;
    if (m_isUpdate) {
        person->yearBirth = date.year;
        person->monthBirth = date.month;
        person->dayBirth = date.day;
    }
    refreshUserList();
}

void UserInfoViewController::controlTextDidChange()
{
    // With nobody selected the flag stays as it is: typing only searches.
    if (const auto& person = m_services.state.selectedUserInfo) {
        // The name field shows the stored name composed: while it reads that, the name is
        // the stored one, as it was typed, whatever was edited and undone on the way.
        const QString name =
            nameTextField->text() == composedForDrawing(m_storedName) ? m_storedName : nameTextField->text();
        // Either the chart ID or the name differing raises the flag, and then both are written
        // back.
        m_isUpdate = person->strID != idTextField->text() || person->strName != name;
        if (m_isUpdate) {
            person->strID = idTextField->text();
            person->strName = name;
        }
    }
    refreshUserList();
}

// A cleared selection changes nothing: the form keeps the person it shows.
void UserInfoViewController::tableViewSelectionDidChange()
{
    const QModelIndexList rows = userTableView->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        selectRow(rows.constFirst().row());
}

void UserInfoViewController::selectRow(int row)
{
    // A row outside the current list, including -1, is ignored.
    if (row < 0 || std::size_t(row) >= userInfos().size())
        return;
    const std::shared_ptr<UserInfo> person = userInfos()[std::size_t(row)];
    if (!person)
        return;
    m_storedName = person->strName;
    nameTextField->setText(person->strName);
    idTextField->setText(person->strID);
    (person->genderType == GanderType::Male ? maleRadio : femaleRadio)->setChecked(true);
    // setCurrentIndex does not emit activated, so selectedPopup does not run and nothing is
    // written back.
    showBirthDate(*person);
    m_services.state.selectedUserInfo = person;
    btnDelete->setEnabled(true);
    btnUpdate->setEnabled(true);
    // If the list is empty, the result button stays disabled. Otherwise the first entry's time is
    // logged and saved as the person's save time.
    m_services.state.selectedResults = m_services.results->loadResultList(*person, QStringLiteral("ptg"));
    if (m_services.state.selectedResults.empty()) {
        btnResult->setEnabled(false);
    } else {
        btnResult->setEnabled(true);
        const QDateTime newest = m_services.state.selectedResults.front()->resultTime;
        consoleLine(newest.toString(Qt::ISODate).toStdString());
        m_services.users.updateSaveTime(person->userNO, newest);
    }
    // A freshly chosen person has no unsaved edits, whatever the handlers did while the form was
    // filled.
    m_isUpdate = false;
}

void UserInfoViewController::clickBack()
{
    // Leaves this screen by asking for the main tab through its identifier.
    selectTab(QLatin1String(tabs::kMainTab));
}

// The base widget paints first. The background is then drawn over the whole rect, and if the image
// cannot be found, nothing more is drawn.
void UserInfoViewController::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const QIcon background = view::namedImage(localized(QStringLiteral("member_page")));
    if (background.isNull())
        return;
    QPainter painter(this);
    background.paint(&painter, rect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace tessarin
