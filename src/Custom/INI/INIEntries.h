#pragma once
// The ordered entry list that the typed encoder builds and the writer turns into text. A
// primitive keeps the kind it was written as, so each integer width is written in decimal.
#include <QString>

#include <variant>
#include <vector>

namespace tessarin::ini {

// Tested by the writer in this order: unsigned integers, signed integers, Float, Double,
// text, truth value.
using EncodedPrimitive = std::variant<quint8, quint16, quint32, quint64, qint8, qint16, qint32, qint64,
                                      float, double, QString, bool>;

struct EncodedEntry;
using EncodedEntries = std::vector<EncodedEntry>; // std::vector allows the element to be incomplete here

struct EncodedEntry {
    QString key;
    std::variant<EncodedPrimitive, EncodedEntries> value; // entries: a section
};

} // namespace tessarin::ini
