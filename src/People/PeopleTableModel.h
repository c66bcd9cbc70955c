#pragma once
// The people table of the people screen: one row per listed person, four columns (chart
// ID, name, gender, birth date). The rows are the store's own objects, so the object of a
// chosen row is the one the screen selects. Each row holds one line, the name's tool tip is
// the whole name (PeopleListModel.h).
#include "PeopleListModel.h"

#include <array>

namespace tessarin {

// Column identifiers, spelled as the table has always named them.
inline constexpr std::array<const char*, 4> kPeopleColumnIdentifiers{"userNo", "userName", "userGander",
                                                                     "userBrithday"};
inline constexpr int kPeopleNameColumn = 1;

// The text of one cell: the chart ID, the name (composed for drawing), the male text for Male
// and the female text for every other gender, and the birth date written by the language
// setting.
QString peopleCellText(const UserInfo& user, int column, LanguageType language);

class PeopleTableModel : public PeopleListModel {
    Q_OBJECT

public:
    explicit PeopleTableModel(std::function<LanguageType()> language, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    std::optional<QString> cellText(const UserInfo& person, int column, LanguageType language) const override;
};

} // namespace tessarin
