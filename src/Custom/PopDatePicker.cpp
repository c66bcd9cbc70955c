/*
 * Implements the date field and its calendar pop-over. Key, wheel, step, mouse-press and focus-out
 * handling run inside OperatorInput, so fieldDateChanged can tell the operator's edits from dates
 * set in code; those edits and every calendar pick go through keepOperatorDate. syncing_ is held
 * wherever one side is set to follow the other, so the change signal that comes back is ignored
 * and does not loop. showingPopover_ is held while openPopover runs, so focus changes it causes do
 * not close the pop-over.
 */
#include "PopDatePicker.h"

#include "PopDatePickerController.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tessarin::view {
namespace {

// Counts one event of the operator for as long as it is being handled.
class OperatorInput {
public:
    // A depth, not a flag: a nested event such as stepBy inside keyPressEvent counts up again, and
    // the count stays above 0 until the outermost one returns.
    explicit OperatorInput(int& depth) : depth_(depth) { ++depth_; }
    ~OperatorInput() { --depth_; }
    OperatorInput(const OperatorInput&) = delete;
    OperatorInput& operator=(const OperatorInput&) = delete;

private:
    int& depth_;
};

class Guard {
public:
    // Restores the earlier value instead of clearing it, so nested guards on one flag keep it set
    // until the outermost guard ends.
    explicit Guard(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~Guard() { flag_ = before_; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& flag_;
    bool before_;
};

PopDatePicker::PopoverEdge oppositeEdge(PopDatePicker::PopoverEdge edge)
{
    using Edge = PopDatePicker::PopoverEdge;
    switch (edge) {
    case Edge::MinX: return Edge::MaxX;
    case Edge::MaxX: return Edge::MinX;
    case Edge::MinY: return Edge::MaxY;
    case Edge::MaxY: return Edge::MinY;
    }
    // Reached only by a value outside the four cases, which stays as it is.
    return edge;
}

QRect placedAt(const QRect& field, QSize size, PopDatePicker::PopoverEdge edge)
{
    using Edge = PopDatePicker::PopoverEdge;
    // Centred on the other axis: a field at y 100, 20 high, with a 200-high pop-over gives besideY
    // = 100 + (20 - 200) / 2 = 10.
    const int besideY = field.y() + (field.height() - size.height()) / 2;
    const int besideX = field.x() + (field.width() - size.width()) / 2;
    switch (edge) {
    case Edge::MinX: return {QPoint(field.x() - size.width(), besideY), size};
    case Edge::MaxX: return {QPoint(field.x() + field.width(), besideY), size};
    // MinY places the pop-over below the field, MaxY above it.
    case Edge::MinY: return {QPoint(besideX, field.y() + field.height()), size};
    case Edge::MaxY: return {QPoint(besideX, field.y() - size.height()), size};
    }
    return {field.topLeft(), size};
}

bool fitsAlong(const QRect& placed, const QRect& screen, PopDatePicker::PopoverEdge edge)
{
    using Edge = PopDatePicker::PopoverEdge;
    if (edge == Edge::MinX || edge == Edge::MaxX)
        return placed.left() >= screen.left() && placed.right() <= screen.right();
    return placed.top() >= screen.top() && placed.bottom() <= screen.bottom();
}

} // namespace

PopDatePicker::PopDatePicker(QWidget* parent) : QDateEdit(parent)
{
    // A tool window that takes no focus: the keyboard stays with the field while the
    // calendar is open, and clicking a day does not move the focus away and close it.
    popover_ = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    popover_->setAttribute(Qt::WA_ShowWithoutActivating);
    controller_ = new PopDatePickerController(popover_);
    auto* layout = new QVBoxLayout(popover_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controller_);
    QCalendarWidget& calendar = controller_->datePicker();
    calendar.setFocusPolicy(Qt::NoFocus);
    for (QWidget* part : calendar.findChildren<QWidget*>())
        part->setFocusPolicy(Qt::NoFocus);

    connect(this, &QDateTimeEdit::dateChanged, this, &PopDatePicker::fieldDateChanged);
    connect(&calendar, &QCalendarWidget::selectionChanged, this, &PopDatePicker::calendarDatePicked);
}

bool PopDatePicker::isPopoverOpen() const
{
    return popover_->isVisible();
}

QRect PopDatePicker::popoverGeometry(const QRect& field, QSize popoverSize, PopoverEdge edge, const QRect& screen)
{
    QRect placed = placedAt(field, popoverSize, edge);
    // Without a known screen, there is no flipping and no clamping.
    if (!screen.isValid())
        return placed;
    if (!fitsAlong(placed, screen, edge)) {
        const QRect opposite = placedAt(field, popoverSize, oppositeEdge(edge));
        // The flip happens only when the opposite side fits; otherwise the preferred side stays
        // and clamping moves it.
        if (fitsAlong(opposite, screen, oppositeEdge(edge)))
            placed = opposite;
    }
    // Keep the whole pop-over on the screen; the left and top edges win on a tiny screen.
    placed.moveLeft(std::max(screen.left(), std::min(placed.left(), screen.right() + 1 - placed.width())));
    placed.moveTop(std::max(screen.top(), std::min(placed.top(), screen.bottom() + 1 - placed.height())));
    return placed;
}

void PopDatePicker::openPopover()
{
    const Guard opening(showingPopover_);
    QCalendarWidget& calendar = controller_->datePicker();
    // The calendar takes the field's locale each time it opens.
    calendar.setLocale(locale());
    {
        const Guard following(syncing_);
        // Under syncing_, the selectionChanged this causes is not taken as a pick.
        calendar.setSelectedDate(date());
    }
    const QSize size = popover_->sizeHint();
    const QScreen* shownOn = screen();
    // In global coordinates, because the pop-over is its own top-level window.
    const QRect field(mapToGlobal(QPoint(0, 0)), this->size());
    popover_->setGeometry(popoverGeometry(field, size, preferredPopoverEdge_,
                                          shownOn ? shownOn->availableGeometry() : QRect()));
    popover_->show();
    popover_->raise();
}

void PopDatePicker::closePopover()
{
    popover_->hide();
}

void PopDatePicker::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // shouldShowPopover_ may have been set to an empty function, so it is tested before the call.
    if (shouldShowPopover_ && shouldShowPopover_())
        openPopover();
}

void PopDatePicker::focusOutEvent(QFocusEvent* event)
{
    const QWidget* focus = QApplication::focusWidget();
    // The focus counts as going into the pop-over when it lands on one of its widgets or the
    // pop-over is the active window.
    const bool intoPopover = (focus && popover_->isAncestorOf(focus)) || QApplication::activeWindow() == popover_;
    if (intoPopover && event->reason() == Qt::ActiveWindowFocusReason) {
        // A platform that activated the pop-over after all: hand the keyboard back to the
        // field's window, so that typing still reaches the field.
        window()->activateWindow();
    } else if (!showingPopover_ && !intoPopover) {
        closePopover();
    }
    // Leaving the field commits what was typed: that is still the operator's edit.
    const OperatorInput input(operatorInput_);
    QDateEdit::focusOutEvent(event);
}

void PopDatePicker::mousePressEvent(QMouseEvent* event)
{
    // A disabled field neither opens the pop-over nor passes the press on.
    if (!isEnabled())
        return;
    // Also when the field has the focus already (the pop-over may have been closed).
    if (shouldShowPopover_ && shouldShowPopover_())
        openPopover();
    const OperatorInput input(operatorInput_);
    QDateEdit::mousePressEvent(event);
}

void PopDatePicker::keyPressEvent(QKeyEvent* event)
{
    const OperatorInput input(operatorInput_);
    QDateEdit::keyPressEvent(event);
}

void PopDatePicker::wheelEvent(QWheelEvent* event)
{
    const OperatorInput input(operatorInput_);
    QDateEdit::wheelEvent(event);
}

void PopDatePicker::stepBy(int steps)
{
    const OperatorInput input(operatorInput_);
    QDateEdit::stepBy(steps);
}

void PopDatePicker::hideEvent(QHideEvent* event)
{
    closePopover();
    QDateEdit::hideEvent(event);
}

void PopDatePicker::fieldDateChanged(const QDate& changed)
{
    // A change caused by following the calendar is not judged again.
    if (syncing_)
        return;
    // A change from code only moves the calendar: no validator, no dateEdited.
    if (operatorInput_ > 0) {
        keepOperatorDate(changed);
        return;
    }
    const Guard following(syncing_);
    controller_->datePicker().setSelectedDate(date());
}

void PopDatePicker::calendarDatePicked()
{
    if (syncing_)
        return;
    // Calendar picks need no depth check: outside syncing_, only the operator changes the
    // selection.
    keepOperatorDate(controller_->datePicker().selectedDate());
}

void PopDatePicker::keepOperatorDate(const QDate& proposed)
{
    // An answer that is no date at all keeps what the operator proposed.
    const QDate answer = validator_ ? validator_(*this, proposed) : proposed;
    // An answer that is no date at all keeps the proposed date.
    const QDate kept = answer.isValid() ? answer : proposed;
    {
        const Guard following(syncing_);
        // setDate's own dateChanged arrives under syncing_ and is ignored; the calendar is reset
        // even when the date is unchanged, so a refused pick snaps back to the kept date.
        if (kept != date())
            setDate(kept);
        controller_->datePicker().setSelectedDate(date());
    }
    // Emitted after the guard ends and on every operator edit, even when the kept date equals the
    // earlier one.
    emit dateEdited(date());
}

} // namespace tessarin::view
