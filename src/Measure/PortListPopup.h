#pragma once
// The port list of the serial-port window: a pop-up that asks for the current list of ports
// each time it opens, so a sensor plugged in while the window is open can be chosen.
#include <QComboBox>

#include <functional>

namespace tessarin {

class PortListPopup final : public QComboBox {
public:
    using QComboBox::QComboBox;

    std::function<void()> beforeShowing;

    void showPopup() override
    {
        if (beforeShowing)
            beforeShowing();
        QComboBox::showPopup();
    }
};

} // namespace tessarin
