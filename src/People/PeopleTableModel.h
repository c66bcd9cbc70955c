#pragma once
// The people table of the people screen: one row per listed person, four columns (chart
// ID, name, gender, birth date). The rows are the store's own objects, so the object of a
// chosen row is the one the screen selects.
#include "SettingEnums.h"
#include "UserManager.h"

#include <QAbstractTableModel>

#include <functional>

namespace tessarin {

// Column identifiers, spelled as the table has always named them.
inline constexpr std::array<const char*, 4> kPeopleColumnIdentifiers{"userNo", "userName", "userGander",
                                                                     "userBrithday"};

// The text of one cell: the chart ID, the name (composed for drawing), the male text for Male
// and the female text for every other gender, and the birth date written by the language
// setting.
QString peopleCellText(const UserInfo& user, int column, LanguageType language);

class PeopleTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // `language` is asked at every paint, so a change of the setting shows at the next one.
    explicit PeopleTableModel(std::function<LanguageType()> language, QObject* parent = nullptr);

    const UserList& users() const { return m_users; }
    void setUsers(UserList users);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::function<LanguageType()> m_language;
    UserList m_users;
};

} // namespace tessarin
