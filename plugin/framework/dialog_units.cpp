/*
 * Converts dialog units to pixels for a given font. The font is measured once into base units, and
 * the conversions then multiply by those and divide by 4 across or 8 down.
 */
#include "plugin/framework/dialog_units.h"

#include "plugin/framework/dialog_template.h"

#include <QFontMetrics>

namespace falbrix {
namespace {

// Rounds halves away from zero on both sides: with a base of 6, 7 units give 42 / 4 = 10.5 and so
// 11, and -7 units give -11. The 64-bit product cannot overflow.
int mulDivRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

} // namespace

QFont dialogFont(const DialogTemplate& dialog) {
    QFont font(QString::fromUtf8(dialog.fontFace), dialog.fontPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The 52 letters divided by 26 give twice the average width, which is then halved and rounded up:
// 338 pixels give 13 and so 7.
DialogBaseUnits baseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{(alphabetWidth / 26 + 1) / 2, metrics.height()};
}

int unitsToPixelsX(int units, const DialogBaseUnits& base) {
    return mulDivRounded(units, base.x, 4);
}

int unitsToPixelsY(int units, const DialogBaseUnits& base) {
    return mulDivRounded(units, base.y, 8);
}

QRect unitsToPixels(const QRect& units, const DialogBaseUnits& base) {
    // Place and size are scaled separately, as the dialog manager does.
    return QRect(unitsToPixelsX(units.x(), base), unitsToPixelsY(units.y(), base),
                 unitsToPixelsX(units.width(), base), unitsToPixelsY(units.height(), base));
}

} // namespace falbrix
