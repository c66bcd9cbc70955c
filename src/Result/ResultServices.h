#pragma once
// What the result screens are built from, behind small interfaces, so that tests can count
// the analyses, script the operator's answers and record the tab switches. The application
// passes the shared stores and the real alert.
#include "PPGResult.h"
#include "PPGResultInfo.h"
#include "SettingEnums.h"

#include <QString>

#include <functional>
#include <optional>

namespace tessarin {

class DataContainerSingleton;
class ReportPrinter;
class UserInfo;

namespace platform {
class SheetPresenter;
}

// The person's stored measurements and their analysis.
class ResultSource {
public:
    virtual ~ResultSource() = default;
    virtual PPGResultList loadResultList(const UserInfo& person, const QString& extension) = 0;
    // Nothing when the pulse file cannot be read.
    virtual std::optional<PPGResult> analyzeMeasurement(const UserInfo& person, const QString& filename,
                                                        MeasureMode mode) = 0;
};

// The operator's note on one measurement.
class ResultNotes {
public:
    virtual ~ResultNotes() = default;
    // "" when there is no readable note.
    virtual QString loadComment(const PPGResultInfo& result) = 0;
    // False, with the reason in `error`, when the note could not be written; the note on
    // disk is then as it was.
    virtual bool saveComment(const PPGResultInfo& result, const QString& text, QString& error) = 0;
};

// The automatic comment texts, each chosen by the result's values.
class ResultComments {
public:
    virtual ~ResultComments() = default;
    virtual QString meanHrtComment(std::int32_t band) = 0;
    virtual QString tpComment(std::int32_t band) = 0;
    virtual QString lfComment(std::int32_t band) = 0;
    virtual QString ratioComment(double ratioScore) = 0;
    virtual QString hrvComment(std::int32_t artifact, std::int32_t sdnnBand, std::int32_t psiBand,
                               std::int32_t msiBand, double heartRate) = 0;
    virtual QString apgComment(std::int32_t type, std::int32_t age) = 0;
};

// The operator's answers.
class ResultQuestions {
public:
    virtual ~ResultQuestions() = default;
    // An application-modal warning with the buttons "OK" then "Cancel"; true for OK.
    virtual bool confirm(const QString& informative) = 0;
    // A warning with one "OK" button.
    virtual void tell(const QString& message, const QString& informative) = 0;
};

struct ResultScreenServices {
    DataContainerSingleton& state;
    ResultSource& source;
    ResultNotes& notes;
    ResultComments& comments;
    ResultQuestions& questions;
    platform::SheetPresenter& sheets;
    // Selects the main window's tab with this identifier; empty: the screen asks the tab
    // controller that holds it.
    std::function<void(const QString&)> selectTab;
    // Where the print button's page goes.
    ReportPrinter& printer;
};

// The application's services: the shared measurement store, the note files, the comment
// texts of the string tables, the real alerts and sheets, the tab controller and the print
// dialog.
ResultScreenServices standardResultServices(DataContainerSingleton& state);

} // namespace tessarin
