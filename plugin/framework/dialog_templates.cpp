/*
 * Holds the layouts of the dialogs as one table, built on first use and looked up by number.
 * DialogWindow takes a template from findDialogTemplate, keeps the pointer and makes the controls
 * in the order listed here, so that order decides both creation and which of two overlapping
 * controls a point lookup finds. Coordinates are dialog units and become pixels only when the
 * window is made. Buttons numbered 1 and 2 are wired to OnOK and OnCancel by DialogWindow.
 */
#include "plugin/framework/dialog_template.h"

#include <map>

namespace falbrix {
namespace {

using namespace ControlStyle;
using K = ControlKind;

// The style of the four pages 136, 140, 141 and 143. It lacks Visible, so createModeless makes
// such a page without showing it.
const unsigned kPageStyle = DialogStyle::Child | DialogStyle::Caption;
// Such controls still exist as widgets: item finds them and their text can be read and set, and
// childWindowAt counts them too.
const unsigned kHiddenDisabled = Hidden | Disabled;

// Each template's number is written twice and both must agree: the map key is what the lookup
// uses, the id field names the window. Control fields left off at the end take their defaults, so
// {1061, K::Edit, 7, 1, 128, 12} has style None, an empty text and no bitmap. The texts are string
// literals, so their pointers stay valid when a template is copied into the map.
std::map<int, DialogTemplate> makeTemplates() {
    std::map<int, DialogTemplate> templates;
    // The list has NoScroll and the separate bar 1060 beside it has the same top and height, 17
    // and 176, so the two line up; a change to one needs the same change to the other. Without
    // Visible in the style the window appears through runModal, which shows it regardless, but not
    // through createModeless.
    templates[131] = {131,
                      171,
                      215,
                      DialogStyle::Popup | DialogStyle::Caption | DialogStyle::SystemMenu |
                          DialogStyle::ModalFrame,
                      "Indexsuche",
                      "MS Sans Serif",
                      8,
                      {
                          {1061, K::Edit, 7, 1, 128, 12},
                          {1062, K::Edit, 138, 1, 30, 12, AutoScroll | Disabled},
                          {1056, K::ListView, 7, 17, 128, 176, SingleSelection | NoScroll | Border},
                          {1060, K::ScrollBar, 150, 17, 10, 176},
                          {1, K::PushButton, 16, 198, 50, 12, DefaultButton, "OK"},
                          {2, K::PushButton, 75, 198, 50, 12, None, "Abbrechen"},
                          {1063, K::Edit, 138, 198, 30, 12, Disabled},
                      }};
    // The hidden, disabled controls 1039 to 1047 are never shown; they sit where no visible
    // control is, so that they never stand in for one when a child is looked up at a point.
    templates[136] = {136,
                      300,
                      285,
                      kPageStyle,
                      "Einstellungen",
                      "MS Sans Serif",
                      8,
                      {
                          {1076, K::ComboBox, 9, 7, 108, 266, Sorted},
                          {1081, K::StaticText, 123, 7, 166, 12},
                          {1038, K::ComboBox, 9, 22, 221, 246, AutoScroll},
                          {1027, K::PushButton, 9, 45, 50, 14},
                          {1045, K::StaticText, 60, 47, 90, 12},
                          // Ours: takes the chosen collection out of the collection list.
                          {1085, K::PushButton, 160, 45, 60, 14, None, "Entfernen"},
                          {1039, K::Edit, 235, 22, 30, 10, kHiddenDisabled},
                          {1040, K::Edit, 267, 22, 30, 10, kHiddenDisabled},
                          {1041, K::Edit, 235, 33, 30, 10, kHiddenDisabled},
                          {1042, K::Edit, 267, 33, 30, 10, kHiddenDisabled},
                          {1043, K::Edit, 235, 44, 30, 10, kHiddenDisabled},
                          {1044, K::Edit, 267, 44, 30, 10, kHiddenDisabled},
                          {1046, K::Edit, 235, 55, 30, 8, kHiddenDisabled},
                          {1047, K::Edit, 267, 55, 30, 8, kHiddenDisabled},
                          {1084, K::Picture, 7, 65, 220, 203, None, "", 159},
                          {1077, K::Picture, 7, 76, 293, 209, Hidden},
                      }};
    // The new collection window: the folder, the name, the register from the outlines and the
    // language at start.
    templates[135] = {
        135,
        300,
        127,
        DialogStyle::Popup | DialogStyle::Caption | DialogStyle::SystemMenu |
            DialogStyle::ModalFrame,
        "Neue Sammlung",
        "MS Sans Serif",
        8,
        {
            {1090, K::StaticText, 7, 7, 286, 9, None, "Ordner mit den PDF-Dateien:"},
            {1091, K::Edit, 7, 18, 230, 12, AutoScroll},
            {1092, K::PushButton, 241, 17, 52, 14, None, "Durchsuchen\u2026"},
            {1093, K::StaticText, 7, 37, 286, 9, None, "Name der Sammlung:"},
            {1094, K::Edit, 7, 48, 230, 12, AutoScroll},
            {1095, K::CheckBox, 7, 66, 286, 12, None, "Stichworte aus den Lesezeichen"},
            {1096, K::StaticText, 7, 86, 90, 9, None, "Sprache beim Start:"},
            {1097, K::ComboBox, 100, 84, 97, 80, DropDownList},
            {1, K::PushButton, 187, 106, 50, 14, DefaultButton, "Indexieren"},
            {2, K::PushButton, 243, 106, 50, 14, None, "Abbrechen"},
        }};
    // With no SystemMenu bit, windowFlags asks for no close button, and there is no button 2 to
    // cancel with either. The bar has the same number and place as the one in 144, so code that
    // reaches it by number works with both windows.
    templates[137] = {137,
                      187,
                      27,
                      DialogStyle::Popup | DialogStyle::Caption | DialogStyle::ModalFrame |
                          DialogStyle::Visible,
                      "",
                      "MS Sans Serif",
                      8,
                      {
                          {1068, K::ProgressBar, 11, 8, 162, 12},
                      }};
    // The progress window of an indexing run: the bar, a line of text below it and Cancel.
    templates[144] = {144,
                      187,
                      58,
                      DialogStyle::Popup | DialogStyle::Caption | DialogStyle::SystemMenu |
                          DialogStyle::ModalFrame | DialogStyle::Visible,
                      "",
                      "MS Sans Serif",
                      8,
                      {
                          {1068, K::ProgressBar, 11, 8, 162, 12},
                          {1069, K::StaticText, 11, 24, 162, 10},
                          {2, K::PushButton, 68, 38, 50, 14, None, "Abbrechen"},
                      }};
    // Buttons such as 1031 and 1036 start with an empty text, which has to be set after the window
    // is made. As placed here, the status text 1034 covers 44 to 62 and the list starts at 60; in
    // that strip a point lookup finds 1034, because it is listed first.
    templates[140] = {140,
                      300,
                      285,
                      kPageStyle,
                      "Volltextsuche",
                      "MS Sans Serif",
                      8,
                      {
                          {1036, K::PushButton, 5, 6, 70, 12},
                          {1033, K::ComboBox, 80, 6, 190, 80, AutoScroll},
                          {1075, K::PushButton, 274, 6, 16, 12, None, "?"},
                          {1072, K::ComboBox, 5, 24, 53, 80, DropDownList | kHiddenDisabled},
                          {1054, K::PushButton, 121, 24, 53, 12, None, "Index"},
                          {1026, K::CheckBox, 179, 24, 53, 12},
                          {1031, K::PushButton, 237, 24, 53, 12, DefaultButton},
                          // The search status, room for two lines: the counts and what was
                          // not searched as written. The page's layout puts it under the list.
                          {1034, K::StaticText, 5, 44, 286, 18},
                          {1032, K::ListView, 5, 60, 286, 227, Border},
                      }};
    // The label 1073 covers 7 to 15 and the tree starts at 20, so they do not overlap and their
    // order in the list makes no difference to a point lookup.
    templates[141] = {141,
                      300,
                      285,
                      kPageStyle,
                      "Inhalt",
                      "MS Sans Serif",
                      8,
                      {
                          {1015, K::TreeView, 7, 20, 288, 250, Border | SunkenEdge},
                          {1073, K::StaticText, 7, 7, 288, 8},
                      }};
    // The same layout as 141 under other numbers. 1036 is a tree here but a push button in 140:
    // numbers need to be unique only within one template, since controls are looked up per window.
    templates[143] = {143,
                      300,
                      285,
                      kPageStyle,
                      "Stichworte",
                      "MS Sans Serif",
                      8,
                      {
                          {1036, K::TreeView, 7, 20, 288, 250, Border | SunkenEdge},
                          {1074, K::StaticText, 7, 7, 288, 8},
                      }};
    // The width adds up from the two buttons: a margin of 7, a button of 18, a gap of 9, a button
    // of 18 and a margin of 7 make 59. In height, 7, 15 and 7 make 29.
    templates[162] = {162,
                      59,
                      29,
                      DialogStyle::Popup | DialogStyle::Caption | DialogStyle::Visible,
                      "",
                      "MS Sans Serif",
                      8,
                      {
                          {1083, K::PushButton, 7, 7, 18, 15, Bitmap, "<<"},
                          {1016, K::PushButton, 34, 7, 18, 15, Bitmap, ">>"},
                      }};
    return templates;
}

} // namespace

const DialogTemplate* findDialogTemplate(int id) {
    // Built once, on the first call, and never changed afterwards, so the returned pointers stay
    // valid while the program runs. DialogWindow relies on this, as it stores the pointer rather
    // than a copy.
    static const std::map<int, DialogTemplate> templates = makeTemplates();
    const auto found = templates.find(id);
    return found == templates.end() ? nullptr : &found->second;
}

} // namespace falbrix
