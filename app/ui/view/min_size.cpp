/*
 * Raises each axis to its minimum separately: 300 by 700 becomes 380 by 700 and scrolls only
 * horizontally.
 */
#include "min_size.h"

#include <algorithm>

MinSizeLayout MinSizeLayout::fit(double availableWidth, double availableHeight)
{
    MinSizeLayout out;
    out.width = std::max(availableWidth, minWidth);
    out.height = std::max(availableHeight, minHeight);
    out.scrollsHorizontally = availableWidth < minWidth;
    out.scrollsVertically = availableHeight < minHeight;
    return out;
}
