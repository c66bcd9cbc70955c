/*
 * Provides a gtest fixture and fakes for testing the Excel backup window against the real people
 * table and measurement files in the test's home folder. In SetUp, ExportTestCase fixes the clock
 * at kNoon, switches to English, creates the people table and makes the data folder. window()
 * builds the controller on first use from backupServices(), which hands it the fixture's shared
 * fakes: a save panel answering from a queue, sheets that count begin and end calls, and
 * measurements that record each analysis. Tests store people and recordings through the helpers,
 * then read the window's widgets by object name and its table cells as display text.
 */
#pragma once
// The Excel backup window over the real people store and measurement files in the test's
// home folder, with a clock fixed at noon on 15 June 2024, a save panel that answers from a
// script, recorded sheets and alerts answered by a script.
#include "Clock.h"
#include "Console.h"
#include "DataFolder.h"
#include "ExeclBackupViewController.h"
#include "PPGResultManager.h"
#include "ProgressAlert.h"
#include "SavePanel.h"
#include "SharedData.h"
#include "SheetPresenter.h"
#include "ShellTestCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace tessarin::testing {

// The instant SetUp fixes the clock to, so stored times and anything the window derives from "now"
// stay the same on every run.
inline const QDateTime kNoon(QDate(2024, 6, 15), QTime(12, 0));

class ScriptedSavePanel final : public platform::SavePanel {
public:
    std::deque<std::optional<QString>> answers;   // an empty queue cancels
    std::vector<platform::SavePanelRequest> requests;

