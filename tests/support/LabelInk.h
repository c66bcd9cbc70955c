#pragma once
// The dark text a label draws on a light background, counted by columns: a name drawn at
// all, and none of it in the label's last columns, where a glyph cut by the edge would leave
// its ink.
#include <QImage>

#include <algorithm>

namespace tessarin::testing {

inline bool isInk(QRgb pixel)
{
    return qAlpha(pixel) > 128 && qGray(pixel) < 110;
}

// Dark pixels in the columns `first` .. `last` of `image`.
inline int inkInColumns(const QImage& image, int first, int last)
{
    int count = 0;
    for (int x = std::max(first, 0); x <= std::min(last, image.width() - 1); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (isInk(image.pixel(x, y)))
                ++count;
    return count;
}

// The columns at a label's right edge that stay free of ink when nothing is cut there.
inline constexpr int kEdgeColumns = 3;

inline int inkAtRightEdge(const QImage& image)
{
    return inkInColumns(image, image.width() - kEdgeColumns, image.width() - 1);
}

} // namespace tessarin::testing
