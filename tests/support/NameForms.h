#pragma once
// Names as other systems hand them over: each in its composed form and its decomposed one
// (separate accent marks; conjoining jamo for Hangul), which every screen draws alike, with a
// start an operator would type to find it. No start is the start of another case's name.
#include <QString>

#include <array>

namespace tessarin::testing {

struct NameForms {
    const char* what;
    QString composed;
    qsizetype startLength;   // the typed start, in composed characters

    QString decomposed() const { return composed.normalized(QString::NormalizationForm_D); }
    QString start() const { return composed.first(startLength); }
    QString decomposedStart() const { return start().normalized(QString::NormalizationForm_D); }
};

inline const std::array<NameForms, 3> kNameForms{{
    {"Spanish", QStringLiteral("María del Carmen Fernández de Córdoba y Figueroa de la Cerda"), 9},
    {"Vietnamese, two marks on one letter", QStringLiteral("Nguyễn Thị Ánh Tuyết"), 10},
    {"Hangul syllables and conjoining jamo", QStringLiteral("한지민"), 2},
}};

// Names that look like markup, as an operator may type them, and as every screen draws them:
// the characters typed, composed, with no markup read. The last names a device that a tool tip
// reading markup would load until memory ran out, so a test that stops at its first failure
// never comes to it on a build that reads markup.
struct MarkupName {
    QString typed;
    QString drawn;
};

inline const std::array<MarkupName, 6> kMarkupNames{{
    {QStringLiteral("<b>Kim</b> Lee"), QStringLiteral("<b>Kim</b> Lee")},
    {QStringLiteral("<img src=x> Park"), QStringLiteral("<img src=x> Park")},
    {QStringLiteral("A&lt;B&gt; Cho"), QStringLiteral("A&lt;B&gt; Cho")},
    {QStringLiteral("Kim  &amp;  Lee"), QStringLiteral("Kim  &amp;  Lee")},
    {QStringLiteral("<i>Tuyết</i> Trần").normalized(QString::NormalizationForm_D), QStringLiteral("<i>Tuyết</i> Trần")},
    {QStringLiteral("<img src=/dev/zero> Kim"), QStringLiteral("<img src=/dev/zero> Kim")},
}};

} // namespace tessarin::testing
