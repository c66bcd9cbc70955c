/*
 * Turns a SetInfo into the archive's JSON text and back, and reads and writes that text as a file.
 * Writing goes from saveSettingsArchive to writeSettingsArchive to encodeSettingsArchive, which
 * writes the nine keys by hand in a fixed order. Reading goes from readSettingsArchive to
 * decodeSettingsArchive to decodeSetInfo, which starts from the archive defaults and takes each
 * key only when it holds the expected JSON kind. Before a write, a file at the path that
 * decodeSettingsArchive rejects is renamed aside, so the new archive does not destroy it.
 */
#include "SettingsArchive.h"

#include "AtomicFile.h"
#include "DataFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cstdio>

namespace tessarin {
namespace {

constexpr char kRootKey[] = "SetInfo";

// Integer keys: a missing value, a text, a fraction or a number beyond 64 bits all read
// as 0, which every integer rule maps to the default case.
std::int64_t integerOf(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isDouble() ? value.toInteger(0) : 0;
}

// Only a JSON text replaces the field; a number, null or missing key leaves the value it already
// has, which here is the default.
void readText(const QJsonObject& record, const char* key, QString& field)
{
    const QJsonValue value = record.value(QLatin1String(key));
    if (value.isString())
        field = value.toString();
}

// One JSON value as text. QJsonObject would sort the keys; the archive keeps its own order.
QByteArray jsonText(const QJsonValue& value)
{
    // QJsonDocument holds only an array or an object, so the value is wrapped in a one-element
    // array and the brackets are cut off: the text ko becomes ["ko"], then "ko", with Qt's
    // escaping kept.
    QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QByteArray encodeSettingsArchive(const SetInfo& s)
{
    // This order is the order in the file; a key added here needs its reading rule in
    // decodeSetInfo too.
    const std::pair<const char*, QJsonValue> fields[] = {
        {"language_set", QString::fromLatin1(rawValue(s.languageSet).data())},
        {"hrvmeasure_type", qint64(rawValue(s.hrvMeasureTime))},
        {"race_type", qint64(rawValue(s.selectedRace))},
        {"user_name", s.user_name},
        {"user_tel", s.user_tel},
        {"serial_path", s.serialPath},
        {"comment_mode", qint64(rawValue(s.commentMode))},
        {"notice_mode", qint64(rawValue(s.noticeMode))},
        {"notice_comment", s.noticeComment},
    };
    QByteArray text = QByteArray("{\"") + kRootKey + "\": {\n";
    bool first = true;
    for (const auto& [key, value] : fields) {
        if (!first)
            text += ",\n";
        first = false;
        text += "    \"" + QByteArray(key) + "\": " + jsonText(value);
    }
    // Closes the record and the root object and ends the file with a newline.
    text += "\n}}\n";
    return text;
}

SetInfo decodeSetInfo(const QJsonObject& record)
{
    SetInfo s = SetInfo::archiveDefaults();
    const QJsonValue language = record.value(QLatin1String("language_set"));
    if (language.isString())
        s.languageSet = fromRawValue<LanguageType>(language.toString().toStdString()).value_or(LanguageType::KOREAN);
    // Only 5 picks five minutes: 3, the 0 from a bad value, or any other number gives three
    // minutes; race, comment and notice modes likewise take only 1 as their second case.
    s.hrvMeasureTime = integerOf(record, "hrvmeasure_type") == 5 ? MeasureTime::HRV_5MIN : MeasureTime::HRV_3MIN;
    s.selectedRace = integerOf(record, "race_type") == 1 ? RaceType::WEST : RaceType::ASIA;
    readText(record, "user_name", s.user_name);
    readText(record, "user_tel", s.user_tel);
    readText(record, "serial_path", s.serialPath);
    s.commentMode = integerOf(record, "comment_mode") == 1 ? CommentMode::INPUTMODE : CommentMode::COMMENTMODE;
    s.noticeMode = integerOf(record, "notice_mode") == 1 ? NoticeMode::NoticeMODE : NoticeMode::COMMENTMODE;
    readText(record, "notice_comment", s.noticeComment);
    return s;
}

std::optional<SetInfo> decodeSettingsArchive(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A syntax error, or a root that is an array, is no archive.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue root = document.object().value(QLatin1String(kRootKey));
    if (!root.isObject())
        return std::nullopt;
    return decodeSetInfo(root.toObject());
}

std::optional<SetInfo> readSettingsArchive(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "settings archive %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return std::nullopt;
    }
    auto settings = decodeSettingsArchive(file.readAll());
    if (!settings)
        std::fprintf(stderr, "settings archive %s cannot be read; the defaults apply\n", qPrintable(path));
    return settings;
}

bool writeSettingsArchive(const SetInfo& settings, const QString& path)
{
    QFile existing(path);
    // A file that exists but cannot be opened is neither checked nor moved, and the write below
    // still goes ahead.
    if (existing.exists() && existing.open(QIODevice::ReadOnly)) {
        const bool readable = decodeSettingsArchive(existing.readAll()).has_value();
        existing.close();
        const QString keep = path + QStringLiteral(".unreadable");
        // An older .unreadable copy is removed first because QFile::rename does not replace an
        // existing file; a readable archive is not copied and is simply replaced.
        if (!readable && (!QFile::exists(keep) || QFile::remove(keep)) && !QFile::rename(path, keep))
            std::fprintf(stderr, "could not keep the unreadable settings archive as %s\n", qPrintable(keep));
    }
    QString error;
    if (writeFileAtomically(path, encodeSettingsArchive(settings), &error))
        return true;
    std::fprintf(stderr, "settings archive %s not saved: %s\n", qPrintable(path), qPrintable(error));
    return false;
}

bool saveSettingsArchive(const SetInfo& settings)
{
    return writeSettingsArchive(settings, setupFilePath());
}

} // namespace tessarin
