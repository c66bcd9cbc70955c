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

} // namespace tessarin::testing
