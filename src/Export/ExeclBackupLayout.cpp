// The backup window's widgets and where they sit: the five filters in a grid at the top
// with the search and reset buttons beside them, the people table below, and the selection,
// export and OK buttons along the bottom. The window has one fixed size.
#include "BackupPeopleModel.h"
#include "ComposedTextValidator.h"
#include "CustomPopUpButton.h"
#include "DataContainerSingleton.h"
#include "ExeclBackupViewController.h"
#include "NamedWidget.h"
#include "PopDatePicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tessarin {
namespace {

// The window's only size. setFixedSize below stops any resizing, so the layouts must fit in 860 by
// 620.
constexpr QSize kWindowSize(860, 620);
// Text fields are 200 by 32; the year pop-ups and date pickers are 40 narrower and 8 higher, 160
// by 40.
constexpr int kFieldHeight = 32;
constexpr int kFieldWidth = 200;

// The "~" between a range's two ends. Each call makes a new label, because one widget can sit in
// only one layout.
QLabel* rangeDash(QWidget* parent)
{
    auto* dash = new QLabel(QStringLiteral("~"), parent);
    dash->setAlignment(Qt::AlignCenter);
    return dash;
}

// Lays the widgets out left to right. The trailing stretch keeps them packed to the left when the
// grid's wide column gives them extra room.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return layout;
}

} // namespace

void ExeclBackupViewController::buildLayout()
{
    // Neither resized, nor minimised, nor made full screen.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // A fixed size sets the minimum and maximum alike, so neither the layouts nor the operator can
    // change it.
    setFixedSize(kWindowSize);
    // Not modal: other windows of the program still take input while this one is open.
    setModal(false);

    checkName = named(new QCheckBox(this), "checkName");
    checkGender = named(new QCheckBox(this), "checkGender");
    checkBirth = named(new QCheckBox(this), "checkBirth");
    checkID = named(new QCheckBox(this), "checkID");
    checkMeasure = named(new QCheckBox(this), "checkMeasure");

    nameTextField = named(new QLineEdit(this), "nameTextField");
    // Only the name field is validated through ComposedTextValidator; the ID field takes any text.
    nameTextField->setValidator(new view::ComposedTextValidator(nameTextField));
    idTextField = named(new QLineEdit(this), "idTextField");
    for (QLineEdit* field : {nameTextField, idTextField})
        field->setFixedSize(kFieldWidth, kFieldHeight);

    maleRadio = named(new QRadioButton(this), "maleRadio");
    femaleRadio = named(new QRadioButton(this), "femaleRadio");
    // A button group is exclusive by default, so only one gender can be checked. The window owns
    // the group.
    auto* genders = new QButtonGroup(this);
    genders->addButton(maleRadio);
    genders->addButton(femaleRadio);

    startYearPopup = named(new view::CustomPopUpButton(this), "startYearPopup");
    endYearPopup = named(new view::CustomPopUpButton(this), "endYearPopup");
    startDatePicker = named(new view::PopDatePicker(this), "startDatePicker");
    endDatePicker = named(new view::PopDatePicker(this), "endDatePicker");
    // The two year pop-ups and two date pickers share one size, so the two range rows line up.
    for (QWidget* field : std::initializer_list<QWidget*>{startYearPopup, endYearPopup, startDatePicker, endDatePicker})
        field->setFixedSize(kFieldWidth - 40, kFieldHeight + 8);

    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(12);
    filters->addWidget(checkName, 0, 0);
    filters->addLayout(row({nameTextField}), 0, 1);
    filters->addWidget(checkID, 1, 0);
    filters->addLayout(row({idTextField}), 1, 1);
    filters->addWidget(checkGender, 2, 0);
    filters->addLayout(row({maleRadio, femaleRadio}), 2, 1);
    filters->addWidget(checkBirth, 3, 0);
    filters->addLayout(row({startYearPopup, rangeDash(this), endYearPopup}), 3, 1);
    filters->addWidget(checkMeasure, 4, 0);
    filters->addLayout(row({startDatePicker, rangeDash(this), endDatePicker}), 4, 1);
    // Column 1 takes the spare width, and column 0 keeps only the check boxes' width.
    filters->setColumnStretch(1, 1);

    btnSearch = named(new QPushButton(this), "btnSearch");
    btnReset = named(new QPushButton(this), "btnReset");
    auto* searchButtons = new QVBoxLayout;
    searchButtons->addWidget(btnSearch);
    searchButtons->addWidget(btnReset);
    searchButtons->addStretch(1);

    auto* top = new QHBoxLayout;
    // The filters take the spare width, and the search and reset buttons keep their own.
    top->addLayout(filters, 1);
    top->addLayout(searchButtons);

    // The model reads the language through this lambda, not a copy, so it follows the window's
    // language() each time it calls it.
    model_ = new excel::BackupPeopleModel([this] { return language(); }, this);
    userTableView = named(new QTableView(this), "userTableView");
    model_->showIn(*userTableView);
    // Whole rows are selected, several at once with Shift or Ctrl, and no cell can be edited.
    userTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    userTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    userTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    userTableView->verticalHeader()->setVisible(false);
    // The five columns share the table's width equally.
    userTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    userTableView->setAlternatingRowColors(true);

    btnAllSelect = named(new QPushButton(this), "btnAllSelect");
    btnSelectCancel = named(new QPushButton(this), "btnSelectCancel");
    btnExcel = named(new QPushButton(this), "btnExcel");
    btnOK = named(new QPushButton(this), "btnOK");
    for (QPushButton* button : {btnSearch, btnReset, btnAllSelect, btnSelectCancel, btnExcel, btnOK}) {
        // No button becomes the dialog's default, so Return in a text field presses none of them.
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnAllSelect);
    bottom->addWidget(btnSelectCancel);
    bottom->addStretch(1);
    bottom->addWidget(btnExcel);
    bottom->addWidget(btnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The table takes the height left over by the filters and the bottom buttons.
    layout->addWidget(userTableView, 1);
    layout->addLayout(bottom);
}

void ExeclBackupViewController::connectActions()
{
    // clicked fires on the operator's click, not on setChecked from code, so filters changed in
    // code do not run checkEvent.
    for (QCheckBox* box : {checkName, checkGender, checkBirth, checkID, checkMeasure})
        connect(box, &QCheckBox::clicked, this, &ExeclBackupViewController::checkEvent);
    for (QRadioButton* radio : {maleRadio, femaleRadio})
        connect(radio, &QRadioButton::clicked, this, [this, radio] { clickGender(radio); });
    for (view::CustomPopUpButton* popup : {startYearPopup, endYearPopup})
        connect(popup, &QComboBox::activated, this, [this, popup] { selectedPopup(popup); });
    for (view::PopDatePicker* picker : {startDatePicker, endDatePicker})
        picker->setValidateProposedDate(
            [this](view::PopDatePicker& from, const QDate& proposed) { return validateProposedDate(from, proposed); });
    connect(btnSearch, &QPushButton::clicked, this, &ExeclBackupViewController::clickSearch);
    connect(btnReset, &QPushButton::clicked, this, &ExeclBackupViewController::resetFilters);
    connect(btnAllSelect, &QPushButton::clicked, this, &ExeclBackupViewController::clickAllSelect);
    connect(btnSelectCancel, &QPushButton::clicked, this, &ExeclBackupViewController::clickSelectCancel);
    // The export button runs clickExecl; OK runs clickOK.
    connect(btnExcel, &QPushButton::clicked, this, &ExeclBackupViewController::clickExecl);
    connect(btnOK, &QPushButton::clicked, this, &ExeclBackupViewController::clickOK);
}

} // namespace tessarin
