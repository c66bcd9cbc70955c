#include "PeopleListModel.h"

#include "TypedTextTip.h"

#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QTableView>

namespace tessarin {
namespace {

// The name cells' delegate: draws them as the view's own delegate does, and shows the whole
// name as the tool tip over one, drawn plain on lines that fit the screen it opens on.
class NameToolTipDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        const QString name = index.data(Qt::DisplayRole).toString();
        if (event->type() != QEvent::ToolTip || name.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        view::showTypedTextTip(event->globalPos(), name, view, option.rect);
        return true;
    }
};

} // namespace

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
    table.setItemDelegateForColumn(m_nameColumn, new NameToolTipDelegate(&table));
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
    if (role != Qt::DisplayRole)
        return {};
    const auto text = cellText(*m_users[std::size_t(index.row())], index.column(), m_language());
    return text ? QVariant(*text) : QVariant();
}

} // namespace tessarin
