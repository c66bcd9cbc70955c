/*
 * Fills the backup window's people table. backupCellText turns one person into the texts of the
 * five columns, and BackupPeopleModel hands it to PeopleListModel as the text of each cell.
 * BackupPeopleModel also serves the looked-up column titles as the horizontal headers.
 */
#include "BackupPeopleModel.h"

#include "PPGResultInfo.h"
#include "TextComposition.h"

namespace tessarin::excel {

std::optional<QString> backupCellText(const UserInfo& person, int column, LanguageType language)
{
    switch (column) {
    case 0: return person.strID;
    case kBackupNameColumn: return composedForDrawing(person.strName);
    case 2:
        return genderText(person.genderType);
    case 3: return resultDayText(person.birthDate(), language);
    case 4:
        // A person with no measurement time gets no text in the last column, not an empty date.
        if (!person.measureTime)
            return std::nullopt;
        return resultDayText(person.measureTime->date(), language);
    default: return std::nullopt;
    }
}

BackupPeopleModel::BackupPeopleModel(std::function<LanguageType()> language, QObject* parent)
    : PeopleListModel(kBackupNameColumn, std::move(language), parent)
{
}

void BackupPeopleModel::setTitles(const QStringList& titles)
{
    titles_ = titles;
    // All sections are reported changed, so the view redraws every title at once.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int BackupPeopleModel::columnCount(const QModelIndex& parent) const
{
    // A flat table: only the root has columns, and child indexes have none.
    return parent.isValid() ? 0 : int(kBackupColumnIdentifiers.size());
}

std::optional<QString> BackupPeopleModel::cellText(const UserInfo& person, int column, LanguageType language) const
{
    return backupCellText(person, column, language);
}

QVariant BackupPeopleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections without a title fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= titles_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles_.at(section);
}

} // namespace tessarin::excel
