#include "PopDatePickerController.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace tessarin::view {

PopDatePickerController::PopDatePickerController(QWidget* parent) : QWidget(parent)
{
    datePicker_ = new QCalendarWidget(this);
    datePicker_->setGridVisible(false);
    datePicker_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A Qt calendar needs more room than 139 × 148 points; the view takes its size hint.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(datePicker_);
}

} // namespace tessarin::view
