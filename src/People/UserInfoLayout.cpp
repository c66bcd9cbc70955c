// The people screen's widgets and where they sit: the form on the left, the people table on
// the right, the back button at the lower left and the four person buttons at the lower right.
#include "ComposedTextValidator.h"
#include "NamedWidget.h"
#include "PeopleTableModel.h"
#include "QvHoverNSButton.h"
#include "TabIdentifiers.h"
#include "UserInfoViewController.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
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

// The fixed size of each of the five image buttons that imageButton makes: back, update, delete,
// result and next.
constexpr QSize kImageButtonSize(170, 60);
// The two line edits and the three pop-ups all share this height, so the grid's rows line up.
constexpr int kFieldHeight = 36;
// The form column keeps this width. The table gets stretch 1 in the middle row and takes the rest.
constexpr int kFormWidth = 430;

// The image buttons draw the same images when disabled; dimming them shows the operator
// which of update, delete and result apply to the person on the form.
class DimWhenDisabled final : public QObject {
public:
    using QObject::QObject;

    // Acts only on EnabledChange, and only on widgets that carry the opacity effect that
    // imageButton installs. Any other widget or event passes through untouched. For example,
    // willAppear disabling btnUpdate makes it 0.4 opaque, and selectRow enabling it makes it
    // opaque again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            if (auto* button = qobject_cast<QWidget*>(watched))
                if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect()))
                    effect->setOpacity(button->isEnabled() ? 1.0 : 0.4);
        // Returning false lets the button handle the event itself as well. The filter only
        // watches.
        return false;
    }
};

// The same dimmer object serves every button. The effect is found through graphicsEffect() when an
// event comes in, not stored in the filter.
view::QvHoverNSButton* imageButton(QWidget* parent, const char* name, QObject* dimmer)
{
    auto* button = named(new view::QvHoverNSButton(parent), name);
    button->setFixedSize(kImageButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    // Parented to the button, so it is deleted with it.
    auto* opacity = new QGraphicsOpacityEffect(button);
    opacity->setOpacity(1.0);   // the effect starts at 0.7
    button->setGraphicsEffect(opacity);
    // Opacity changes only on later EnabledChange events. The button starts enabled at full
    // opacity, which matches that state.
    button->installEventFilter(dimmer);
    return button;
}

} // namespace

