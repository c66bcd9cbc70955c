#pragma once
// Stand-ins for what a result screen is built from: a result source that counts its
// analyses, notes kept in memory (or failing), comment texts that name their inputs, scripted
// answers and recorded sheets and tab switches.
#include "DataContainerSingleton.h"
#include "APGReportPrintView.h"
#include "HRVReportPrintView.h"
#include "HistoryPrintView.h"
#include "PPGResultInfo.h"
#include "ReportPrintJob.h"
#include "ResultServices.h"
#include "SheetPresenter.h"
#include "UserInfo.h"

#include <QDir>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

namespace tessarin::testing {

class CountingResultSource final : public ResultSource {
public:
    // The answer of an analysis by file name; a name without an entry cannot be read.
    std::map<QString, PPGResult> analyses;
    // The list the person's files give.
    QStringList files;
    int listings = 0;
    QStringList analysed;

    PPGResultList loadResultList(const UserInfo&, const QString& extension) override
    {
        ++listings;
        PPGResultList list;
        for (const QString& name : files)
            if (name.endsWith(u'.' + extension))
                list.push_back(std::make_shared<PPGResultInfo>(name));
        sortNewestFirst(list);
        return list;
    }
    std::optional<PPGResult> analyzeMeasurement(const UserInfo&, const QString& filename, MeasureMode) override
    {
        analysed.append(filename);
        const auto it = analyses.find(filename);
        if (it == analyses.end())
            return std::nullopt;
        return it->second;
    }
};

class MemoryNotes final : public ResultNotes {
public:
    QMap<QString, QString> notes;   // by pulse file name
    bool failSaves = false;
    int saves = 0;

    QString loadComment(const PPGResultInfo& result) override { return notes.value(result.filename); }
    bool saveComment(const PPGResultInfo& result, const QString& text, QString& error) override
    {
        ++saves;
        if (failSaves) {
            error = QStringLiteral("No space left on device");
            return false;
        }
        notes[result.filename] = text;
        return true;
    }
};

class NamingComments final : public ResultComments {
public:
    QString meanHrtComment(std::int32_t band) override { return QStringLiteral("HRT %1").arg(band); }
    QString tpComment(std::int32_t band) override { return QStringLiteral("TP %1").arg(band); }
    QString lfComment(std::int32_t band) override { return QStringLiteral("LF %1").arg(band); }
    QString ratioComment(double score) override { return QStringLiteral("RATIO %1").arg(score); }
    QString hrvComment(std::int32_t artifact, std::int32_t sdnn, std::int32_t psi, std::int32_t msi,
                       double heartRate) override
    {
        return QStringLiteral("HRV %1 %2 %3 %4 %5").arg(artifact).arg(sdnn).arg(psi).arg(msi).arg(heartRate);
    }
    QString apgComment(std::int32_t type, std::int32_t age) override
    {
        return QStringLiteral("APG %1 %2").arg(type).arg(age);
    }
};

class ScriptedQuestions final : public ResultQuestions {
public:
    std::deque<bool> answers;   // true: OK
    QStringList asked;
    QStringList told;

    bool confirm(const QString& informative) override
    {
        asked.append(informative);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void tell(const QString& message, const QString& informative) override
    {
        told.append(message + QStringLiteral(" / ") + informative);
    }
};

class RecordingSheets final : public platform::SheetPresenter {
public:
    int begun = 0;
    int ended = 0;
    void beginSheet(QWidget&, QWidget&) override { ++begun; }
    void endSheet(QWidget&, QWidget&) override { ++ended; }
};

// The print dialog's place: records every page a print button hands on and prints it into a
// PDF file of its own through the real job, as an operator choosing "print to file" would.
class RecordingPrinter final : public ReportPrinter {
public:
    struct Printed {
        QString kind;   // "apg", "hrv" or "history"
        std::shared_ptr<UserInfo> person;
        std::shared_ptr<PPGResultInfo> result;
        std::optional<engine::_REFRANGE> refRange;
        PPGResultList results;            // the history page's list
        std::int64_t selectedIndex = -1;  // and its window start
        QString pdf;
    };
    // The PDFs go into `folder`, or into TESSARIN_PRINT_PREVIEW_DIR when that names one.
    explicit RecordingPrinter(QString folder)
        : folder_(qEnvironmentVariableIsEmpty("TESSARIN_PRINT_PREVIEW_DIR") ? std::move(folder)
                                                                           : qEnvironmentVariable("TESSARIN_PRINT_PREVIEW_DIR"))
    {
        QDir().mkpath(folder_);
    }
    // The next PDF's file name without ".pdf".
    QString nextName = QStringLiteral("printed");
    std::vector<Printed> printed;

