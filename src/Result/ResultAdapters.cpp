/*
 * Connects the result screens' service interfaces to the store, the comment files, the comment
 * lookups and the platform alerts. Every method forwards its arguments unchanged.
 * standardResultServices assembles one ResultScreenServices from these, the caller's state, the
 * window sheet presenter, a value-initialised seventh member and the dialog printer.
 */
#include "ResultAdapters.h"

#include "AlertHelpers.h"
#include "CommentKeys.h"
#include "PPGResultManager.h"
#include "ReportPrintJob.h"
#include "SheetPresenter.h"

namespace tessarin {

PPGResultList StoreResultSource::loadResultList(const UserInfo& person, const QString& extension)
{
    return store_.loadResultList(person, extension);
}

std::optional<PPGResult> StoreResultSource::analyzeMeasurement(const UserInfo& person, const QString& filename,
                                                               MeasureMode mode)
{
    return store_.analyzeMeasurement(person, filename, mode);
}

QString NoteFileNotes::loadComment(const PPGResultInfo& result)
{
    // A result with no comment reads as an empty string.
    return result.loadComment().value_or(QString());
}

bool NoteFileNotes::saveComment(const PPGResultInfo& result, const QString& text, QString& error)
{
    // The error text reaches the caller only through the pointer given to saveComment.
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

bool AlertQuestions::confirm(const QString& informative)
{
    // The alert is shown with an empty message and the text as its informative part.
    return confirmAlert(QString(), informative);
}

void AlertQuestions::tell(const QString& message, const QString& informative)
{
    tellAlert(message, informative);
}

ResultScreenServices standardResultServices(DataContainerSingleton& state)
{
    // The adapters hold no state of their own; one of each serves every screen.
    static StoreResultSource source(PPGResultManager::shared());
    static NoteFileNotes notes;
    static LocalizedComments comments;
    static AlertQuestions questions;
    return {state, source, notes, comments, questions, platform::SheetPresenter::windowSheets(), {},
            ReportPrinter::dialogPrinter()};
}

} // namespace tessarin
