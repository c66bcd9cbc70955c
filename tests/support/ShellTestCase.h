#pragma once
// Base of the shell's tests: an empty Documents folder, no stored language choice, the
// compiled-in string tables with an English-speaking user, stores over the test's own
// files, a recorded port list and alerts answered by a script.
#include "AlertScript.h"
#include "DataContainerSingleton.h"
#include "DataFolder.h"
#include "DeletePassword.h"
#include "Localize.h"
#include "QtFixtureDefaults.h"
#include "SerialPortList.h"
#include "ShellServices.h"
#include "UserManager.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessarin::testing {

// Records every URL handed on, and answers as the desktop would: `opens` false stands for a
// desktop without a program for the URL.
class RecordingUrlOpener final : public platform::UrlOpener {
public:
    bool open(const QUrl& url) override
    {
        opened.push_back(url);
        return opens;
    }
    std::vector<QUrl> opened;
    bool opens = true;
};

class ShellTestCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset();
        people = std::make_unique<UserManager>(databasePath());
        state = std::make_unique<DataContainerSingleton>(setupFilePath());
        passwords = std::make_unique<DeletePasswordStore>(QDir::homePath() + QStringLiteral("/installation/Tessarin.conf"));
    }

    void TearDown() override
    {
        people.reset();
        state.reset();
        reset();
    }

    ShellServices services()
    {
        return ShellServices{
            .people = *people,
            .state = *state,
            .passwords = *passwords,
            .ports = [this] {
                ++portListings;
                return ports;
            },
            .urls = &urls,
            .guideFolders = {QStringLiteral(TESSARIN_GUIDES_DIR)},
            .terminate = [this] { ++terminations; },
        };
    }

    static void useLanguage(const QString& code) { Localize::setCurrentLanguage(code); }

    // For a test of the start from nothing: the fixture's own stores made their files already.
    void forgetStoresAndTheirFiles()
    {
        people.reset();
        state.reset();
        QDir(documentsFolderPath()).removeRecursively();
    }

    std::unique_ptr<UserManager> people;
    std::unique_ptr<DataContainerSingleton> state;
    std::unique_ptr<DeletePasswordStore> passwords;
    QList<SerialPortEntry> ports;
    int portListings = 0;
    int terminations = 0;
    RecordingUrlOpener urls;
    platform::AlertScript alerts;

private:
    static void reset()
    {
        QDir(documentsFolderPath()).removeRecursively();
        QDir(QDir::homePath() + QStringLiteral("/installation")).removeRecursively();
        resetDefaultsAndLanguage();
    }
};

} // namespace tessarin::testing
