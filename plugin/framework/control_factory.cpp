/*
 * Turns one control of a dialog template into a Qt widget. makeWidget picks the class by kind and
 * hands over what that class needs, and applyControlStyle then sets frame, enabled state and
 * visibility. DialogWindow calls createControlWidget for ordinary controls, and applyControlStyle
 * alone for those its own factories make. Position, size and default button are left to
 * DialogWindow.
 */
#include "plugin/framework/control_factory.h"

#include "plugin/framework/combo_box.h"
#include "plugin/framework/dialog_template.h"
#include "plugin/framework/report_list.h"
#include "plugin/framework/scroll_bar.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/framework/tree_control.h"
#include "plugin/resources/resources.h"

#include <QFrame>

namespace falbrix {
namespace {

bool has(const ControlTemplate& control, unsigned style) {
    return (control.style & style) != 0;
}

QWidget* makeWidget(const ControlTemplate& control, QWidget* parent) {
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case ControlKind::PushButton: {
        auto* button = new PushButton(text, parent);
        // In a QDialog an auto-default button becomes the default when it gets the focus; here
        // only DialogWindow::setDefaultButton chooses the default.
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::CheckBox:
        return new CheckBox(text, parent);
    case ControlKind::StaticText:
        return new StaticText(text, parent);
    case ControlKind::Picture: {
        auto* picture = new Picture(parent);
        const QImage bitmap = control.bitmap ? bitmapResource(control.bitmap) : QImage();
        // Bitmap number 0 and an image that comes back null both end here, leaving the picture
        // widget empty.
        if (!bitmap.isNull())
            picture->setBitmap(QPixmap::fromImage(bitmap));
        return picture;
    }
    case ControlKind::Edit: {
        auto* edit = new EditBox(parent);
        edit->setText(text);
        return edit;
    }
    case ControlKind::ComboBox:
        // The first argument means editable, the opposite of the style bit: a box without
        // DropDownList gets an edit field.
        return new ComboBox(!has(control, ControlStyle::DropDownList),
                            has(control, ControlStyle::Sorted), parent);
    case ControlKind::ListView: {
        auto* list = new ReportList(has(control, ControlStyle::SingleSelection), parent);
        if (has(control, ControlStyle::NoScroll)) {
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        return list;
    }
    case ControlKind::TreeView:
        return new TreeControl(parent);
    case ControlKind::ScrollBar:
        return new ScrollBar(Qt::Vertical, parent);
    case ControlKind::ProgressBar:
        return new ProgressBar(parent);
    }
    // Reached only by a kind outside the enum; the caller still gets a widget it can place.
    return new QWidget(parent);
}

} // namespace

QWidget* createControlWidget(const ControlTemplate& control, QWidget* parent) {
    QWidget* widget = makeWidget(control, parent);
    applyControlStyle(control, widget);
    return widget;
}

void applyControlStyle(const ControlTemplate& control, QWidget* widget) {
    if (auto* frame = qobject_cast<QFrame*>(widget);
        frame && has(control, ControlStyle::SunkenEdge))
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    widget->setEnabled(!has(control, ControlStyle::Disabled));
    // A child made after its parent is already on screen stays hidden until it is shown
    // explicitly.
    widget->setVisible(!has(control, ControlStyle::Hidden));
}

} // namespace falbrix
