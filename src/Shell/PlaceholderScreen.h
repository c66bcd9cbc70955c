#pragma once
// Stands in the tab controller for a screen that this version does not have yet, so that
// every tab identifier exists from the start. It says so and offers the way back to the
// main screen.
#include "ScreenController.h"

class QLabel;
class QPushButton;

namespace tessarin {

class PlaceholderScreen final : public ScreenController {
    Q_OBJECT

public:
    explicit PlaceholderScreen(QWidget* parent = nullptr);

    void willAppear() override;

private:
    QLabel* notice_;
    QPushButton* back_;
};

} // namespace tessarin