// Creates every widget the other methods use, so it has to run before connectActions, which
// connects to these pointers. It also reads languageSet() through the model, which is safe because
// m_services is set up before the constructor body runs.
void UserInfoViewController::buildLayout()
{
    setObjectName(QLatin1String(tabs::kUserInfoTab));
    // The form's texts are black on the light panel of the background, whatever the theme.
    setStyleSheet(QStringLiteral(
        "QLabel { color: black; font-size: 17px; }"
        "QLineEdit, QComboBox { color: black; background: white; font-size: 17px;"
        " border: 1px solid #9aa9b8; border-radius: 4px; padding: 0 6px; }"
        "QRadioButton { color: black; font-size: 17px; }"
        "QPushButton#btnClear { color: black; font-size: 16px; background: #e8eef4;"
        " border: 1px solid #9aa9b8; border-radius: 4px; padding: 4px 18px; }"
        "QTableView { color: black; background: white; alternate-background-color: #f1f5f9;"
        " selection-background-color: #3b7fc4; selection-color: white; font-size: 16px; }"
        "QHeaderView::section { color: black; background: #dde6ef; font-size: 16px; padding: 6px;"
        " border: 0; border-right: 1px solid #c5d1dc; }"));

    idTextField = named(new QLineEdit(this), "idTextField");
    nameTextField = named(new QLineEdit(this), "nameTextField");
    nameTextField->setValidator(new view::ComposedTextValidator(nameTextField));
    maleRadio = named(new QRadioButton(this), "maleRadio");
    femaleRadio = named(new QRadioButton(this), "femaleRadio");
    allRadio = named(new QRadioButton(this), "allRadio");
    // A QButtonGroup is exclusive by default, so exactly one gender stays checked. connectActions
    // hooks its buttonClicked, and clickGender tells the radios apart by pointer.
    genderGroup = new QButtonGroup(this);
    for (QRadioButton* radio : {maleRadio, femaleRadio, allRadio})
        genderGroup->addButton(radio);
    yearPopup = named(new QComboBox(this), "yearPopup");
    monthPopup = named(new QComboBox(this), "monthPopup");
    dayPopup = named(new QComboBox(this), "dayPopup");
    btnClear = named(new QPushButton(this), "btnClear");
    // The explicit element type is needed because a braced list mixing QLineEdit and QComboBox
    // pointers cannot be deduced.
    for (QWidget* field : std::initializer_list<QWidget*>{idTextField, nameTextField, yearPopup, monthPopup, dayPopup})
        field->setFixedHeight(kFieldHeight);
    // Longer lists, such as the year list, scroll past twelve items.
    for (QComboBox* popup : {yearPopup, monthPopup, dayPopup})
        popup->setMaxVisibleItems(12);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(18);
    // Only created here. willAppear sets their texts in this order: chart ID, name, gender, birth.
    for (std::size_t i = 0; i < m_fieldLabels.size(); ++i)
        m_fieldLabels[i] = new QLabel(this);
    // Labels go in column 0 and fields in column 1, in rows 0 to 3. Row 4 holds the clear button,
    // pushed right by a stretch.
    form->addWidget(m_fieldLabels[0], 0, 0);
    form->addWidget(idTextField, 0, 1);
    form->addWidget(m_fieldLabels[1], 1, 0);
    form->addWidget(nameTextField, 1, 1);
    form->addWidget(m_fieldLabels[2], 2, 0);
    auto* radios = new QHBoxLayout;
    radios->setSpacing(22);
    for (QRadioButton* radio : {maleRadio, femaleRadio, allRadio})
        radios->addWidget(radio);
    radios->addStretch();
    form->addLayout(radios, 2, 1);
    form->addWidget(m_fieldLabels[3], 3, 0);
    auto* popups = new QHBoxLayout;
    // The 3:2:2 stretch makes the first pop-up the widest. setBirthPopups fills the pop-ups by
    // slot in the language's order, so yearPopup does not always list years.
    popups->addWidget(yearPopup, 3);
    popups->addWidget(monthPopup, 2);
    popups->addWidget(dayPopup, 2);
    form->addLayout(popups, 3, 1);
    auto* clearRow = new QHBoxLayout;
    clearRow->addStretch();
    clearRow->addWidget(btnClear);
    form->addLayout(clearRow, 4, 1);

    auto* formPanel = new QVBoxLayout;
    formPanel->addLayout(form);
    // The stretch keeps the form's rows at the top rather than spread down the panel.
    formPanel->addStretch();
    auto* formHolder = new QWidget(this);
    formHolder->setFixedWidth(kFormWidth);
    formHolder->setLayout(formPanel);

    // The lambda reads languageSet() when it is called, so header texts follow the current
    // setting. willAppear signals headerDataChanged to refresh them.
    m_model = new PeopleTableModel([this] { return languageSet(); }, this);
    userTableView = named(new QTableView(this), "userTableView");
    m_model->showIn(*userTableView);
    // One whole row at a time, matching tableViewSelectionDidChange, which reads only the first
    // selected row.
    userTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    userTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only. Edits go through the form.
    userTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    userTableView->setAlternatingRowColors(true);
    userTableView->verticalHeader()->hide();
    userTableView->verticalHeader()->setDefaultSectionSize(34);
    userTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    userTableView->setShowGrid(false);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(40);
    middle->addWidget(formHolder);
    middle->addWidget(userTableView, 1);

    // One filter object, owned by the screen, serves all five image buttons.
    auto* dimmer = new DimWhenDisabled(this);
    btnBack = imageButton(this, "btnBack", dimmer);
    btnUpdate = imageButton(this, "btnUpdate", dimmer);
    btnDelete = imageButton(this, "btnDelete", dimmer);
    btnResult = imageButton(this, "btnResult", dimmer);
    btnNext = imageButton(this, "btnNext", dimmer);
    // Back sits alone at the left. The stretch pushes update, delete, result and next to the
    // right.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(18);
    buttons->addWidget(btnBack);
    buttons->addStretch();
    for (view::QvHoverNSButton* button : {btnUpdate, btnDelete, btnResult, btnNext})
        buttons->addWidget(button);

    auto* page = new QVBoxLayout(this);
    // Inside the light panel of the background; the band above it holds the header.
    page->setContentsMargins(70, 130, 70, 40);
    page->setSpacing(36);
    // Stretch 1 gives the form and table all spare height. The button row keeps its natural
    // height.
    page->addLayout(middle, 1);
    page->addLayout(buttons);
}

} // namespace tessarin
