#pragma once
// The APG history screen ("apgHistoryTab"): the wave type, the SP score and the RBV score
// of five results at a time. Every measurement has these values, APG and HRV alike.
#include "HistoryScreenController.h"

namespace tessarin {

class ApgHistoryViewController final : public HistoryScreenController {
    Q_OBJECT

public:
    explicit ApgHistoryViewController(const ResultScreenServices& services, QWidget* parent = nullptr);

    // Back to the result screen of the shown result's kind; on to the HRV history.
    void clickBack();
    void clickNext();

    view::QvHoverNSButton& nextButton() const { return *btnNext; }

protected:
    QString backgroundKey() const override;
    void applyButtonImages() override;

private:
    view::QvHoverNSButton* btnNext;
};

} // namespace tessarin
