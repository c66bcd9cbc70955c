// Qt's own dialogs in the program's language: the print dialog and the save panel as Qt draws
// them, read back from their widgets, in every language of the program and back in English.
#include "QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::platform {
namespace {

// Every text a dialog shows on its buttons and labels, and its title, "|"-joined.
QString shownWords(QWidget& dialog)
{
    QStringList words{dialog.windowTitle()};
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        words << button->text();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        words << label->text();
    return words.join(QLatin1Char('|'));
}

QString printDialogWords()
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    return shownWords(dialog);
}

QString saveDialogWords()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return shownWords(dialog);
}

class QtTranslations : public ::testing::Test {
protected:
    void TearDown() override { useQtTranslation(QStringLiteral("en")); }
};

TEST_F(QtTranslations, TheDialogsQtDrawsSpeakTheProgramsLanguageAndEnglishAgainAfterIt)
{
    struct Case {
        const char* code;
        const char* print;    // the print dialog's title and button
        const char* cancel;
        const char* save;     // the save panel's button
    };
    const Case cases[] = {
        {"ko", "인쇄", "취소", "저장"},
        {"ja", "印刷", "キャンセル", "保存"},
        {"zh-Hans", "打印", "取消", "保存"},
        {"de", "Drucken", "Abbrechen", "Speichern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(useQtTranslation(QString::fromLatin1(c.code)), QtTranslationOutcome::Loaded);
        const QString print = printDialogWords();
        EXPECT_TRUE(print.contains(QString::fromUtf8(c.print))) << print.toStdString();
        EXPECT_TRUE(print.contains(QString::fromUtf8(c.cancel))) << print.toStdString();
        EXPECT_FALSE(print.contains(QLatin1String("Cancel"))) << print.toStdString();
        const QString save = saveDialogWords();
        EXPECT_TRUE(save.contains(QString::fromUtf8(c.save))) << save.toStdString();
        EXPECT_TRUE(save.contains(QString::fromUtf8(c.cancel))) << save.toStdString();
    }
    EXPECT_EQ(useQtTranslation(QStringLiteral("en")), QtTranslationOutcome::English);
    EXPECT_TRUE(printDialogWords().contains(QLatin1String("Cancel"))) << printDialogWords().toStdString();
    EXPECT_TRUE(saveDialogWords().contains(QLatin1String("&Save"))) << saveDialogWords().toStdString();
}

TEST_F(QtTranslations, ALanguageWhoseCatalogueIsMissingKeepsQtsEnglish)
{
    ASSERT_EQ(useQtTranslation(QStringLiteral("de")), QtTranslationOutcome::Loaded);
    QTemporaryDir empty;
    EXPECT_EQ(useQtTranslation(QStringLiteral("ko"), empty.path()), QtTranslationOutcome::Missing);
    EXPECT_TRUE(printDialogWords().contains(QLatin1String("Cancel"))) << "the German catalogue stayed";
    EXPECT_EQ(qtCatalogueLanguage(QStringLiteral("fr")), QString());
}

} // namespace
} // namespace tessarin::platform
