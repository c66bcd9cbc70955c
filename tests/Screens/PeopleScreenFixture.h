#pragma once
// The people screen on the offscreen platform with the real people store in the test's
// home folder, a clock fixed at noon on 15 June 2024, scripted alerts and a result store
// held in memory. The helpers act as the operator does: they type into the fields, click
// the buttons and radios, choose pop-up items in the open list and click table rows.
#include "Bundle.h"
#include "Clock.h"
#include "Console.h"
#include "DataContainerSingleton.h"
#include "DeletePassword.h"
#include "Localize.h"
#include "PPGResultInfo.h"
#include "PeopleScreenServices.h"
#include "QvHoverNSButton.h"
#include "UserInfoViewController.h"
#include "UserManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tessarin::testing {

// Every alert the screen shows, answered from a script: an unscripted question is
// cancelled, so a test never waits on a dialog.
class ScriptedPeopleDialogs final : public PeopleDialogs {
public:
    enum class Kind { Notice, Question, Password };
    struct Shown {
        Kind kind;
        QString text;
    };
    struct Answer {
        bool ok = true;
        QString typedPassword;
    };

    explicit ScriptedPeopleDialogs(const DeletePasswordStore& passwords) : m_passwords(passwords) {}

    void notify(const QString& text) override { shown.push_back({Kind::Notice, text}); }
    bool confirm(const QString& text) override
    {
        shown.push_back({Kind::Question, text});
        return next().ok;
    }
    bool askForPassword(const QString& text) override
    {
        shown.push_back({Kind::Password, text});
        const Answer answer = next();
        return answer.ok && m_passwords.verify(answer.typedPassword);
    }

    std::deque<Answer> answers;
    std::vector<Shown> shown;

    // The informative texts of the alerts shown so far, then forgets them.
    QStringList takeTexts()
    {
        QStringList texts;
        for (const Shown& alert : shown)
            texts << alert.text;
        shown.clear();
        return texts;
    }

private:
    Answer next()
    {
        if (answers.empty())
            return {false, {}};
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    const DeletePasswordStore& m_passwords;
};

// Measurements by person number; deletions are recorded.
class MemoryResultStore final : public PeopleResultStore {
public:
    PPGResultList loadResultList(const UserInfo& user, const QString& extension) override
    {
        ++loads;
        lastExtension = extension;
        const auto found = lists.find(user.userNO);
        return found == lists.end() ? PPGResultList{} : found->second;
    }
    bool deleteUserFiles(const UserInfo& user) override
    {
        deletedFor.push_back(user.userNO);
        lists.erase(user.userNO);
        return filesRemovable;
    }

    void addMeasurement(std::int64_t userNO, MeasureMode mode, const QDateTime& time, std::int64_t index = 1)
    {
        auto info = std::make_shared<PPGResultInfo>(
            PPGResultInfo::sampleFileName(rawValue(mode), userNO, time, index, QStringLiteral("ptg")));
        auto& list = lists[userNO];
        list.push_back(info);
        sortNewestFirst(list);
    }

    std::map<std::int64_t, PPGResultList> lists;
    std::vector<std::int64_t> deletedFor;
    bool filesRemovable = true;
    int loads = 0;
    QString lastExtension;
};

class PeopleScreenTest : public ::testing::Test {
protected:
    PeopleScreenTest()
        : console(), clock(QDateTime(QDate(2024, 6, 15), QTime(12, 0))),
          passwords(passwordFolder.filePath(QStringLiteral("Tessarin.conf"))),
          dialogs(passwords),
          state(passwordFolder.filePath(QStringLiteral("no-setup")))
    {
        Bundle::main().setRoot(QStringLiteral(":/i18n"));
        setInterfaceLanguage(QStringLiteral("en"), LanguageType::ENGLISH);
        {
            ConsoleCapture quiet;   // the table exists after the first test
            users().createTable();
            for (const auto& person : users().getAllUsers())
                users().deleteUser(person->userNO);
        }
    }

    static UserManager& users() { return UserManager::shared(); }

    void setInterfaceLanguage(const QString& code, LanguageType setting)
    {
        Bundle::main().setPreferredLanguages(QStringList{code});
        Localize::setCurrentLanguage(code);
        state.setInfo->languageSet = setting;
    }

    // The screen as the tab controller first shows it.
    UserInfoViewController& screen()
    {
        if (!m_screen) {
            m_screen = std::make_unique<UserInfoViewController>(
                PeopleScreenServices{storeOverride ? *storeOverride : users(), state, results, dialogs,
                                     [this](const QString& identifier) { selectedTabs << identifier; }});
            m_screen->resize(1366, 768);
            m_screen->show();
            m_screen->willAppear();
        }
        return *m_screen;
    }

    // The next screen() makes a new screen (after storeOverride changed).
    void dropScreen() { m_screen.reset(); }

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
    void chooseIndex(QComboBox& box, int index) { choose(box, box.itemText(index)); }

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

    // Fills the empty form for a person born on the given day (English pop-up order).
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
        return users().insertUser(person);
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

    ConsoleCapture console;   // first, so that it also takes what the state prints when it is made
    FixedClock clock;
    QTemporaryDir passwordFolder;
    DeletePasswordStore passwords;
    ScriptedPeopleDialogs dialogs;
    MemoryResultStore results;
    DataContainerSingleton state;
    QStringList selectedTabs;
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

    std::unique_ptr<UserInfoViewController> m_screen;
};

} // namespace tessarin::testing
