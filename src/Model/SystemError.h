#pragma once
// The system's words for an errno value ("Permission denied"), in the process locale's
// language, as the stores' console lines and alerts give a failure's cause.
#include <QString>

#include <cstring>

namespace tessarin {

inline QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace tessarin
