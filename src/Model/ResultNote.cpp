#include "ResultNote.h"

#include "AtomicFile.h"
#include "Console.h"
#include "DataFolder.h"
#include "PPGResultInfo.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace tessarin {
namespace {

// Each character the stored value cannot hold, with the letters that follow the backslash.
const std::array<std::pair<char16_t, QLatin1StringView>, 8> kEscapes{{
    {u'\\', QLatin1StringView("\\")},
    {u'\n', QLatin1StringView("n")},
    {u'\r', QLatin1StringView("r")},
    {u'\v', QLatin1StringView("v")},
    {u'\f', QLatin1StringView("f")},
    {u'\u0085', QLatin1StringView("u0085")},
    {u'\u2028', QLatin1StringView("u2028")},
    {u'\u2029', QLatin1StringView("u2029")},
}};

void report(const QString& description)
{
    consoleLine(description.toStdString());
}

QString notePath(const QString& noteFileName)
{
    return dataFolderPath() + QLatin1Char('/') + noteFileName;
}

// Notes saved before line breaks were escaped hold them raw inside the quotes, which the INI
// reader rightly refuses. Only that exact shape is read here, with the writer's two escapes
// (backslash and double quote) resolved, so that such a note is shown rather than lost.
std::optional<QString> legacyMultiLineNote(QStringView text)
{
    const QLatin1StringView head("[COMMENT]\nRESULT = \"");
    const QLatin1StringView tail("\"\n");
    if (text.size() < head.size() + tail.size() || !text.startsWith(head) || !text.endsWith(tail))
        return std::nullopt;
    const QStringView quoted = text.mid(head.size(), text.size() - head.size() - tail.size());
    QString note;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == QLatin1Char('"'))
            return std::nullopt;
        if (quoted[i] != QLatin1Char('\\')) {
            note += quoted[i];
            continue;
        }
        if (i + 1 == quoted.size() || (quoted[i + 1] != QLatin1Char('\\') && quoted[i + 1] != QLatin1Char('"')))
            return std::nullopt;
        note += quoted[++i];
    }
    return note;
}

} // namespace

QString escapeNoteText(const QString& note)
{
    QString stored;
    stored.reserve(note.size());
    for (const QChar c : note) {
        const auto* escape = std::find_if(kEscapes.begin(), kEscapes.end(),
                                          [c](const auto& entry) { return entry.first == c.unicode(); });
        if (escape == kEscapes.end())
            stored += c;
        else
            stored += QLatin1Char('\\') + escape->second;
    }
    return stored;
}

QString unescapeNoteText(const QString& stored)
{
    QString note;
    note.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] != QLatin1Char('\\')) {
            note += stored[i];
            continue;
        }
        const QStringView rest = QStringView(stored).mid(i + 1);
        const auto* escape = std::find_if(kEscapes.begin(), kEscapes.end(),
                                          [rest](const auto& entry) { return rest.startsWith(entry.second); });
        if (escape == kEscapes.end()) {
            note += stored[i];   // not one of ours: kept as it stands
            continue;
        }
        note += QChar(escape->first);
        i += escape->second.size();
    }
    return note;
}

QString noteFileNameOf(const QString& pulseFileName)
{
    if (!pulseFileName.contains(QLatin1StringView(".ptg")))
        return {};
    return QString(pulseFileName).replace(QLatin1StringView(".ptg"), QLatin1StringView(".ini"));
}

QString PPGResultInfo::noteFileName() const
{
    return noteFileNameOf(filename);
}

std::optional<QString> PPGResultInfo::loadComment() const
{
    const QString name = noteFileName();
    if (name.isEmpty()) {
        report(QStringLiteral("No note belongs to \"%1\": it is not a pulse file.").arg(filename));
        return std::nullopt;
    }
    const QString path = notePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("Could not read the note \"%1\": %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // One byte past the limit is enough to know; the rest is never read into memory.
    const QByteArray bytes = file.read(kNoteFileSizeLimit + 1);
    if (file.error() != QFileDevice::NoError) {
        report(QStringLiteral("Could not read the note \"%1\": %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (bytes.size() > kNoteFileSizeLimit) {
        report(QStringLiteral("The note \"%1\" is not read: it is larger than %2 bytes.").arg(path).arg(kNoteFileSizeLimit));
        return std::nullopt;
    }
    // Stateless: the default decoder keeps a cut final character back as state and reports
    // no error, so a file cut inside a character would load as a shorter note.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        report(QStringLiteral("The note \"%1\" is not UTF-8 text.").arg(path));
        return std::nullopt;
    }
    try {
        return unescapeNoteText(ini::INIDecoder(false).decode<commentData>(text.toUtf8()).COMMENT.RESULT);
    } catch (const std::exception& error) {
        if (auto note = legacyMultiLineNote(text))
            return note;
        report(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

bool PPGResultInfo::saveComment(const QString& text, QString* error) const
{
    const auto fail = [error](const QString& description) {
        report(description);
        if (error)
            *error = description;
        return false;
    };
    const QString name = noteFileName();
    if (name.isEmpty())
        return fail(QStringLiteral("No note can be saved for \"%1\": it is not a pulse file.").arg(filename));
    QByteArray bytes;
    try {
        bytes = ini::INIEncoder().encode(commentData{{escapeNoteText(text)}});
    } catch (const std::exception& encodingError) {
        return fail(QString::fromUtf8(encodingError.what()));
    }
    if (bytes.size() > kNoteFileSizeLimit)
        return fail(QStringLiteral("The note is not saved: its file would be larger than %1 bytes.").arg(kNoteFileSizeLimit));
    // The encoder's bytes are strict UTF-8 already; they go to the file as they are.
    QString why;
    if (!writeFileAtomically(notePath(name), bytes, &why))
        return fail(why);
    return true;
}

} // namespace tessarin
