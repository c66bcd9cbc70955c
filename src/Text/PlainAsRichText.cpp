#include "PlainAsRichText.h"

namespace tessarin {

QString plainAsRichText(const QString& plain)
{
    return QStringLiteral("<p style=\"white-space:pre\">") + plain.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace tessarin