    void print(ReportPageFrame& page, QWidget*) override
    {
        Printed entry;
        if (auto* apg = dynamic_cast<APGReportPrintView*>(&page)) {
            entry = {QStringLiteral("apg"), apg->userInfo, apg->resultInfo, std::nullopt, {}, -1, {}};
        } else if (auto* hrv = dynamic_cast<HRVReportPrintView*>(&page)) {
            entry = {QStringLiteral("hrv"), hrv->userInfo, hrv->resultInfo, hrv->refRange, {}, -1, {}};
        } else if (auto* history = dynamic_cast<HistoryPrintView*>(&page)) {
            entry = {QStringLiteral("history"), history->userInfo, nullptr, std::nullopt, history->results,
                     history->selectedIndex, {}};
        }
        entry.pdf = folder_ + QStringLiteral("/%1-%2.pdf").arg(nextName).arg(printed.size());
        EXPECT_TRUE(runReportPrintJob(page, ReportPrintTarget::pdfFile(entry.pdf)));
        printed.push_back(std::move(entry));
    }

private:
    QString folder_;
};

// Everything a screen needs, with a person who has a few stored measurements.
struct ResultScreenWorld {
    QTemporaryDir folder;
    DataContainerSingleton state{folder.filePath(QStringLiteral("setup"))};
    CountingResultSource source;
    MemoryNotes notes;
    NamingComments comments;
    ScriptedQuestions questions;
    RecordingSheets sheets;
    QStringList tabs;
    RecordingPrinter printer{folder.path()};

    ResultScreenWorld()
    {
        auto person = std::make_shared<UserInfo>();
        person->userNO = 7;
        person->strName = QStringLiteral("Hong Gildong");
        person->genderType = GanderType::Male;
        person->yearBirth = 1980;
        state.selectedUserInfo = person;
    }

    ResultScreenServices services()
    {
        return {state, source, notes, comments, questions, sheets,
                [this](const QString& identifier) { tabs.append(identifier); }, printer};
    }
};

// File names of person 7: an APG recording, a 3-minute one, and an older APG one.
inline const QString kApgNewest = QStringLiteral("a22500b7c20240305d0910e3f.ptg");
inline const QString kHrvMiddle = QStringLiteral("a90000b7c20240304d0800e1f.ptg");
inline const QString kApgOldest = QStringLiteral("a22500b7c20240301d0700e1f.ptg");

// A complete APG analysis with recognisable values.
inline PPGResult apgAnalysis(std::int32_t type = 2)
{
    PPGResult r;
    for (int i = 0; i < 120; ++i) {
        r.dPw.push_back(1000.0 * std::sin(i / 120.0 * 3.14159));
        r.dAccpw.push_back(200.0 * std::cos(i / 12.0));
    }
    r.npParaX = {10, 25, 40, 60, 80};
    r.dtype = {10, 20, 30.25, 15, 10, 5, 5, 5};
    r.type = type;
    r.Age = 44;
    r.dSPScore = 42.3;
    r.dRBVScore = 71.5;
    r.hrtState = 2;
    r.tpState = 1;
    r.lfState = 3;
    r.RatioScore = 230;
    r.artifact = 2;
    r.sdnnState = 2;
    r.psiState = 1;
    r.msiState = 3;
    r.minHrt = 58;
    // Beats were found: a result of a person, not of a bad recording.
    r.nInterval = {820, 800, 790};
    r.tp = 1500;
    r.lf = 600;
    r.hf = 400;
    return r;
}

// What the analysis leaves for a recording without usable beats: no interval and no power
// (`withIntervals`: intervals, and still no power after the retry).
inline PPGResult noBeatsAnalysis(bool withIntervals)
{
    PPGResult r;
    r.tp = r.vlf = r.lf = r.hf = 0;
    r.artifact = 0;
    r.RatioScore = 0;
    r.TPScore = r.LFScore = r.HFScore = 2;
    r.psiScore = r.msiScore = r.sdnnScore = 2;
    r.stressScore = 58;
    r.tpState = r.lfState = r.hfState = 0;
    r.dtype = {0, 0, 0, 0, 0, 0, 0, 100};
    r.type = 7;
    r.dSPScore = 2;
    r.dRBVScore = 2;
    if (withIntervals) {
        r.nInterval = {1000, 1000, 1000};
        r.mhrt = r.maxHrt = r.minHrt = 60;
    }
    return r;
}

} // namespace tessarin::testing
