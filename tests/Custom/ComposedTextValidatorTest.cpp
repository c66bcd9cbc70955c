// A line edit that holds its text composed, typed into as the keyboard does: each mark joins
// its letter where it is typed, and the cursor stays after the letter it was typed after, so
// that the next key lands where the operator sees the cursor.
#include "ComposedTextValidator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using tessarin::view::ComposedTextValidator;

void typeKey(QLineEdit& field, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &press);
}

TEST(ComposedTextValidator, AMarkJoinsItsLetterWhereItIsTypedAndTheCursorStaysAfterIt)
{
    const struct {
        const char* what;
        QString before;
        int cursor;
        QString typed;   // key by key, one UTF-16 unit a key, or pasted whole when `pasted`
        bool pasted;
        QString after;
        int cursorAfter;
    } cases[] = {
        {"a mark inside a word", QStringLiteral("Tran"), 3, QStringLiteral("\u0302"), false, QStringLiteral("Trân"), 3},
        {"two marks at the end", QStringLiteral("Tra"), 3, QStringLiteral("\u0302\u0300"), false, QStringLiteral("Trầ"), 3},
        {"a decomposed letter pasted inside", QStringLiteral("Tuyt"), 3, QStringLiteral("e\u0302\u0301"), true,
         QStringLiteral("Tuyết"), 4},
        {"conjoining jamo", QString(), 0, QStringLiteral("\u1112\u1161\u11AB"), false, QStringLiteral("한"), 1},
        {"a mark with no composed letter", QStringLiteral("q"), 1, QStringLiteral("\u0301"), false,
         QStringLiteral("q\u0301"), 2},
        {"plain letters", QStringLiteral("Kim"), 1, QStringLiteral("ae"), false, QStringLiteral("Kaeim"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit field;
        field.setValidator(new ComposedTextValidator(&field));
        field.setText(c.before);
        field.setCursorPosition(c.cursor);
        if (c.pasted)
            field.insert(c.typed);
        else
            for (const QChar unit : c.typed)
                typeKey(field, QString(unit));
        EXPECT_EQ(field.text().toStdString(), c.after.toStdString());
        EXPECT_EQ(field.cursorPosition(), c.cursorAfter);
        // The next key lands at the cursor.
        typeKey(field, QStringLiteral("x"));
        EXPECT_EQ(field.text().toStdString(), (c.after.first(c.cursorAfter) + u'x' + c.after.sliced(c.cursorAfter)).toStdString());
    }
}

TEST(ComposedTextValidator, AStoredTextSetByTheProgramShowsComposed)
{
    QLineEdit field;
    field.setValidator(new ComposedTextValidator(&field));
    const QString name = QStringLiteral("Nguyễn Thị Ánh Tuyết");
    field.setText(name.normalized(QString::NormalizationForm_D));
    EXPECT_EQ(field.text().toStdString(), name.toStdString());
    // A compatibility ideograph stays as typed, as everywhere a name is drawn.
    field.setText(QStringLiteral("\uF900"));
    EXPECT_EQ(field.text(), QStringLiteral("\uF900"));
}

} // namespace
