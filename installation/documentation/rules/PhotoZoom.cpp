/*
 * Steps the zoom factor in 32-bit float with snapping to 1, sizes the shown picture by truncating
 * the scaled sides, and picks a whole print scale by integer division.
 */
#include "installation/documentation/rules/PhotoZoom.h"

#include <cmath>

bool PhotoZoom::step(long double k, QSize original)
{
    float next = static_cast<float>(static_cast<long double>(m_factor) * k);
    const float distance = std::fabs(next - 1.0f); // formed in 32 bits on purpose
    if (static_cast<long double>(distance) < 0.01L)
        next = 1.0f;
    if (next != 1.0f && !original.isEmpty()) {
        // Example: a 10x5 photo at factor 0.2 zoomed out by 0.9 gives 0.18, so the sides are 1.8→1
        // and 0.9→0; 0 is below minSide, so the step is refused and the factor stays. An empty
        // photo skips this check.
        const QSize size = scaledSize(original, next);
        if (size.width() < minSide || size.height() < minSide || size.width() > maxSide ||
            size.height() > maxSide)
            return false;
    }
    m_factor = next;
    return true;
}

QSize PhotoZoom::shownSize(QSize original) const
{
    return isOriginal() ? original : scaledSize(original, m_factor);
}

QSize PhotoZoom::scaledSize(QSize original, float factor)
{
    // Each product in 32-bit floating point, then truncated toward zero.
    const float width = static_cast<float>(original.width()) * factor;
    const float height = static_cast<float>(original.height()) * factor;
    const auto whole = [](float value) {
        if (!(value >= 0.0f))
            return 0;
        if (value >= 2147483647.0f)
            return 2147483647;
        return static_cast<int>(value);
    };
    return QSize(whole(width), whole(height));
}

int PhotoZoom::printScale(QSize page, QSize picture)
{
    if (page.width() <= 0 || page.height() <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return 0;
    // Page 1000x800 and picture 300x300: the smaller of 800/300=2 and 1000/300=3, so the scale is
    // 2.
    return qMin(page.height() / picture.height(), page.width() / picture.width());
}
