#pragma once
// What a parse returns: the root table of plain values and sections, a section holding plain
// values only. Tables are unordered (Qt seeds the hash order per process).
#include <QHash>
#include <QString>

#include <variant>

namespace tessarin::ini {

using INIScalar = std::variant<QString, qint64, quint64, double, bool>;
using INISection = QHash<QString, INIScalar>;
using INIValue = std::variant<QString, qint64, quint64, double, bool, INISection>;
using INITable = QHash<QString, INIValue>;

} // namespace tessarin::ini
