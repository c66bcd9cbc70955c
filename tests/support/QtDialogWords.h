#pragma once
// The words of the dialogs Qt draws itself, the print dialog and the save panel, read back
// from their widgets, and the words each of the program's languages gives them.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>

namespace tessarin::testing {

// Every text a dialog shows on its buttons and labels, and its title, "|"-joined.
inline QString shownWords(QWidget& dialog)
{
    QStringList words{dialog.windowTitle()};
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        words << button->text();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        words << label->text();
    return words.join(QLatin1Char('|'));
}

inline QString printDialogWords()
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    return shownWords(dialog);
}

inline QString saveDialogWords()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return shownWords(dialog);
}

struct QtWords {
    const char* code;     // the program's language code
    const char* print;    // the print dialog's title and button
    const char* cancel;
    const char* save;     // the save panel's button
};

inline constexpr std::array<QtWords, 5> kQtWords{{
    {"ko", "인쇄", "취소", "저장"},
    {"ja", "印刷", "キャンセル", "保存"},
    {"zh-Hans", "打印", "取消", "保存"},
    {"de", "Drucken", "Abbrechen", "Speichern"},
    {"en", "Print", "Cancel", "&Save"},
}};

inline const QtWords& qtWordsOf(const QString& code)
{
    for (const QtWords& words : kQtWords)
        if (code == QLatin1String(words.code))
            return words;
    return kQtWords.back();
}

// Fails the test unless the print dialog and the save panel speak the language `code`.
inline void expectQtDialogsIn(const QString& code)
{
    SCOPED_TRACE(code.toStdString());
    const QtWords& words = qtWordsOf(code);
    const QString print = printDialogWords();
    EXPECT_TRUE(print.contains(QString::fromUtf8(words.print))) << print.toStdString();
    EXPECT_TRUE(print.contains(QString::fromUtf8(words.cancel))) << print.toStdString();
    if (code != QLatin1String("en")) {
        EXPECT_FALSE(print.contains(QLatin1String("Cancel"))) << print.toStdString();
    }
    const QString save = saveDialogWords();
    EXPECT_TRUE(save.contains(QString::fromUtf8(words.save))) << save.toStdString();
    EXPECT_TRUE(save.contains(QString::fromUtf8(words.cancel))) << save.toStdString();
}

} // namespace tessarin::testing
