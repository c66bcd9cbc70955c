#pragma once
// The people table of the Excel backup window: one row per person the last search found,
// in its order, and five columns: chart ID, name, gender, birth date and the day of the
// last measurement (no text for a person never measured). Dates follow the language
// setting. Each row holds one line, the name's tool tip is the whole name
// (PeopleListModel.h).
#include "PeopleListModel.h"

#include <array>

namespace tessarin::excel {

// The cells' identifiers, spelled as the table has always named them.
inline constexpr std::array<const char*, 5> kBackupColumnIdentifiers{"userNo", "userName", "userGander",
                                                                     "userBrithday", "usrMeasureTime"};
inline constexpr int kBackupNameColumn = 1;
// The string-table keys of the column titles.
inline constexpr std::array<const char*, 5> kBackupColumnTitleKeys{
    "IDS_DTITLE_CHARTID", "IDS_DTITLE_NAME", "IDS_DTITLE_GENDER", "IDS_DTITLE_BIRTHDATE", "IDS_DTITLE_LASTESTDATE"};

// The text of one cell (the name composed for drawing); nothing for the last column of a
// person never measured.
std::optional<QString> backupCellText(const UserInfo& person, int column, LanguageType language);

class BackupPeopleModel : public PeopleListModel {
    Q_OBJECT

public:
    explicit BackupPeopleModel(std::function<LanguageType()> language, QObject* parent = nullptr);

    // The looked-up titles, in column order.
    void setTitles(const QStringList& titles);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    std::optional<QString> cellText(const UserInfo& person, int column, LanguageType language) const override;

private:
    QStringList titles_;
};

} // namespace tessarin::excel
