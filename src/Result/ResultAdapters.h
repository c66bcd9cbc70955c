#pragma once
// The real services behind the result screens' interfaces: the note files beside the pulse
// files and the comment texts of the string tables.
#include "ResultServices.h"

namespace tessarin {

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

} // namespace tessarin
