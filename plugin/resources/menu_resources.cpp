/*
 * Keeps the one menu in a function-local static, so callers get a pointer they must not delete.
 */
#include "plugin/resources/menu_resources.h"

namespace falbrix {

const MenuResource* menuResource(int number) {
    static const MenuResource menu126{{PopupResource{
        QStringLiteral(" "), {MenuItemResource{40004, QStringLiteral("aufblättern")}}}}};
    return number == 126 ? &menu126 : nullptr;
}

} // namespace falbrix
