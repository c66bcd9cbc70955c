#include "PeopleListModel.h"

#include "PlainAsRichText.h"

#include <QTableView>

namespace tessarin {

PeopleListModel::PeopleListModel(int nameColumn, std::function<LanguageType()> language, QObject* parent)
    : QAbstractTableModel(parent), m_nameColumn(nameColumn), m_language(std::move(language))
{
}

void PeopleListModel::setUsers(UserList users)
{
    beginResetModel();
    m_users = std::move(users);
    endResetModel();
}

void PeopleListModel::showIn(QTableView& table)
{
    table.setModel(this);
    // A row has room for one line: a wrapped name would show its first words, or two lines
    // squeezed, and never say that more follows. On one line Qt ends a long one with "…".
    table.setWordWrap(false);
}

int PeopleListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_users.size());
}

QVariant PeopleListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_users.size() || !m_users[std::size_t(index.row())])
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    const bool nameToolTip = role == Qt::ToolTipRole && index.column() == m_nameColumn;
    if (role != Qt::DisplayRole && !nameToolTip)
        return {};
    const auto text = cellText(*m_users[std::size_t(index.row())], index.column(), m_language());
    if (!text)
        return {};
    // The view hands the tip to QToolTip, which reads a name that looks like markup as markup.
    return nameToolTip ? QVariant(plainAsRichText(*text)) : QVariant(*text);
}

} // namespace tessarin
