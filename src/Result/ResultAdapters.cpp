#include "ResultAdapters.h"

#include "CommentKeys.h"

namespace tessarin {

QString NoteFileNotes::loadComment(const PPGResultInfo& result)
{
    return result.loadComment().value_or(QString());
}

bool NoteFileNotes::saveComment(const PPGResultInfo& result, const QString& text, QString& error)
{
    return result.saveComment(text, &error);
}

QString LocalizedComments::meanHrtComment(std::int32_t band)
{
    return GetMeanHrtComment(band);
}

QString LocalizedComments::tpComment(std::int32_t band)
{
    return GetTPComment(band);
}

QString LocalizedComments::lfComment(std::int32_t band)
{
    return GetLFComment(band);
}

QString LocalizedComments::ratioComment(double ratioScore)
{
    return GetRatioComment(ratioScore);
}

QString LocalizedComments::hrvComment(std::int32_t artifact, std::int32_t sdnnBand, std::int32_t psiBand,
                                      std::int32_t msiBand, double heartRate)
{
    return GetHrvComment(artifact, sdnnBand, psiBand, msiBand, heartRate);
}

QString LocalizedComments::apgComment(std::int32_t type, std::int32_t age)
{
    return GetApgComment(type, age);
}

} // namespace tessarin
