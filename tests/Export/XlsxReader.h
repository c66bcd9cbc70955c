#pragma once
// Reads a written workbook back cell by cell, for the tests: a small reader of the zip
// container (stored and deflated entries, through the central directory) and of the three
// parts that hold the cells: the first worksheet, the shared strings and the styles.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tessarin::testing {

// The entries of a zip file by name; nothing when it is no zip this reader understands.
std::optional<QMap<QString, QByteArray>> readZipEntries(const QByteArray& zip);

struct ReadCell {
    enum class Kind { Text, Number } kind = Kind::Text;
    QString text;           // a text cell's text
    double number = 0;      // a number cell's value, as written
    QString numberFormat;   // "General" for the default
    bool bold = false;
};

struct ReadWorkbook {
    QStringList sheetNames;
    QMap<std::pair<int, int>, ReadCell> cells;   // by (row, column), both from 0

    const ReadCell* cell(int row, int column) const;
    int lastRow() const;   // -1 when there is no cell
};

// Nothing when the file cannot be read or its parts do not parse.
std::optional<ReadWorkbook> readWorkbook(const QString& path);

} // namespace tessarin::testing
