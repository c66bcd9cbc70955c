/*
 * Turns coding paths to and from text and splits the key list that INI_CODING_KEYS stringifies.
 */
#include "INICoding.h"

namespace tessarin::ini {

QString pathText(const CodingPath& path)
{
    QStringList texts;
    texts.reserve(path.size());
    for (const CodingKey& key : path)
        texts << key.stringValue;
    return texts.join(QLatin1Char('.'));
}

CodingPath makePath(const QStringList& keyTexts)
{
    CodingPath path;
    for (const QString& text : keyTexts)
        path << CodingKey{text, std::nullopt};
    return path;
}

namespace detail {

QStringList splitKeyNames(const char* commaSeparated)
{
    // The stringified list "A, B," splits to "A" and "B": empty parts are skipped and spaces
    // trimmed, so each name's index matches its enumerator.
    QStringList names = QString::fromLatin1(commaSeparated).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& name : names)
        name = name.trimmed();
    return names;
}

} // namespace detail

} // namespace tessarin::ini
