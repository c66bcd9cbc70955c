#pragma once
// A word-wrapping label that picks its own font size, from 8 to 50 view points, each time it
// draws: the largest size at which its text, spread over the lines that fit its height, is
// no wider than the label. The size is measured with the system font and applied to the
// label's own face.
#include <QLabel>

namespace tessarin::view {

class AutoSizingTextField : public QLabel {
    Q_OBJECT

public:
    static constexpr int smallestSize = 8;
    static constexpr int largestSize = 50;

    explicit AutoSizingTextField(QWidget* parent = nullptr);

    virtual QFont fittingFont(int smallest, int largest) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessarin::view
