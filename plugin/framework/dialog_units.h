// Dialog units: a template's coordinates scaled by its font, four units to the average
// character width and eight to the character height.
#pragma once

#include <QFont>
#include <QRect>

namespace falbrix {

struct DialogTemplate;

struct DialogBaseUnits {
    int x = 0; // average character width in pixels
    int y = 0; // character height in pixels
};

// The font a template names; faces this system lacks fall back to a sans-serif face.
QFont dialogFont(const DialogTemplate& dialog);
DialogBaseUnits baseUnitsOf(const QFont& font);

// Dialog units to pixels, rounded to the nearest pixel.
int unitsToPixelsX(int units, const DialogBaseUnits& base);
int unitsToPixelsY(int units, const DialogBaseUnits& base);
QRect unitsToPixels(const QRect& units, const DialogBaseUnits& base);

} // namespace falbrix
