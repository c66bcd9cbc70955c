/*
 * Builds the settings defaults in two ways: the public constructor reads the interface language
 * and falls back to Korean, while archiveDefaults keeps only the member initialisers and prints
 * nothing.
 */
#include "SetInfo.h"

#include "Console.h"
#include "Localize.h"

namespace tessarin {

SetInfo::SetInfo()
{
    const QString code = Localize::currentLanguage();
    consoleLine(code.toStdString());
    languageSet = fromRawValue<LanguageType>(code.toStdString()).value_or(LanguageType::KOREAN);
}

SetInfo SetInfo::archiveDefaults()
{
    return SetInfo(Silent{});
}

QString SetInfo::defaultNoticeComment()
{
    return QStringLiteral("※ 위 결과는 참고자료이며 정확한 처방 및 치료를 위해서는 의사와의 상담이 필요합니다. "
                          "따라서 본 측정결과로는 병의원 처방이 불가함을 안내드립니다.");
}

} // namespace tessarin
