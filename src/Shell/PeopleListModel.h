#pragma once
// What the tables of people (the people screen's and the backup window's) share: the rows are
// the store's own objects in the order of the last search, every cell is centred, and a name
// shows as every screen draws it, composed. Each row holds one line: a name too long for its
// cell ends with "…" where Qt cuts it, by character, and the name cell's tool tip gives the
// whole name, drawn as plain text whatever it holds (the cells are drawn plain by the view), on
// lines that fit the screen it opens on (TypedTextTip.h); showIn sets that tip up, since only
// the view knows where it opens. The language setting is asked at every paint, so a change
// shows at the next one.
#include "SettingEnums.h"
#include "UserManager.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>

class QTableView;

namespace tessarin {

class PeopleListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    const UserList& users() const { return m_users; }
    void setUsers(UserList users);

    // Shows the rows in `table`, one line each, with the name cells' tool tips.
    void showIn(QTableView& table);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    PeopleListModel(int nameColumn, std::function<LanguageType()> language, QObject* parent);

    // The text of one cell, or none; the name cell's is the name composed for drawing.
    virtual std::optional<QString> cellText(const UserInfo& person, int column, LanguageType language) const = 0;

private:
    int m_nameColumn;
    std::function<LanguageType()> m_language;
    UserList m_users;
};

} // namespace tessarin
