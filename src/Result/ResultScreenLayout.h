#pragma once
// The frame of a result screen: a background picture stretched over the screen and controls
// placed on the 1366 x 768 design, scaled with the screen as one piece, fonts included.
//
#include "ScreenController.h"

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QSize>

#include <vector>

class QLabel;

namespace tessarin {

class UserInfo;

inline constexpr QSize kResultDesignSize{1366, 768};

class ResultScreenBase : public ScreenController {
    Q_OBJECT

public:
    explicit ResultScreenBase(QWidget* parent = nullptr);

    // The background picture (a named image); a name that resolves to nothing shows none.
    void setBackgroundImage(const QString& name);
    const QIcon& backgroundImage() const { return background_; }

protected:
    // Places `widget` at `design`; `fontPoints` > 0 also gives it the interface font of that
    // size (on the design scale).
    void place(QWidget* widget, const QRect& design, qreal fontPoints = 0, bool bold = false);
    // A plain-text label in `color`, placed at `design`.
    QLabel* addLabel(const QRect& design, qreal fontPoints, Qt::Alignment alignment, const QColor& color = Qt::black,
                     bool bold = false);
    // A black label for a person's name or a value of theirs: a text too wide for it is set
    // smaller and then ended with "…" (view::FittedLabel), so it never reaches the next column.
    QLabel* addFittedLabel(const QRect& design, qreal fontPoints, Qt::Alignment alignment, bool bold = false);
    // A fixed caption, whose text is looked up by key each time the screen appears.
    QLabel* addCaption(const QString& key, const QRect& design, qreal fontPoints,
                       Qt::Alignment alignment = Qt::AlignLeft, bool bold = true);
    void refreshCaptions();
    // The person's name and gender into the header's two labels; with nobody they keep what
    // they show.
    static void showPersonInHeader(QLabel& name, QLabel& gender, const UserInfo* person);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement {
        QWidget* widget;
        QRect design;
        qreal fontPoints;
        bool bold;
    };
    struct Caption {
        QLabel* label;
        QString key;
    };
    void layOut();
    QLabel* setUpLabel(QLabel* label, const QRect& design, qreal fontPoints, Qt::Alignment alignment,
                       const QColor& color, bool bold);

    std::vector<Placement> placements_;
    std::vector<Caption> captions_;
    QIcon background_;
};

// The same colour on every label that should be black; a label shows its own colour.
void setLabelColor(QLabel& label, const QColor& color);

} // namespace tessarin
