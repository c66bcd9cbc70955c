/*
 * Runs the Excel backup dialog: the operator ticks filters, searches the people store, selects
 * rows in the table and exports their stored measurements to an .xlsx file. Construction builds
 * the widgets, wires them and sets the localized texts once. Each show that is not spontaneous
 * then resets every filter and the table, and gives the date pickers their locale. A search
 * gathers the controls into one excel::BackupFilters value and replaces the model's users only
 * when the store answers. An export takes the selected rows in table order, asks for a path and
 * whether to replace an existing file, then writes the workbook while the shared progress alert is
 * shown.
 */
#include "ExeclBackupViewController.h"

#include "AlertHelpers.h"
#include "BackupFilterRules.h"
#include "BackupPeopleModel.h"
#include "Clock.h"
#include "CustomPopUpButton.h"
#include "DataContainerSingleton.h"
#include "Localize.h"
#include "PPGResultManager.h"
#include "PopDatePicker.h"
#include "ProgressAlert.h"
#include "SavePanel.h"
#include "SheetPresenter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>

#include <algorithm>

namespace tessarin {

// Collects the services the dialog uses from the running platform: the file dialog, the window
// sheets and a measurement store. The store is built on the first call and shared by every later
// call.
ExcelBackupServices standardExcelBackupServices(UserManager& people, DataContainerSingleton& state)
{
    static excel::StoredMeasurements measurements(PPGResultManager::shared());
    return {people, state, measurements, platform::SavePanel::fileDialog(), platform::SheetPresenter::windowSheets()};
}

namespace {

// Looks up a string-table text by a Latin-1 key, so keys can be written as plain C literals.
QString text(const char* key)
{
    return localized(QLatin1String(key));
}

// The locale's short date with the whole year: a two-digit year cannot be typed unambiguously.
QString fieldDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A format such as "M/d/yy" becomes "M/d/yyyy". One that already has "yyyy" is left alone,
    // since replacing inside it would give eight y's.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

// viewDidLoad dereferences the widgets and model_, so it has to run after buildLayout.
ExeclBackupViewController::ExeclBackupViewController(ExcelBackupServices services, QWidget* parent)
    : QDialog(parent), services_(services)
{
    pAlert_ = new progress::ProgressAlert(services_.sheets, this);
    buildLayout();
    connectActions();
    viewDidLoad();
}

ExeclBackupViewController::~ExeclBackupViewController() = default;

const UserList& ExeclBackupViewController::userInfos() const
{
    // The users the last successful search put in the model; empty after each reset.
    return model_->users();
}

LanguageType ExeclBackupViewController::language() const
{
    // Without loaded settings the export uses Korean.
    return services_.state.setInfo ? services_.state.setInfo->languageSet : LanguageType::KOREAN;
}

void ExeclBackupViewController::viewDidLoad()
{
    setWindowTitle(QString::fromLatin1(kTitle));
    checkName->setText(text("IDS_DTITLE_NAME"));
    checkGender->setText(text("IDS_DTITLE_GENDER"));
    checkBirth->setText(text("IDS_DTITLE_BIRTHDATE"));
    checkID->setText(text("IDS_DTITLE_CHARTID"));
    checkMeasure->setText(text("IDS_DTITLE_LASTESTDATE"));
    maleRadio->setText(text("IDS_STRING_MALE"));
    femaleRadio->setText(text("IDS_STRING_FEMALE"));
    btnSearch->setText(text("IDS_SEARCH"));
    btnReset->setText(text("IDS_RESET"));
    btnAllSelect->setText(text("IDS_ALLSELECT"));
    btnSelectCancel->setText(text("IDS_NOTSELECT"));
    btnExcel->setText(text("IDS_EXCEL_EXPORT"));
    btnOK->setText(text("IDS_OK"));
    // The column titles are rebuilt in the order of kBackupColumnTitleKeys and handed to the
    // model, replacing any earlier list.
    arrTitle_.clear();
    for (const char* key : excel::kBackupColumnTitleKeys)
        arrTitle_.append(localized(QLatin1String(key)));
    model_->setTitles(arrTitle_);
}

void ExeclBackupViewController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window system restoring the window, not the window opening.
    if (!event->spontaneous())
        viewWillAppear();
}

void ExeclBackupViewController::viewWillAppear()
{
    // Reset first, so every opening starts with unticked filters, today's dates and an empty
    // table. Then the pickers take the locale named by the string table's "loaclizable_string"
    // text, with a four-digit year.
    resetFilters();
    const QLocale locale(text("loaclizable_string"));
    for (view::PopDatePicker* picker : {startDatePicker, endDatePicker}) {
        picker->setLocale(locale);
        picker->setDisplayFormat(fieldDateFormat(locale));
        picker->setPreferredPopoverEdge(view::PopDatePicker::PopoverEdge::MinY);
    }
}

void ExeclBackupViewController::resetFilters()
{
    for (QCheckBox* box : {checkName, checkGender, checkBirth, checkID, checkMeasure})
        box->setChecked(false);
    nameTextField->clear();
    // The radio and setGander_ are set together because clickGender runs only on the operator's
    // clicks. Without the second line, a reset after choosing female would show male but search
    // for female.
    maleRadio->setChecked(true);
    setGander_ = GanderType::Male;
    // The year titles are rebuilt from the current year on each reset, so a dialog reopened in a
    // new year gets the new list. Both popups start at kDefaultYearIndex.
    const QStringList years = excel::birthYearTitles(Clock::now().date().year());
    for (view::CustomPopUpButton* popup : {startYearPopup, endYearPopup}) {
        popup->clear();
        popup->addItemsWithTitles(years);
        popup->setCurrentIndex(excel::kDefaultYearIndex);
    }
    idTextField->clear();
    const QDate today = Clock::now().date();
    startDatePicker->setDate(today);
    endDatePicker->setDate(today);
    // Called by hand because unticking from code does not reach it. This leaves every filter field
    // disabled until its box is ticked.
    checkEvent();
    model_->setUsers({});
}

void ExeclBackupViewController::clickGender(QAbstractButton* sender)
{
    if (sender == maleRadio)
        setGander_ = GanderType::Male;
    else if (sender == femaleRadio)
        setGander_ = GanderType::Female;
}

void ExeclBackupViewController::selectedPopup(QComboBox* sender)
{
    // keepYearsInOrder receives both indexes and whether the start popup was the one changed. It
    // returns the pair both popups are then set to.
    const excel::YearSelection kept = excel::keepYearsInOrder(
        {startYearPopup->currentIndex(), endYearPopup->currentIndex()}, sender == startYearPopup);
    startYearPopup->setCurrentIndex(kept.start);
    endYearPopup->setCurrentIndex(kept.end);
}

void ExeclBackupViewController::checkEvent()
{
    // Each filter's fields are enabled exactly when its box is ticked.
    nameTextField->setEnabled(checkName->isChecked());
    maleRadio->setEnabled(checkGender->isChecked());
    femaleRadio->setEnabled(checkGender->isChecked());
    startYearPopup->setEnabled(checkBirth->isChecked());
    endYearPopup->setEnabled(checkBirth->isChecked());
    idTextField->setEnabled(checkID->isChecked());
    endDatePicker->setEnabled(checkMeasure->isChecked());
    startDatePicker->setEnabled(checkMeasure->isChecked());
}

QDate ExeclBackupViewController::validateProposedDate(view::PopDatePicker& picker, const QDate& proposed)
{
    const bool isStart = &picker == startDatePicker;
    // applyDateRule gets the proposed date, both current dates and today. It returns the date to
    // accept and the value the other picker must hold; the other picker is written only when that
    // value differs.
    const excel::DateRuleOutcome outcome = excel::applyDateRule(isStart, proposed, startDatePicker->date(),
                                                                endDatePicker->date(), Clock::now().date());
    view::PopDatePicker* other = isStart ? endDatePicker : startDatePicker;
    if (other->date() != outcome.other)
        other->setDate(outcome.other);
    // The calling picker takes this date instead of the proposed one.
    return outcome.value;
}

void ExeclBackupViewController::clickSearch()
{
    // Every field is copied whether or not its box is ticked; the by* flags travel with the
    // values.
    excel::BackupFilters filters;
    filters.byName = checkName->isChecked();
    filters.name = nameTextField->text();
    filters.byGender = checkGender->isChecked();
    filters.gender = setGander_;
    filters.byBirthYears = checkBirth->isChecked();
    filters.fromYearTitle = startYearPopup->currentText();
    filters.toYearTitle = endYearPopup->currentText();
    filters.byID = checkID->isChecked();
    filters.id = idTextField->text();
    filters.byMeasureDates = checkMeasure->isChecked();
    filters.fromDate = startDatePicker->date();
    filters.toDate = endDatePicker->date();
    // A store that cannot answer is not "nobody": the rows shown stay, and the operator is told.
    const UserListAnswer found = excel::searchPeople(services_.people, excel::searchArguments(filters));
    // On failure, the store's cause text is added to the load-failure message.
    if (!found) {
        tellAlert(QString(), withCause(text("IDS_MEMBER_LOAD_FAIL"), services_.people.failureReason()));
        return;
    }
    model_->setUsers(*found);
}

void ExeclBackupViewController::clickAllSelect()
{
    // Selecting in the view is all an export needs, since chosenPeople reads the view's selected
    // rows.
    userTableView->selectAll();
}

void ExeclBackupViewController::clickSelectCancel()
{
    userTableView->clearSelection();
}

void ExeclBackupViewController::clickExecl()
{
    exportExcel();
}

void ExeclBackupViewController::clickOK()
{
    // Closing keeps the filters as they are; viewWillAppear resets them on the next show.
    close();
}

UserList ExeclBackupViewController::chosenPeople() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : userTableView->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorting puts people in table order, whatever order they were selected in. Rows past the user
    // list are dropped: with rows 4 and 1 selected in a list of three, only user 1 is kept.
    std::sort(rows.begin(), rows.end());
    UserList chosen;
    for (const int row : rows)
        if (row >= 0 && std::size_t(row) < userInfos().size())
            chosen.push_back(userInfos()[std::size_t(row)]);
    return chosen;
}

