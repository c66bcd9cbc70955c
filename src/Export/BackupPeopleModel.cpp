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
        if (!person.measureTime)
            return std::nullopt;
        return resultDayText(person.measureTime->date(), language);
    default: return std::nullopt;
    }
}

BackupPeopleModel::BackupPeopleModel(std::function<LanguageType()> language, QObject* parent)
    : QAbstractTableModel(parent), language_(std::move(language))
{
}

void BackupPeopleModel::setUsers(UserList users)
{
    beginResetModel();
    users_ = std::move(users);
    endResetModel();
}

void BackupPeopleModel::setTitles(const QStringList& titles)
{
    titles_ = titles;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int BackupPeopleModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(users_.size());
}

int BackupPeopleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kBackupColumnIdentifiers.size());
}

QVariant BackupPeopleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= users_.size() || !users_[std::size_t(index.row())])
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    // The cell ends a name too long for it with "…"; its tool tip holds the whole name.
    const bool nameToolTip = role == Qt::ToolTipRole && index.column() == kBackupNameColumn;
    if (role != Qt::DisplayRole && !nameToolTip)
        return {};
    const auto text = backupCellText(*users_[std::size_t(index.row())], index.column(), language_());
    return text ? QVariant(*text) : QVariant();
}

QVariant BackupPeopleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= titles_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles_.at(section);
}

} // namespace tessarin::excel
