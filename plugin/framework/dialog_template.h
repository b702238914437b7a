// Dialog templates as data: every control with its number, kind, place and size in dialog units.
#pragma once

#include <vector>

namespace falbrix {

enum class ControlKind {
    PushButton,
    CheckBox, // automatic: toggles itself when clicked
    StaticText,
    Picture,
    Edit,
    ComboBox, // drop-down with an edit field, or a drop-down list (ControlStyle::DropDownList)
    ListView, // report style
    TreeView,
    ScrollBar, // vertical
    ProgressBar,
};

namespace ControlStyle {
enum : unsigned {
    None = 0,
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    DefaultButton = 1u << 2,
    Bitmap = 1u << 3,       // push button showing a bitmap
    Sorted = 1u << 4,       // combo box keeps its entries in order
    DropDownList = 1u << 5, // combo box without an edit field
    AutoScroll = 1u << 6,   // edit field scrolls horizontally
    SingleSelection = 1u << 7,
    NoScroll = 1u << 8, // list view without scroll bars of its own
    Border = 1u << 9,
    SunkenEdge = 1u << 10,
};
} // namespace ControlStyle

namespace DialogStyle {
enum : unsigned {
    Child = 1u << 0, // a property page: lives inside its sheet
    Popup = 1u << 1,
    Caption = 1u << 2,
    SystemMenu = 1u << 3,
    ModalFrame = 1u << 4,
    Visible = 1u << 5,
};
} // namespace DialogStyle

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::StaticText;
    int x = 0, y = 0, width = 0, height = 0; // dialog units
    unsigned style = ControlStyle::None;
    const char* text = ""; // UTF-8
    int bitmap = 0;        // bitmap resource of a picture, 0 for none
};

struct DialogTemplate {
    int id = 0;
    int width = 0, height = 0; // dialog units of the client area
    unsigned style = 0;
    const char* caption = ""; // UTF-8
    const char* fontFace = "MS Sans Serif";
    int fontPointSize = 8;
    std::vector<ControlTemplate> controls; // in template order, which is also the z-order
};

// Templates 131, 135, 136, 137, 140, 141, 143, 144 and 162; nullptr for any other number.
const DialogTemplate* findDialogTemplate(int id);

} // namespace falbrix
