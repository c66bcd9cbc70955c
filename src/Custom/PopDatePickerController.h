#pragma once
// The content of the date picker's pop-over: a graphical calendar in a small view.
#include <QWidget>

class QCalendarWidget;

namespace tessarin::view {

class PopDatePickerController : public QWidget {
    Q_OBJECT

public:
    explicit PopDatePickerController(QWidget* parent = nullptr);

    QCalendarWidget& datePicker() const { return *datePicker_; }

private:
    QCalendarWidget* datePicker_ = nullptr;
};

} // namespace tessarin::view
