/*
 * Reads an .xlsx written by the export back into cells so tests can check values and formatting.
 * readZipEntries walks the ZIP central directory and unpacks each entry, inflating deflated ones
 * with zlib. readWorkbook then takes shared strings, cell styles and sheet names from their parts
 * and parses only the first worksheet, keying each cell by its 0-based row and column. Anything it
 * cannot parse makes the whole read return nullopt rather than a partial workbook.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace tessarin::testing {
namespace {

// Little-endian read of size bytes starting at at, e.g. bytes 0x34 0x12 with size 2 give 0x1234;
// the caller must keep at + size within bytes.
std::uint32_t little(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// Negative window bits select raw deflate without a zlib header, as ZIP stores it; the output
// buffer is exactly the expected size, so a single Z_FINISH call must end the stream and fill it,
// or nullopt is returned.
std::optional<QByteArray> inflateRaw(const QByteArray& packed, std::uint32_t unpackedSize)
{
    QByteArray out(qsizetype(unpackedSize), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    // The stream is freed before the status check, so it is released on both the failing and the
    // succeeding path.
    inflateEnd(&stream);
    if (status != Z_STREAM_END || stream.total_out != unpackedSize)
        return std::nullopt;
    return out;
}

// Column letters of a cell reference ("AJ7") to 0-based column and row.
std::optional<std::pair<int, int>> cellPosition(const QString& reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isUpper(); ++i)
        column = column * 26 + (reference[i].unicode() - 'A' + 1);
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    // A reference with no capital letters, such as "7", or with no number after them, such as "A",
    // is rejected.
    if (i == 0 || !ok)
        return std::nullopt;
    return std::pair{row - 1, column - 1};
}

// Each si gives one string, and its position is the index sheet cells use; all t runs inside one
// si are joined, so rich text with several runs reads as one string.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (reader.isStartElement() && reader.name() == u"t" && inItem) {
            current += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == u"si") {
            strings.append(current);
            inItem = false;
        }
    }
    return strings;
}

struct Style {
    QString numberFormat;
    bool bold = false;
};

std::vector<Style> cellStyles(const QByteArray& xml)
{
    // Built-in formats are seeded, and numFmt entries add or replace ids; an xf naming an unknown
    // id gets "?".
    QMap<int, QString> formats{{0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}};
    std::vector<bool> boldFonts;
    std::vector<Style> styles;
    QXmlStreamReader reader(xml);
    QString section;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            // The current section is tracked because font and xf mean different things per list;
            // only fonts inside fonts and xf inside cellXfs are counted, and cellStyleXfs entries
            // are skipped.
            if (name == u"fonts" || name == u"cellXfs" || name == u"cellStyleXfs")
                section = name.toString();
            else if (name == u"numFmt")
                formats[reader.attributes().value(QLatin1String("numFmtId")).toInt()] = reader.attributes().value(QLatin1String("formatCode")).toString();
            else if (name == u"font" && section == u"fonts")
                boldFonts.push_back(false);
            else if (name == u"b" && section == u"fonts" && !boldFonts.empty())
                boldFonts.back() = true;
            else if (name == u"xf" && section == u"cellXfs") {
                const int format = reader.attributes().value(QLatin1String("numFmtId")).toInt();
                const auto font = std::size_t(reader.attributes().value(QLatin1String("fontId")).toInt());
                // A style's index is its position among the cellXfs entries; a fontId outside the
                // font list counts as not bold.
                styles.push_back({formats.value(format, QStringLiteral("?")), font < boldFonts.size() && boldFonts[font]});
            }
        } else if (reader.isEndElement()) {
            const auto name = reader.name();
            if (name == u"fonts" || name == u"cellXfs" || name == u"cellStyleXfs")
                section.clear();
        }
    }
    return styles;
}

QStringList sheetNames(const QByteArray& xml)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Names come in the order the sheet elements appear.
        if (reader.isStartElement() && reader.name() == u"sheet")
            names.append(reader.attributes().value(QLatin1String("name")).toString());
    }
    return names;
}

} // namespace

std::optional<QMap<QString, QByteArray>> readZipEntries(const QByteArray& zip)
{
    // The end-of-central-directory record is the last 22 bytes, unless a comment follows.
    qsizetype end = zip.size() - 22;
    // Scans backwards from the last possible record start for its signature, so a trailing archive
    // comment is skipped; no signature means nullopt.
    while (end >= 0 && little(zip, end, 4) != 0x06054b50)
        --end;
    if (end < 0)
        return std::nullopt;
    // The record gives the number of entries and the offset where the central directory starts.
    const std::uint32_t count = little(zip, end + 10, 2);
    qsizetype at = little(zip, end + 16, 4);
    QMap<QString, QByteArray> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each central header must fit its fixed 46 bytes and start with the header signature.
        if (at + 46 > zip.size() || little(zip, at, 4) != 0x02014b50)
            return std::nullopt;
        const std::uint32_t method = little(zip, at + 10, 2);
        const std::uint32_t packedSize = little(zip, at + 20, 4);
        const std::uint32_t size = little(zip, at + 24, 4);
        const std::uint32_t nameLength = little(zip, at + 28, 2);
        const std::uint32_t extraLength = little(zip, at + 30, 2);
        const std::uint32_t commentLength = little(zip, at + 32, 2);
        const qsizetype local = little(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        // The next header follows this entry's variable-length name, extra field and comment.
        at += 46 + nameLength + extraLength + commentLength;

        if (local + 30 > zip.size() || little(zip, local, 4) != 0x04034b50)
            return std::nullopt;
        // The data offset uses the local header's own name and extra lengths, which need not match
        // those in the central header.
        const qsizetype data = local + 30 + little(zip, local + 26, 2) + little(zip, local + 28, 2);
        const QByteArray packed = zip.mid(data, packedSize);
        // Method 0 (stored) is copied as is, 8 (deflate) is inflated to the central directory's
        // size, and any other method fails the whole read.
        if (method == 0)
            entries[name] = packed;
        else if (method == 8) {
            const auto unpacked = inflateRaw(packed, size);
            if (!unpacked)
                return std::nullopt;
            entries[name] = *unpacked;
        } else {
            return std::nullopt;
        }
    }
    return entries;
}

const ReadCell* ReadWorkbook::cell(int row, int column) const
{
    const auto found = cells.constFind({row, column});
    // Points into the map and is nullptr for a cell the sheet did not hold.
    return found == cells.constEnd() ? nullptr : &*found;
}

int ReadWorkbook::lastRow() const
{
    // The map is ordered by row, then column, so the last key holds the highest row; an empty
    // sheet gives -1.
    return cells.isEmpty() ? -1 : cells.lastKey().first;
}

std::optional<ReadWorkbook> readWorkbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto entries = readZipEntries(file.readAll());
    // Only the first worksheet is required; a missing strings, styles or workbook part reads as
    // empty, leaving no strings, styles or names.
    if (!entries || !entries->contains(QStringLiteral("xl/worksheets/sheet1.xml")))
        return std::nullopt;
    const QStringList strings = sharedStrings(entries->value(QStringLiteral("xl/sharedStrings.xml")));
    const std::vector<Style> styles = cellStyles(entries->value(QStringLiteral("xl/styles.xml")));

    ReadWorkbook workbook;
    workbook.sheetNames = sheetNames(entries->value(QStringLiteral("xl/workbook.xml")));
    QXmlStreamReader reader(entries->value(QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"c")
            continue;
        const auto attributes = reader.attributes();
        const auto position = cellPosition(attributes.value(QLatin1String("r")).toString());
        // A missing s attribute reads as 0, so the cell takes style 0.
        const auto styleIndex = std::size_t(attributes.value(QLatin1String("s")).toInt());
        const QString type = attributes.value(QLatin1String("t")).toString();
        QString value;
        // Reads the children of c up to its end tag, keeping the v text and skipping others such
        // as formulas; the outer loop then goes on after the cell.
        while (reader.readNextStartElement()) {
            if (reader.name() == u"v")
                value = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        if (!position)
            return std::nullopt;
        ReadCell cell;
        // A style index outside the list leaves ReadCell's default format and boldness.
        if (styleIndex < styles.size()) {
            cell.numberFormat = styles[styleIndex].numberFormat;
            cell.bold = styles[styleIndex].bold;
        }
        if (type == u"s") {
            const int index = value.toInt();
            // A shared-string index outside the list fails the whole read.
            if (index < 0 || index >= strings.size())
                return std::nullopt;
            cell.text = strings.at(index);
        } else {
            // Any type other than a shared string is read as a number, and a value that does not
            // parse also keeps its text.
            bool ok = false;
            cell.kind = ReadCell::Kind::Number;
            cell.number = value.toDouble(&ok);
            if (!ok)
                cell.text = value;   // kept, so a test sees what the file held ("NAN", "INF")
        }
        // A reference that repeats replaces the earlier cell.
        workbook.cells.insert(*position, cell);
    }
    // A malformed sheet drops the whole workbook, even after some cells were read.
    if (reader.hasError())
        return std::nullopt;
    return workbook;
}

} // namespace tessarin::testing
