// The list's first screen as a user waits for it: the event loop lays the rows out and draws
// what the list asked to be drawn again, with the texts of the rows in view.
#pragma once

#include "plugin/framework/report_list.h"

#include <QApplication>
#include <QObject>

namespace falbrix::bench {

class FirstScreen {
public:
    explicit FirstScreen(ReportList& list) {
        m_shown =
            QObject::connect(&list, &ReportList::rowsShown, [this](int, int) { m_drawn = true; });
    }
    ~FirstScreen() { QObject::disconnect(m_shown); }
    FirstScreen(const FirstScreen&) = delete;
    FirstScreen& operator=(const FirstScreen&) = delete;

    // Runs the event loop until the list drew rows; false when it drew none.
    bool draw() {
        m_drawn = false;
        for (int round = 0; round < kRounds && !m_drawn; ++round)
            QApplication::processEvents();
        return m_drawn;
    }

private:
    // A layout posted by the rows, then the paint it asks for.
    static constexpr int kRounds = 4;
    QMetaObject::Connection m_shown;
    bool m_drawn = false;
};

} // namespace falbrix::bench
