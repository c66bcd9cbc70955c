#include "ComposedTextValidator.h"

#include "TextComposition.h"

#include <algorithm>

namespace tessarin::view {

QValidator::State ComposedTextValidator::validate(QString& input, int& position) const
{
    QString composed = composedForDrawing(input);
    if (composed != input) {
        // After the composed form of what stood before it; a mark just after the cursor may
        // have joined the letter before it, which keeps the cursor after that letter.
        position = int(std::min(composedForDrawing(input.first(std::clamp(position, 0, int(input.size())))).size(),
                                composed.size()));
        input = std::move(composed);
    }
    return Acceptable;
}

} // namespace tessarin::view
