// A window built from a dialog template: its controls, found by number, and the handlers a
// dialog-based window overrides.
#pragma once

#include "plugin/framework/dialog_template.h"
#include "plugin/framework/dialog_units.h"
#include "plugin/framework/window.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace falbrix {

class DialogWindow : public Window {
public:
    // The template must be one of findDialogTemplate's; an unknown number throws
    // std::invalid_argument.
    explicit DialogWindow(int templateId);

    const DialogTemplate& dialogTemplate() const { return *m_template; }
    // The pixel size of the template's client area.
    QSize templateSize() const;
    DialogBaseUnits baseUnits() const { return m_units; }

    // nullptr while the window does not exist or for a number the template lacks.
    QWidget* item(int id) const;
    template <class Control> Control* control(int id) const {
        return qobject_cast<Control*>(item(id));
    }
    // The number of the control a widget is, or 0.
    int itemId(const QWidget* widget) const;
    // The control at a point of the client area, hidden and disabled ones included; where
    // controls overlap, the one earlier in the template. nullptr over no control.
    QWidget* childWindowAt(const QPoint& clientPoint) const;
    // As childWindowAt, its number; 0 over no control.
    int childIdAt(const QPoint& clientPoint) const;

    // The text a control shows: a button's or static text's caption, an edit field's text, a
    // combo box's edit field (a drop-down list: its selected entry, chosen by exact text).
    void setItemText(int id, const QString& text);
    QString itemText(int id) const;
    // Enter in any control clicks this button.
    void setDefaultButton(int id);
    int defaultButton() const { return m_defaultButton; }
    void focusItem(int id);
    // Moves the focus on to the next control in tab order.
    void focusNextItem();

    // Runs OnCommand, as a menu command sent to this window does.
    void sendCommand(int command) { OnCommand(command); }

protected:
    // The control with this number is made by the factory instead of the default widget for its
    // kind (a page uses it to bind its own tree class to a template's tree).
    void setControlFactory(int id, std::function<QWidget*(QWidget* parent)> factory);

    // Makes the widget and the controls, runs BindNotifications and then OnInitDialog.
    // Returns false when the window could not be made.
    bool createFromTemplate(QWidget* parent, Qt::WindowFlags flags);

    // The window's table: connects the control notifications to handlers. Runs each time the
    // window is made, before OnInitDialog.
    virtual void BindNotifications();
    virtual bool OnInitDialog();
    virtual void OnCommand(int command);
    // Buttons 1 and 2.
    virtual void OnOK();
    virtual void OnCancel();

    bool OnKeyPress(QKeyEvent* event) override;

private:
    const DialogTemplate* m_template;
    DialogBaseUnits m_units;
    std::vector<std::pair<int, QPointer<QWidget>>> m_controls; // in template order
    std::map<int, std::function<QWidget*(QWidget*)>> m_factories;
    int m_defaultButton = 0;
};

} // namespace falbrix