void ExeclBackupViewController::exportExcel()
{
    const UserList chosen = chosenPeople();
    // With no selected row nothing happens, and no alert is shown.
    if (chosen.empty())
        return;
    const platform::SavePanelRequest request{QString::fromLatin1(kSavePanelTitle),
                                             excel::defaultBackupName(Clock::now()), QStringLiteral("xlsx")};
    const std::optional<QString> chosenPath = services_.savePanel.chooseSavePath(this, request);
    // An empty path is treated like a cancelled panel.
    if (!chosenPath || chosenPath->isEmpty())
        return;
    // A file that is there is asked about here, by its name as typed (the panel asks nothing),
    // and "Cancel" writes nothing.
    const auto mayReplace = [](const QString& existing) {
        return confirmAlert(QString(),
                            localizedFormat(QStringLiteral("IDS_EXCEL_REPLACE"), {QFileInfo(existing).fileName()}));
    };
    const std::optional<QString> writable = platform::pathToWrite(*chosenPath, request.fileType, mayReplace);
    if (!writable)
        return;
    const QString path = *writable;
    pAlert_->setInformativeText(QString::fromLatin1(kProgressText));
    // The writer runs while the progress alert is shown and captures path, chosen and the store by
    // reference; all of them outlive runWhileShown.
    const excel::ExportOutcome outcome = pAlert_->runWhileShown(
        this, [&] { return excel::writeExcelBackup(path, chosen, services_.measurements, language()); });
    // A successful save stays silent; only a failure shows an alert with the writer's error text.
    if (!outcome.error)
        return;
    tellAlert(text("IDS_EXCEL_SAVE_FAIL"), *outcome.error);
}

} // namespace tessarin