    // Every request is recorded, even one that ends up cancelled, so a test can check what was
    // asked; answers are used in order, one per call, and a queued nullopt cancels just like an
    // empty queue.
    std::optional<QString> chooseSavePath(QWidget*, const platform::SavePanelRequest& request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class RecordingSheets final : public platform::SheetPresenter {
public:
    // Comparing begun with ended shows whether every sheet that opened was also closed.
    int begun = 0;
    int ended = 0;
    QString textWhenBegun;
    void beginSheet(QWidget& sheet, QWidget&) override
    {
        ++begun;
        // Only progress alerts set textWhenBegun, and it keeps the text as it was when the sheet
        // opened; other sheets leave it unchanged.
        if (auto* alert = qobject_cast<progress::ProgressAlert*>(&sheet))
            textWhenBegun = alert->informativeText();
    }
    void endSheet(QWidget&, QWidget&) override { ++ended; }
};

// The stored measurements, with the result of every analysis kept for the test, and a file
// that can be made to vanish between the listing and its analysis.
class WatchedMeasurements final : public excel::ExportMeasurements {
public:
    PPGResultList loadResultList(const UserInfo& person) override
    {
        PPGResultList list = files.loadResultList(person);
        // Deleting right after listing means the list still names the file but the later analysis
        // finds it gone; a name not on disk makes QFile::remove fail quietly.
        for (const auto& measurement : list)
            if (vanishing.contains(measurement->filename))
                QFile::remove(dataFolderPath() + u'/' + measurement->filename);
        return list;
    }
    std::optional<PPGResult> analyzeMeasurement(const UserInfo& person, const PPGResultInfo& measurement) override
    {
        auto result = files.analyzeMeasurement(person, measurement);
        // Appended in call order, failed analyses (nullopt) included.
        analysed.emplace_back(measurement.filename, result);
        return result;
    }
    // The first entry for the name wins; a file never analysed and one analysed without a result
    // both give nullopt, so check analysed to tell them apart.
    std::optional<PPGResult> resultOf(const QString& filename) const
    {
        for (const auto& [name, result] : analysed)
            if (name == filename)
                return result;
        return std::nullopt;
    }

    QStringList vanishing;
    std::vector<std::pair<QString, std::optional<PPGResult>>> analysed;

private:
    // Backed by the shared PPGResultManager, the same store storeSamples writes through, so stored
    // recordings are what the window lists.
    excel::StoredMeasurements files{PPGResultManager::shared()};
};

struct SharedRecording {
    const char* file;
    MeasureMode mode;
};
inline const SharedRecording kApgWelltory{"welltory_s06_15-60s_500hz_22500.i32", MeasureMode::APGMode};
inline const SharedRecording kApgWelltory16{"welltory_s16_15-60s_500hz_22500.i32", MeasureMode::APGMode};
inline const SharedRecording kThreeMinutes{"heartpy_data3_150-330s_500hz_90000.i32", MeasureMode::HRVMode_3MIN};
inline const SharedRecording kFiveMinutes{"neurokit_rest_ppg_0-300s_500hz_150000.i32", MeasureMode::HRVMode_5MIN};

class ExportTestCase : public ShellTestCase {
protected:
    void SetUp() override
    {
        // The base setup runs first, before anything here touches people or state.
        ShellTestCase::SetUp();
        Clock::setFixedNow(kNoon);
        setLanguage(QStringLiteral("en"), LanguageType::ENGLISH);
        // Console output from creating the table is captured for the rest of SetUp instead of
        // being printed.
        ConsoleCapture quiet;
        people->createTable();
        QDir().mkpath(dataFolderPath());
    }
    void TearDown() override
    {
        // The window goes first, while the people, state and fakes passed to it in backupServices
        // still exist, and before the clock and base fixture are reset.
        window_.reset();
        Clock::useSystemTime();
        ShellTestCase::TearDown();
    }

    void setLanguage(const QString& code, LanguageType setting)
    {
        // The bundle, Localize and the stored setting are all set, so every place that reads the
        // language agrees.
        Bundle::main().setPreferredLanguages(QStringList{code});
        Localize::setCurrentLanguage(code);
        state->setInfo->languageSet = setting;
    }

    ExcelBackupServices backupServices() { return {*people, *state, measurements, savePanel, sheets}; }

    // The window, shown as the link shows it.
    ExeclBackupViewController& window()
    {
        // Created and shown once per test, so a test can store people and recordings before the
        // window exists; later calls return the same window.
        if (!window_) {
            window_ = std::make_unique<ExeclBackupViewController>(backupServices());
            window_->show();
        }
        return *window_;
    }

    template <typename Widget>
    Widget& widget(const char* name)
    {
        // Searches all descendants by objectName; the name is added to the failure message.
        auto* found = window().findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    QTableView& table() { return widget<QTableView>("userTableView"); }
    void click(const char* name) { widget<QAbstractButton>(name).click(); }
    QString cell(int row, int column) { return table().model()->index(row, column).data().toString(); }
    QStringList listedIDs()
    {
        QStringList ids;
        for (const auto& person : window().userInfos())
            ids << person->strID;
        return ids;
    }

    // Returns the row number insertUser gives the new person; birth month and day default to 5
    // March.
    std::int64_t storePerson(const QString& id, const QString& name, GanderType gender, int year, int month = 3,
                             int day = 5)
    {
        UserInfo person;
        person.strID = id;
        person.strName = name;
        person.genderType = gender;
        person.yearBirth = year;
        person.monthBirth = month;
        person.dayBirth = day;
        ConsoleCapture quiet;
        return people->insertUser(person);
    }

    // Pulse and interval files made at `time`, as the measurement screen stores them, and the
    // person's last-measurement time.
    void storeSamples(std::int64_t userNO, const std::vector<std::int32_t>& samples, const QDateTime& time)
    {
        UserInfo person;
        person.userNO = userNO;
        ConsoleCapture quiet;
        auto& files = PPGResultManager::shared();
        const auto count = std::int64_t(samples.size());
        // The same samples go into both files, with their count and time; if the save is not whole
        // the assertion returns from this helper and the person's save time is left as it was.
        ASSERT_TRUE(files.saveRecording(person, {samples, samples, count, time}).isWhole());
        // Sets the person's last-measurement time to the recording's time.
        people->updateSaveTime(userNO, time);
    }
    void storeRecording(std::int64_t userNO, const SharedRecording& recording, const QDateTime& time)
    {
        const auto samples = readRecording(recording.file);
        // The file's sample count must equal the mode's raw value, so a recording can only be
        // stored under the mode that matches its length.
        ASSERT_EQ(std::int64_t(samples.size()), rawValue(recording.mode)) << recording.file;
        storeSamples(userNO, samples, time);
    }

    WatchedMeasurements measurements;
    ScriptedSavePanel savePanel;
    RecordingSheets sheets;
    // Output folder for exported files, deleted together with the fixture.
    QTemporaryDir outFolder;

private:
    std::unique_ptr<ExeclBackupViewController> window_;
};

} // namespace tessarin::testing
