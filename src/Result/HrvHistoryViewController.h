#pragma once
// The HRV history screen ("hrvHistoryTab"): the TP score, balance, PSI, MSI, SDNN, LF and
// HF scores, mean heart rate, ectopic beats and stress score of five results at a time. An
// APG measurement shows only its mean heart rate here; its other rows have a gap.
#include "HistoryScreenController.h"

#include <cstdint>

namespace tessarin {

class HrvHistoryViewController final : public HistoryScreenController {
    Q_OBJECT

public:
    explicit HrvHistoryViewController(const ResultScreenServices& services, QWidget* parent = nullptr);

    // Back to the APG history, whatever the measurement mode.
    void clickBack();

    // The cap and top of the ectopic-beat row, by the age of the person last shown.
    std::int32_t artifactLimit() const { return artifactMax; }

protected:
    QString backgroundKey() const override;
    void prepareForPerson(const UserInfo& person) override;
    history::HistoryFill fillContext() const override;

private:
    std::int32_t artifactMax = 5;
};

} // namespace tessarin
