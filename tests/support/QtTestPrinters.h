#pragma once
// How a failed expectation shows Qt's values. GoogleTest looks for PrintTo in the namespace of
// the value's type, which for Qt's types is the global one; without these it takes a QString
// or a QByteArray for a container and prints each element's bytes ("2-byte object <61-00>"),
// and a date for an object of so many bytes. Every test source is compiled with this header in
// front of it (tests/CMakeLists.txt); a suite that does not see Qt's headers leaves it empty.
#if __has_include(<QString>) && __has_include(<gtest/gtest.h>)
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << ::testing::PrintToString(text.toStdString());
}

inline void PrintTo(QChar character, std::ostream* out)
{
    *out << ::testing::PrintToString(QString(character).toStdString()) << " (U+" << std::hex
         << std::uppercase << unsigned(character.unicode()) << std::dec << std::nouppercase << ")";
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << ::testing::PrintToString(bytes.toStdString());
}

inline void PrintTo(const QDate& date, std::ostream* out)
{
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(no date)"));
}

inline void PrintTo(const QTime& time, std::ostream* out)
{
    *out << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString() : std::string("(no time)"));
}

inline void PrintTo(const QDateTime& time, std::ostream* out)
{
    *out << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString() + " (" + time.timeZoneAbbreviation().toStdString() + ")"
                            : std::string("(no date and time)"));
}
#endif
