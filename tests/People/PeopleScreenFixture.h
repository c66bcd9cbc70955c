#pragma once
// The people screen in the tab controller on the offscreen platform, with the real people
// store and measurement files in the test's home folder, a clock fixed at noon on 15 June
// 2024 and alerts answered by a script. The helpers act as the operator does: they type
// into the fields, click the buttons and radios, choose pop-up items in the open list and
// click table rows.
#include "AlertScript.h"
#include "Clock.h"
#include "Console.h"
#include "DataFolder.h"
#include "MainTabViewController.h"
#include "PPGResultManager.h"
#include "PeopleScreenServices.h"
#include "QvHoverNSButton.h"
#include "ShellTestCase.h"
#include "TabIdentifiers.h"
#include "UserInfoViewController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace tessarin::testing {

inline const QDateTime kNoon(QDate(2024, 6, 15), QTime(12, 0));

// The real measurement files, watched: what was asked, and a removal that can be made to fail.
class WatchedResultFiles final : public PeopleResultStore {
public:
    PPGResultList loadResultList(const UserInfo& user, const QString& extension) override
    {
        extensions << extension;
        return m_files.loadResultList(user, extension);
    }
    bool deleteUserFiles(const UserInfo& user) override
    {
        deletedFor.push_back(user.userNO);
        const bool removed = m_files.deleteUserFiles(user);
        return removed && !failRemoval;
    }

    QStringList extensions;
    std::vector<std::int64_t> deletedFor;
    bool failRemoval = false;

private:
    PPGResultFiles m_files;
};

class PeopleScreenTest : public ShellTestCase {
protected:
    void SetUp() override
    {
        ShellTestCase::SetUp();
        Clock::setFixedNow(kNoon);
        setInterfaceLanguage(QStringLiteral("en"), LanguageType::ENGLISH);
        ConsoleCapture quiet;
        people->createTable();
    }
    void TearDown() override
    {
        m_tabs.reset();
        Clock::useSystemTime();
        ShellTestCase::TearDown();
    }

    UserManager& users() { return storeOverride ? *storeOverride : *people; }

    void setInterfaceLanguage(const QString& code, LanguageType setting)
    {
        Bundle::main().setPreferredLanguages(QStringList{code});
        Localize::setCurrentLanguage(code);
        state->setInfo->languageSet = setting;
    }

    // The screen, shown by the tab controller as its first tab.
    UserInfoViewController& screen()
    {
        if (!m_tabs) {
            m_tabs = std::make_unique<MainTabViewController>();
            m_screen = new UserInfoViewController(PeopleScreenServices{users(), *state, *passwords, files});
            m_tabs->addTab(QLatin1String(tabs::kUserInfoTab), m_screen);
            for (const char* other : {tabs::kMainTab, tabs::kMeasureTab, tabs::kApgResultTab, tabs::kHrvResultTab})
                m_tabs->addTab(QLatin1String(other), new ScreenController);
            QObject::connect(m_tabs.get(), &MainTabViewController::tabSelected,
                             [this](const QString& identifier) { selectedTabs << identifier; });
            m_tabs->resize(1366, 768);
            m_tabs->show();
            m_tabs->appearInitialTab();
        }
        return *m_screen;
    }
    // The next screen() makes a new screen (after storeOverride changed).
    void dropScreen()
    {
        m_tabs.reset();
        m_screen = nullptr;
    }
    // Back on the people tab, as another screen's button brings the operator there.
    void comeBack()
    {
        screen();
        m_tabs->selectTab(QLatin1String(tabs::kMainTab));
        m_tabs->selectTab(QLatin1String(tabs::kUserInfoTab));
        selectedTabs.clear();
    }

