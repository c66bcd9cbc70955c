#pragma once
// The words of the report backgrounds as their templates (resources/images/print) and the
// string tables give them, read apart from the build that fills the templates in: what a
// printed report must show and read back.
#include "SetInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tessarin::testing {

struct TemplateText {
    QString words;               // white space collapsed, as SVG shows it
    std::optional<double> room;  // data-fit-width: the width it may take, in reference units
    QPointF anchor;              // x and y: where its text-anchor stands on its baseline
    Qt::Alignment alignment = Qt::AlignLeft;   // text-anchor start, middle or end
    double size = 0;             // font-size, its groups' where it names none
    int lines = 1;               // data-fit-lines: the lines the build may set it in
};

// Every <text> of the template `page` ("print_apg", "print_hrv") in the language `code`
// ("zh-Hans", ...), with where it stands: its @KEY@ placeholders filled from that language's
// string table as the build fills them (@TYPE_n@ is "IDS_TYPE_DEF" with the number n).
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
    // The attributes of the open elements, innermost last: a text's font size and anchor may
    // come from its groups.
    std::vector<QXmlStreamAttributes> open;
    const auto inherited = [&open](const QString& name) {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->hasAttribute(name))
                return it->value(name).toString();
        return QString();
    };
    QXmlStreamReader reader(&templateFile);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            open.pop_back();
        if (token != QXmlStreamReader::StartElement)
            continue;
        open.push_back(reader.attributes());
        if (reader.name() != QLatin1String("text"))
            continue;
        TemplateText text;
        const QXmlStreamAttributes& own = open.back();
        if (own.hasAttribute(QStringLiteral("data-fit-width")))
            text.room = own.value(QStringLiteral("data-fit-width")).toDouble();
        text.anchor = QPointF(own.value(QStringLiteral("x")).toDouble(), own.value(QStringLiteral("y")).toDouble());
        const QString anchor = inherited(QStringLiteral("text-anchor"));
        text.alignment = anchor == QLatin1String("middle") ? Qt::AlignHCenter
                         : anchor == QLatin1String("end")  ? Qt::AlignRight
                                                           : Qt::AlignLeft;
        text.size = inherited(QStringLiteral("font-size")).toDouble();
        EXPECT_GT(text.size, 0) << "a <text> without a font size";
        text.lines = own.hasAttribute(QStringLiteral("data-fit-lines")) ? own.value(QStringLiteral("data-fit-lines")).toInt() : 1;
        open.pop_back();   // reading its words consumes its end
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
        text.words = words.simplified();
        texts.push_back(std::move(text));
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
