#pragma once
// The settings archive "setup": a UTF-8 JSON document whose root object holds one record
// under "SetInfo", with exactly nine keys written in a fixed order:
//
//   {"SetInfo": {"language_set": "ko", "hrvmeasure_type": 3, "race_type": 0,
//                "user_name": "...", "user_tel": "...", "serial_path": "...",
//                "comment_mode": 0, "notice_mode": 0, "notice_comment": "..."}}
//
// JSON keeps the kind of each value, so the reading rules can tell a text from a number:
// a "user_name" that holds a number keeps its default. Reading is lenient key by key and
// never rejects a record; only a file that is no JSON object, or whose root holds no
// "SetInfo" object, is no archive at all.
#include "SetInfo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tessarin {

QByteArray encodeSettingsArchive(const SetInfo& settings);

// Empty when the bytes are no archive or the root holds no settings record.
std::optional<SetInfo> decodeSettingsArchive(const QByteArray& bytes);

// The record's reading rules, key by key; never fails.
SetInfo decodeSetInfo(const QJsonObject& record);

// Empty when there is no file or it cannot be read as an archive (the file is left alone).
std::optional<SetInfo> readSettingsArchive(const QString& path);

// Replaces the archive atomically. A file there that is no archive (a damaged one, or one
// from another program) is first kept beside it as "<name>.unreadable".
[[nodiscard]] bool writeSettingsArchive(const SetInfo& settings, const QString& path);

// Writes to setupFilePath(): what the settings screen's Save calls.
[[nodiscard]] bool saveSettingsArchive(const SetInfo& settings);

} // namespace tessarin
