#pragma once
// The Excel backup window ("Tessarin Execl Backup", opened by the link "segueExeclView"):
// filters by name, chart ID, gender, birth years and last-measurement days, the people the
// search found in a five-column table, and the export of every stored measurement of the
// chosen rows into one workbook (exportExcel).
//
// Each time the window is shown it starts from the reset filters with an empty table. Only
// the operator's own actions reach the handlers (clicked, activated, the date fields'
// validation), so filling the controls from code never acts like the operator.
#include "ExcelBackupServices.h"
#include "UserManager.h"

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tessarin {

namespace progress {
class ProgressAlert;
}
namespace view {
class CustomPopUpButton;
class PopDatePicker;
}
namespace excel {
class BackupPeopleModel;
}

class ExeclBackupViewController final : public QDialog {
    Q_OBJECT

public:
    static constexpr char kTitle[] = "Tessarin Execl Backup";
    static constexpr char kSavePanelTitle[] = "Save as Excel File(.xlsx)";
    static constexpr char kProgressText[] = "Save as Excel File...";

    explicit ExeclBackupViewController(ExcelBackupServices services, QWidget* parent = nullptr);
    ~ExeclBackupViewController() override;

    const UserList& userInfos() const;
    GanderType setGander() const { return setGander_; }
    progress::ProgressAlert& pAlert() const { return *pAlert_; }

    // Every filter back to its start, and an empty table.
    void resetFilters();

    // The operations of the controls, as the operator's clicks run them.
    void clickSearch();
    void clickAllSelect();
    void clickSelectCancel();
    void clickExecl();
    void clickOK();

    // The chosen people's measurements into a workbook the operator names; nothing without
    // a chosen row or when the save panel is cancelled. A failed save is told.
    void exportExcel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void connectActions();
    void viewDidLoad();
    void viewWillAppear();

    void clickGender(QAbstractButton* sender);
    void selectedPopup(QComboBox* sender);
    void checkEvent();
    QDate validateProposedDate(view::PopDatePicker& picker, const QDate& proposed);

    LanguageType language() const;
    UserList chosenPeople() const;

    ExcelBackupServices services_;
    GanderType setGander_ = GanderType::Male;
    QStringList arrTitle_;
    progress::ProgressAlert* pAlert_ = nullptr;   // the window's child, reused for every export
    excel::BackupPeopleModel* model_ = nullptr;

    QCheckBox* checkName = nullptr;
    QCheckBox* checkGender = nullptr;
    QCheckBox* checkBirth = nullptr;
    QCheckBox* checkID = nullptr;
    QCheckBox* checkMeasure = nullptr;
    QRadioButton* maleRadio = nullptr;
    QRadioButton* femaleRadio = nullptr;
    QLineEdit* nameTextField = nullptr;
    view::CustomPopUpButton* startYearPopup = nullptr;
    view::CustomPopUpButton* endYearPopup = nullptr;
    QLineEdit* idTextField = nullptr;
    view::PopDatePicker* startDatePicker = nullptr;
    view::PopDatePicker* endDatePicker = nullptr;
    QTableView* userTableView = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnAllSelect = nullptr;
    QPushButton* btnSelectCancel = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnOK = nullptr;
};

} // namespace tessarin
