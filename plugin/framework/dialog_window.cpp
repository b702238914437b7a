/*
 * Builds a window and its controls from a dialog template and gives access to them by number. The
 * constructor fixes the template and the base units; createFromTemplate can then run repeatedly,
 * each time making the window, filling m_controls in template order and calling BindNotifications
 * and OnInitDialog. The text, focus and default button methods find their control through item, so
 * they do nothing for a number that is not there. Clicks on buttons 1 and 2 and the Enter key end
 * up in the virtual handlers.
 */
#include "plugin/framework/dialog_window.h"

#include "plugin/framework/combo_box.h"
#include "plugin/framework/control_factory.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <stdexcept>

namespace falbrix {

// The base units are measured here from the template's font, so templateSize works before any
// window exists.
DialogWindow::DialogWindow(int templateId) : m_template(findDialogTemplate(templateId)) {
    if (!m_template)
        throw std::invalid_argument("no dialog template " + std::to_string(templateId));
    m_units = baseUnitsOf(dialogFont(*m_template));
}

QSize DialogWindow::templateSize() const {
    return QSize(unitsToPixelsX(m_template->width, m_units),
                 unitsToPixelsY(m_template->height, m_units));
}

// Takes effect when the window is next made, so it has to be called before createFromTemplate. A
// second factory for the same number replaces the first.
void DialogWindow::setControlFactory(int id, std::function<QWidget*(QWidget*)> factory) {
    m_factories[id] = std::move(factory);
}

bool DialogWindow::createFromTemplate(QWidget* parent, Qt::WindowFlags flags) {
    WindowWidget* window = makeWidget(parent, flags);
    // Names by number let a test (or the viewer's own tools) find a window and its controls
    // across the module boundary.
    window->setObjectName(QStringLiteral("dialog%1").arg(m_template->id));
    window->setFont(dialogFont(*m_template));
    window->setWindowTitle(QString::fromUtf8(m_template->caption));
    window->resize(templateSize());
    // Entries from an earlier window would otherwise be found first, as item returns the first
    // match.
    m_controls.clear();
    m_defaultButton = 0;
    for (const ControlTemplate& control : m_template->controls) {
        QWidget* widget = nullptr;
        const auto factory = m_factories.find(control.id);
        if (factory != m_factories.end()) {
            // A factory's widget gets the template's styles and place but not its text, which the
            // factory has to set itself.
            widget = factory->second(window);
            applyControlStyle(control, widget);
        } else {
            widget = createControlWidget(control, window);
        }
        const QRect place =
            unitsToPixels(QRect(control.x, control.y, control.width, control.height), m_units);
        // A picture keeps the size of its bitmap; a combo box's template height is that of its
        // dropped-down list, the closed box is as high as its font needs.
        if (control.kind == ControlKind::Picture && control.bitmap)
            widget->move(place.topLeft());
        else if (control.kind == ControlKind::ComboBox)
            widget->setGeometry(
                QRect(place.topLeft(), QSize(place.width(), widget->sizeHint().height())));
        else
            widget->setGeometry(place);
        widget->setObjectName(QString::number(control.id));
        m_controls.emplace_back(control.id, widget);
        // Has to follow the entry in m_controls, because setDefaultButton looks the button up by
        // number.
        if (control.style & ControlStyle::DefaultButton)
            setDefaultButton(control.id);
        if (control.id == 1 || control.id == 2) {
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                const bool ok = control.id == 1;
                // With the window as context object, the connection ends when the window is
                // deleted.
                QObject::connect(button, &QAbstractButton::clicked, window, [this, ok] {
                    if (ok)
                        OnOK();
                    else
                        OnCancel();
                });
            }
        }
    }
    BindNotifications();
    OnInitDialog();
    // Asked again at the end because a handler may have destroyed the window meanwhile;
    // OnInitDialog's own return value is not used.
    return hasWindow();
}

QWidget* DialogWindow::item(int id) const {
    if (!hasWindow())
        return nullptr;
    for (const auto& control : m_controls) {
        if (control.first == id)
            return control.second;
    }
    return nullptr;
}

// The null check matters: m_controls holds QPointers, which turn null when their widget is
// deleted, so a null argument could match such an entry.
int DialogWindow::itemId(const QWidget* widget) const {
    if (!hasWindow() || !widget)
        return 0;
    for (const auto& control : m_controls) {
        if (control.second == widget)
            return control.first;
    }
    return 0;
}

// Goes by geometry alone, in template order. In template 136 the hidden picture 1077 overlaps
// picture 1084, and 1084 is found where both lie because it is listed first.
QWidget* DialogWindow::childWindowAt(const QPoint& clientPoint) const {
    if (!hasWindow())
        return nullptr;
    for (const auto& control : m_controls) {
        if (control.second && control.second->geometry().contains(clientPoint))
            return control.second;
    }
    return nullptr;
}

int DialogWindow::childIdAt(const QPoint& clientPoint) const {
    return itemId(childWindowAt(clientPoint));
}

void DialogWindow::setItemText(int id, const QString& text) {
    QWidget* widget = item(id);
    if (!widget)
        return;
    // A combo box's text is that of its edit field, or its entry of that text.
    if (auto* box = qobject_cast<ComboBox*>(widget))
        box->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (widget->metaObject()->indexOfProperty("text") >= 0)
        widget->setProperty("text", text);
    else
        widget->setWindowTitle(text);
}

// Reads back what setItemText wrote: a combo box through currentText, then whatever has a text
// property, and for the rest the window title, which serves there as a plain store.
QString DialogWindow::itemText(int id) const {
    const QWidget* widget = item(id);
    if (!widget)
        return QString();
    if (widget->metaObject()->indexOfProperty("currentText") >= 0)
        return widget->property("currentText").toString();
    if (widget->metaObject()->indexOfProperty("text") >= 0)
        return widget->property("text").toString();
    return widget->windowTitle();
}

// The old button gives up its mark first, so that only one has it. Number 0 matches no control in
// the templates and so leaves no default button.
void DialogWindow::setDefaultButton(int id) {
    if (auto* old = control<QPushButton>(m_defaultButton))
        old->setDefault(false);
    m_defaultButton = id;
    if (auto* button = control<QPushButton>(id))
        button->setDefault(true);
}

void DialogWindow::focusItem(int id) {
    if (QWidget* widget = item(id))
        widget->setFocus(Qt::OtherFocusReason);
}

void DialogWindow::focusNextItem() {
    if (!hasWindow())
        return;
    QWidget* focused = widget()->focusWidget();
    QWidget* next = focused ? focused->nextInFocusChain() : widget()->nextInFocusChain();
    // The focus chain is a ring through the whole top-level window, so controls outside this
    // window are skipped. Starting from a focused control, the walk ends there at the latest and
    // the focus stays put.
    while (next && next != focused &&
           (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisible() ||
            !widget()->isAncestorOf(next)))
        next = next->nextInFocusChain();
    if (next)
        next->setFocus(Qt::TabFocusReason);
}

void DialogWindow::BindNotifications() {}
bool DialogWindow::OnInitDialog() {
    return true;
}
void DialogWindow::OnCommand(int) {}
void DialogWindow::OnOK() {}
void DialogWindow::OnCancel() {}

bool DialogWindow::OnKeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    auto* button = control<QAbstractButton>(m_defaultButton);
    if (!button || !button->isEnabled())
        return false;
    // The click runs the button's handlers, which may destroy this window, so nothing of it is
    // touched afterwards.
    button->click();
    return true;
}

} // namespace falbrix
