// A drop-down combo box, with or without an edit field, that reports when its list closes and
// when the user edits its text. The edit field keeps what the user types: the list never
// completes it.
#pragma once

#include <QComboBox>

namespace falbrix {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    ComboBox(bool editable, bool sorted, QWidget* parent = nullptr);

    // Adds an entry, in order when the box is sorted, else at the end; returns its index. The
    // selection and the edit field stay as they are.
    int addString(const QString& text);
    // The first entry equal to the text (exact, case-sensitive), or -1.
    int findStringExact(const QString& text) const;
    int selectedIndex() const { return currentIndex(); }
    // -1 selects nothing and empties the edit field.
    void selectIndex(int index);
    QString text() const { return currentText(); }
    void setText(const QString& text);
    void removeAll() { clear(); }
    // Marks the characters from start to end of the edit field; the caret goes to end.
    void setEditSelection(int start, int end);

signals:
    // The drop-down list closed; the user's pick from it, if any, is already selected.
    void dropDownClosed();
    // The user changed the text of the edit field (not sent for changes made by the program).
    void editChanged();

public:
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_sorted;
};

} // namespace falbrix
