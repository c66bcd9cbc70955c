#include "PeopleTableModel.h"

#include "Localize.h"
#include "PPGResultInfo.h"
#include "TextComposition.h"

namespace tessarin {

QString peopleCellText(const UserInfo& user, int column, LanguageType language)
{
    switch (column) {
    case 0:
        return user.strID;
    case 1:
        return composedForDrawing(user.strName);
    case 2:
        return genderText(user.genderType);
    case 3:
        return resultDayText(user.birthDate(), language);
    default:
        return {};
    }
}

PeopleTableModel::PeopleTableModel(std::function<LanguageType()> language, QObject* parent)
    : QAbstractTableModel(parent), m_language(std::move(language))
{
}

void PeopleTableModel::setUsers(UserList users)
{
    beginResetModel();
    m_users = std::move(users);
    endResetModel();
}

int PeopleTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_users.size());
}

int PeopleTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kPeopleColumnIdentifiers.size());
}

QVariant PeopleTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_users.size() || !m_users[std::size_t(index.row())])
        return {};
    if (role == Qt::DisplayRole)
        return peopleCellText(*m_users[std::size_t(index.row())], index.column(), m_language());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

QVariant PeopleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return localized(QStringLiteral("IDS_MEMBER_CHARTID"));
    case 1:
        return localized(QStringLiteral("IDS_MEMBER_NAME"));
    case 2:
        return localized(QStringLiteral("IDS_MEMBER_GENDER"));
    case 3:
        return localized(QStringLiteral("IDS_MEMBER_BIRTH"));
    default:
        return {};
    }
}

} // namespace tessarin
