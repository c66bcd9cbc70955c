#pragma once
// The words of the report backgrounds as their templates (resources/images/print) and the
// string tables give them, read apart from the build that fills the templates in: what a
// printed report must show and read back.
#include "SetInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tessarin::testing {

struct TemplateText {
    QString words;               // white space collapsed, as SVG shows it
    std::optional<double> room;  // data-fit-width: the width it may take, in reference units
};

// Every <text> of the template `page` ("print_apg", "print_hrv") in the language `code`
// ("zh-Hans", ...): its @KEY@ placeholders filled from that language's string table as the
// build fills them (@TYPE_n@ is "IDS_TYPE_DEF" with the number n).
inline std::vector<TemplateText> templateTexts(const QString& page, const QString& code)
{
    QFile tableFile(QStringLiteral(":/i18n/%1.lproj/Localizable.json").arg(code));
    EXPECT_TRUE(tableFile.open(QIODevice::ReadOnly)) << code.toStdString();
    const QJsonObject table = QJsonDocument::fromJson(tableFile.readAll()).object();
    QFile templateFile(QStringLiteral(TESSARIN_PRINT_TEMPLATES "/%1.svg.in").arg(page));
    EXPECT_TRUE(templateFile.open(QIODevice::ReadOnly)) << templateFile.fileName().toStdString();
    static const QRegularExpression placeholder(QStringLiteral("@([A-Za-z0-9_]+)@"));
    static const QRegularExpression typeNumber(QStringLiteral("^TYPE_([0-9])$"));
    std::vector<TemplateText> texts;
    QXmlStreamReader reader(&templateFile);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("text"))
            continue;
        std::optional<double> room;
        if (reader.attributes().hasAttribute(QStringLiteral("data-fit-width")))
            room = reader.attributes().value(QStringLiteral("data-fit-width")).toDouble();
        QString words = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        for (auto m = placeholder.match(words); m.hasMatch(); m = placeholder.match(words)) {
            const QString key = m.captured(1);
            const QRegularExpressionMatch type = typeNumber.match(key);
            const QString value =
                type.hasMatch() ? table.value(QStringLiteral("IDS_TYPE_DEF")).toString().replace(QStringLiteral("%d"), type.captured(1))
                                : table.value(key).toString();
            EXPECT_FALSE(value.isEmpty()) << key.toStdString() << " in " << code.toStdString();
            words.replace(m.capturedStart(), m.capturedLength(), value);
        }
        texts.push_back({words.simplified(), room});
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return texts;
}

// The string tables' folder name of `language` ("zh-Hans", ...).
inline QString tableCode(LanguageType language)
{
    return QString::fromLatin1(rawValue(language).data(), qsizetype(rawValue(language).size()));
}

} // namespace tessarin::testing
