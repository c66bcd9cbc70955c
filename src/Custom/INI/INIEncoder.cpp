/*
 * Places each primitive the typed encoder writes into the ordered entry list according to its
 * coding path, and turns a finished list into UTF-8 document bytes through the INI writer.
 */
#include "INIEncoder.h"

#include "INITextEncoding.h"
#include "INIWriter.h"
#include "SerializationError.h"

namespace tessarin::ini {

namespace detail {

void PartiallyEncodedData::storeValue(EncodedPrimitive value, const CodingPath& path)
{
    // A one-key path is a root entry; it is appended even when an entry of that key already
    // exists, so duplicates stay in write order.
    if (path.size() == 1) {
        data.push_back({path[0].stringValue, std::move(value)});
        return;
    }
    // An empty path, as for a primitive record written at the root, fails here too and reports 0
    // levels.
    if (path.size() != 2) {
        throw EncodingError::invalidValue(value, path,
                                          QStringLiteral("Can't nest %1 levels deep in INI encoder").arg(path.size()));
    }
    EncodedEntry entry{path[1].stringValue, std::move(value)};
    // Later keys of a section join its first entry, so each section sits where its first key was
    // written.
    if (EncodedEntries* section = sectionEntry(path[0].stringValue)) {
        section->push_back(std::move(entry));
        return;
    }
    EncodedEntries entries;
    entries.push_back(std::move(entry));
    data.push_back({path[0].stringValue, std::move(entries)});
}

EncodedEntries* PartiallyEncodedData::sectionEntry(const QString& name)
{
    for (EncodedEntry& entry : data) {
        if (entry.key != name)
            continue;
        if (auto* section = std::get_if<EncodedEntries>(&entry.value))
            return section;
    }
    return nullptr;
}

} // namespace detail

QByteArray INIEncoder::document(const EncodedEntries& entries)
{
    const QString text = INIWriter().writeEncodedDocument(entries);
    // No bytes come back when the text cannot be written as UTF-8, and that is raised as an
    // encoding error.
    std::optional<QByteArray> bytes = encodeText(text, TextEncoding::utf8);
    if (!bytes)
        throw SerializationError::encodingError();
    return *bytes;
}

} // namespace tessarin::ini
