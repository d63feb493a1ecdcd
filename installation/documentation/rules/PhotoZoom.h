#pragma once

#include <QSize>

// The zoom of the documentation photo viewer and the scale of its printout.
//
// The factor is a 32-bit float: each step multiplies it by 1.1 or 0.9 held in extended
// precision and rounds the product to 32 bits; a product that lands within 0.01 of 1 (compared
// in 32 bits) snaps back to exactly 1. These roundings are why "Powiększ" then "Zmniejsz" gives
// 1 again (0.99000001 lies 0.00999999 from 1) while "Zmniejsz" then "Powiększ" does not
// (0.98999995 lies 0.01000005 from 1). The shown size is the photo's size times the factor, each
// product formed in 32 bits and truncated toward zero.
class PhotoZoom
{
public:
    static constexpr long double zoomInStep = 1.1L;
    static constexpr long double zoomOutStep = 0.9L;
    // A shown picture never gets smaller than this on a side, nor larger than maxSide.
    static constexpr int minSide = 1;
    static constexpr int maxSide = 30000;

    float factor() const { return m_factor; }
    bool isOriginal() const { return m_factor == 1.0f; } // the photo shown unscaled
    void reset() { m_factor = 1.0f; }

    // One step for a photo of `original` size. A step that would take a side of the shown picture
    // below minSide or above maxSide is not taken (returns false); otherwise true.
    bool step(long double k, QSize original);

    // The shown picture's size in pixels for a photo of `original` size.
    QSize shownSize(QSize original) const;
    static QSize scaledSize(QSize original, float factor);

    // The largest whole scale at which `picture` fits the printable `page`: the smaller of
    // page height div picture height and page width div picture width; 0 without a page
    // (no printer) or without a picture.
    static int printScale(QSize page, QSize picture);

private:
    float m_factor = 1.0f;
};
