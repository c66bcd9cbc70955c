#pragma once
// Dates in the backup window's table and in the workbook, written by the language setting
// as every other screen and page writes them: English "Mar-05-1970", German "05-März-1970",
// every other language "1970-03-05", and the same followed by " HH:mm" with a time.
#include "SettingEnums.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tessarin::excel {

QString dayText(const QDate& date, LanguageType language);
QString dayAndTimeText(const QDateTime& time, LanguageType language);

} // namespace tessarin::excel
