#pragma once
// Turns key-value data into INI text: top-level key lines first, then one block per section.
// It never writes what its own reader rejects or reads differently: a text stands bare only
// when the tokenizer reads it back as an identifier, keys and section names must read back
// as identifiers, and a text holding a line break (which no quoted string can hold) is refused.
#include "INIEntries.h"

#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace tessarin::ini {

class INIWriter {
public:
    // The encoder's root entries, in their order.
    QString writeEncodedDocument(const EncodedEntries& entries) const;
    // A table of QVariant values; a nested QVariantHash or QVariantMap is a section. Keys are
    // written in sorted order, so that the same table always gives the same document.
    QString writeIniObject(const QVariantHash& table) const;

    QString writeSectionPairs(const EncodedEntries& entries, const QString& name) const;
    QStringList writeSectionDictionary(const QVariantHash& table, const QString& name) const;
    QString writeKeyValueLine(const std::variant<EncodedPrimitive, EncodedEntries>& value, const QString& key,
                              const std::optional<QString>& section) const;
    QString writeKeyValueLine(const QVariant& value, const QString& key, const std::optional<QString>& section) const;
    QString validateKey(const QString& key, const std::optional<QString>& section) const;
    QString quoteStringValue(const QString& text) const;

    // The shortest decimal that reads back as the same value at the value's own width; always
    // with a point or an exponent, so that it is read as a decimal and never as an integer.
    static QString floatingPointText(double value);
    static QString floatingPointText(float value);

private:
    QString validateSectionName(const QString& name) const;
    QString primitiveText(const EncodedPrimitive& value, const QString& keyPath) const;
    static QString document(const QStringList& topLines, const QStringList& sectionBlocks);
};

// The key alone at the top level, else section + "." + key.
QString keyPath(const QString& key, const std::optional<QString>& section);

} // namespace tessarin::ini
