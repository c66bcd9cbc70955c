#include "NumberLocale.h"

#include <locale.h>

namespace tessarin {

void keepNumbersWithADecimalPoint()
{
    std::setlocale(LC_NUMERIC, "C");
}

ScopedCNumbers::ScopedCNumbers()
{
    // The thread's locale as it is, with only its numeric part replaced. newlocale takes the
    // copy over when it succeeds and leaves it to the caller when it fails.
    const locale_t current = duplocale(uselocale(locale_t(nullptr)));
    if (current == locale_t(nullptr))
        return;
    m_own = newlocale(LC_NUMERIC_MASK, "C", current);
    if (m_own == locale_t(nullptr)) {
        freelocale(current);
        return;
    }
    m_previous = uselocale(m_own);
    if (m_previous == locale_t(nullptr)) {
        freelocale(m_own);
        m_own = locale_t(nullptr);
    }
}

ScopedCNumbers::~ScopedCNumbers()
{
    if (m_own == locale_t(nullptr))
        return;
    uselocale(m_previous);
    freelocale(m_own);
}

} // namespace tessarin
