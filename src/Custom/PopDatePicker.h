#pragma once
// A date field that opens a calendar in a pop-over whenever it takes the keyboard focus
// (a click or Tab) and `shouldShowPopover` allows it; the pop-over closes when the focus
// goes elsewhere. The pop-over never takes the keyboard from the field, so the operator can
// type a date while the calendar is open, and the calendar follows.
//
// Every date the operator gives, typed in the field or picked in the calendar, goes through
// `validateProposedDate` before it is kept; dates set from code do not. `dateEdited` then
// reports the kept date.
//
// The field holds a calendar day and nothing else: it is set, judged and reported as a QDate.
// Qt's date edit keeps its value at midnight UTC, so a local date-time handed to it east of
// UTC would show as the day before; its date-time setter and getter are therefore not
// offered here.
#include <QDateEdit>

#include <functional>
#include <utility>

namespace tessarin::view {

class PopDatePickerController;

class PopDatePicker : public QDateEdit {
    Q_OBJECT

public:
    // The edge of the field at which the pop-over prefers to appear. MinY is the lower edge.
    enum class PopoverEdge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };
    using Validator = std::function<QDate(PopDatePicker& picker, const QDate& proposed)>;

    explicit PopDatePicker(QWidget* parent = nullptr);

    PopoverEdge preferredPopoverEdge() const { return preferredPopoverEdge_; }
    void setPreferredPopoverEdge(PopoverEdge edge) { preferredPopoverEdge_ = edge; }
    void setShouldShowPopover(std::function<bool()> shouldShow) { shouldShowPopover_ = std::move(shouldShow); }
    void setValidateProposedDate(Validator validator) { validator_ = std::move(validator); }

    bool showingPopover() const { return showingPopover_; }
    bool isPopoverOpen() const;
    QWidget& popover() const { return *popover_; }
    PopDatePickerController& controller() const { return *controller_; }

    // Where a pop-over of `popoverSize` goes beside `field` (global coordinates), at `edge`
    // or, when it does not fit on `screen` there, at the opposite edge; kept on the screen.
    static QRect popoverGeometry(const QRect& field, QSize popoverSize, PopoverEdge edge, const QRect& screen);

signals:
    void dateEdited(const QDate& date);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void stepBy(int steps) override;

private:
    using QDateTimeEdit::dateTime;
    using QDateTimeEdit::setDateTime;

    void openPopover();
    void closePopover();
    void fieldDateChanged(const QDate& date);
    void calendarDatePicked();
    void keepOperatorDate(const QDate& proposed);

    PopDatePickerController* controller_ = nullptr;
    QWidget* popover_ = nullptr;
    bool showingPopover_ = false;
    PopoverEdge preferredPopoverEdge_ = PopoverEdge::MaxX;
    std::function<bool()> shouldShowPopover_ = [] { return true; };
    Validator validator_;
    int operatorInput_ = 0;   // > 0 while an event of the operator edits the field
    bool syncing_ = false;    // true while one side is set to follow the other
};

} // namespace tessarin::view
