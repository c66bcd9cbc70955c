#pragma once
// The real services behind the result screens' interfaces: the measurement store, the note
// files beside the pulse files, the comment texts of the string tables and the alerts.
#include "ResultServices.h"

namespace tessarin {

class PPGResultManager;

class StoreResultSource final : public ResultSource {
public:
    explicit StoreResultSource(PPGResultManager& store) : store_(store) {}
    PPGResultList loadResultList(const UserInfo& person, const QString& extension) override;
    std::optional<PPGResult> analyzeMeasurement(const UserInfo& person, const QString& filename,
                                                MeasureMode mode) override;

private:
    PPGResultManager& store_;
};

class NoteFileNotes final : public ResultNotes {
public:
    QString loadComment(const PPGResultInfo& result) override;
    bool saveComment(const PPGResultInfo& result, const QString& text, QString& error) override;
};

class LocalizedComments final : public ResultComments {
public:
    QString meanHrtComment(std::int32_t band) override;
    QString tpComment(std::int32_t band) override;
    QString lfComment(std::int32_t band) override;
    QString ratioComment(double ratioScore) override;
    QString hrvComment(std::int32_t artifact, std::int32_t sdnnBand, std::int32_t psiBand, std::int32_t msiBand,
                       double heartRate) override;
    QString apgComment(std::int32_t type, std::int32_t age) override;
};

// Application-modal warnings through the platform alert (tests script them there).
class AlertQuestions final : public ResultQuestions {
public:
    bool confirm(const QString& informative) override;
    void tell(const QString& message, const QString& informative) override;
};

} // namespace tessarin