    template <typename Widget>
    Widget& widget(const char* name)
    {
        auto* found = screen().findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    QLineEdit& idField() { return widget<QLineEdit>("idTextField"); }
    QLineEdit& nameField() { return widget<QLineEdit>("nameTextField"); }
    QComboBox& popup(int position)
    {
        static constexpr const char* names[] = {"yearPopup", "monthPopup", "dayPopup"};
        return widget<QComboBox>(names[position]);
    }
    view::QvHoverNSButton& button(const char* name) { return widget<view::QvHoverNSButton>(name); }
    QTableView& table() { return widget<QTableView>("userTableView"); }

    // Typing at the end of a field, as the keyboard does.
    void type(QLineEdit& field, const QString& text)
    {
        field.setFocus();
        field.end(false);
        for (const QChar c : text)
            sendKey(field, 0, QString(c));
    }
    void erase(QLineEdit& field, int count)
    {
        field.end(false);
        for (int i = 0; i < count; ++i)
            sendKey(field, Qt::Key_Backspace, {});
    }
    void retype(QLineEdit& field, const QString& text)
    {
        erase(field, int(field.text().size()));
        type(field, text);
    }

    // Opens the pop-up's list and clicks the item with that title.
    void choose(QComboBox& box, const QString& title)
    {
        const int index = box.findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        box.showPopup();
        QAbstractItemView* list = box.view();
        list->scrollTo(list->model()->index(index, 0));
        const QPoint at = list->visualRect(list->model()->index(index, 0)).center();
        click(*list->viewport(), at);
        box.hidePopup();
        ASSERT_EQ(box.currentIndex(), index);
    }

    void clickRow(int row)
    {
        QTableView& view = table();
        const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
        click(*view.viewport(), at);
    }
    void clickTableBelowTheRows()
    {
        QTableView& view = table();
        click(*view.viewport(), QPoint(10, view.viewport()->height() - 5));
    }

    void clickRadio(const char* name) { widget<QRadioButton>(name).click(); }
    void clickButton(const char* name) { widget<QAbstractButton>(name).click(); }

    // Fills the empty form (English pop-up order: month, day, year).
    void fillForm(const QString& id, const QString& name, const char* radio, const QString& month,
                  const QString& day, const QString& year)
    {
        type(idField(), id);
        type(nameField(), name);
        clickRadio(radio);
        choose(popup(0), month);
        choose(popup(1), day);
        choose(popup(2), year);
    }

    std::int64_t store(const QString& id, const QString& name, GanderType gender, int year, int month, int day)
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

    // A recording of the person made at `time`, as the measurement screen saves it.
    void addMeasurement(std::int64_t userNO, MeasureMode mode, const QDateTime& time)
    {
        UserInfo person;
        person.userNO = userNO;
        const std::vector<std::int32_t> samples(std::size_t(rawValue(mode)), 0);
        Clock::setFixedNow(time);
        ConsoleCapture quiet;
        ASSERT_TRUE(PPGResultManager::shared().saveRecording(person, {samples, samples, rawValue(mode), time}).isWhole());
        Clock::setFixedNow(kNoon);
    }
    static QStringList filesOf(std::int64_t userNO)
    {
        return QDir(dataFolderPath()).entryList({QStringLiteral("*") + PPGResultInfo::personMarker(userNO) + "*"},
                                                QDir::Files);
    }

    QStringList listedIDs()
    {
        QStringList ids;
        for (const auto& person : screen().userInfos())
            ids << person->strID;
        return ids;
    }
    QString cell(int row, int column) { return table().model()->index(row, column).data().toString(); }

    static QString text(const char* key) { return localized(QLatin1String(key)); }

    // The informative texts of the alerts shown since the last call.
    QStringList newAlerts()
    {
        QStringList texts;
        for (std::size_t i = m_alertsSeen; i < alerts.shown().size(); ++i)
            texts << alerts.shown()[i].informativeText;
        m_alertsSeen = alerts.shown().size();
        return texts;
    }
    const platform::RecordedAlert& lastAlert() const { return alerts.shown().back(); }

    std::shared_ptr<WatchedResultFiles> files = std::make_shared<WatchedResultFiles>();
    QStringList selectedTabs;
    ConsoleCapture console;
    UserManager* storeOverride = nullptr;   // another people store, set before screen()

private:
    static void sendKey(QWidget& target, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &release);
    }
    static void click(QWidget& target, QPoint at)
    {
        const QPointF local(at);
        const QPointF global = target.mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &release);
    }

    std::unique_ptr<MainTabViewController> m_tabs;
    UserInfoViewController* m_screen = nullptr;   // owned by m_tabs
    std::size_t m_alertsSeen = 0;
};

} // namespace tessarin::testing
