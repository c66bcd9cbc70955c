#include "StoredMeasurements.h"

#include "SystemError.h"

#include <QFile>
#include <QRegularExpression>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace tessarin {

namespace fs = std::filesystem;

std::optional<std::int64_t> measurementPersonNumber(const QString& fileName)
{
    static const QRegularExpression nameForm(
        QStringLiteral(R"(^a[0-9]+b([0-9]+)c[0-9]{8}d[0-9]{4}e[0-9]+f\.(?:ptg|int)$)"));
    const QRegularExpressionMatch match = nameForm.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QByteArray digits = match.captured(1).toLatin1();
    std::int64_t number = 0;
    const char* end = digits.constData() + digits.size();
    const auto [stop, error] = std::from_chars(digits.constData(), end, number);
    if (error != std::errc() || stop != end || number < 1)
        return std::nullopt;
    return number;
}

std::optional<StoredMeasurements> findStoredMeasurements(const QString& folder, QString* reason)
{
    StoredMeasurements found;
    std::error_code error;
    fs::directory_iterator entries(fs::path(QFile::encodeName(folder).toStdString()), error);
    if (error == std::errc::no_such_file_or_directory)
        return found;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        // The entry itself: a link to a measurement is not listed as one.
        if (entries->symlink_status(typeError).type() != fs::file_type::regular || typeError)
            continue;
        const QString name = QFile::decodeName(QByteArray::fromStdString(entries->path().filename().native()));
        if (const std::optional<std::int64_t> number = measurementPersonNumber(name)) {
            ++found.files;
            found.personNumbers.insert(*number);
        }
    }
    if (error) {
        if (reason)
            *reason = folder + QStringLiteral(": ") + systemErrorText(error.value());
        return std::nullopt;
    }
    return found;
}

} // namespace tessarin
