/*
 * Supplies the people table's cell and header texts. peopleCellText maps a column to one of the
 * person's fields, the model reports four columns, and the header titles are localized keys.
 */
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
    // Only this case is named by constant; the other columns are given as bare indexes.
    case kPeopleNameColumn:
        return composedForDrawing(user.strName);
    case 2:
        return genderText(user.genderType);
    case 3:
        return resultDayText(user.birthDate(), language);
    // Any column beyond the four yields empty text.
    default:
        return {};
    }
}

PeopleTableModel::PeopleTableModel(std::function<LanguageType()> language, QObject* parent)
    : PeopleListModel(kPeopleNameColumn, std::move(language), parent)
{
}

int PeopleTableModel::columnCount(const QModelIndex& parent) const
{
    // A valid parent has no children in a flat table, so it reports 0 columns.
    return parent.isValid() ? 0 : int(kPeopleColumnIdentifiers.size());
}

std::optional<QString> PeopleTableModel::cellText(const UserInfo& person, int column, LanguageType language) const
{
    return peopleCellText(person, column, language);
}

QVariant PeopleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display are left to the base class.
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
