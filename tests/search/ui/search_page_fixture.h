// The search page on its own in a property sheet, over a collection of three documents whose
// PDF files the fake viewer knows, with the stepping bar's visibility and the message boxes
// written down instead of shown.
#pragma once

#include "plugin/framework/combo_box.h"
#include "plugin/framework/message_box.h"
#include "plugin/framework/property_page.h"
#include "plugin/framework/property_sheet.h"
#include "plugin/framework/report_list.h"
#include "plugin/search/ui/search_page.h"
#include "tests/search/ui/search_window_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace falbrix::testing {

// Garten (document 2): "haus" on pages 1, 3 and 5, "dach" on 3; sections from pages 1 and 3.
// Hausbau (document 3): "haus" on page 2, "dach" on 1 and 2. Boote (document 4): "hausboot".
inline DataSetBuilder searchCollection() {
    DataSetBuilder builder;
    const int garten = builder.addDocument("garten.pdf", "Handbuch Garten", 5);
    builder.addContentsEntry(garten, "Einleitung", 1, 1);
    builder.addContentsEntry(garten, "Beete und Wege", 1, 3);
    for (uint32_t page : {0u, 2u, 4u})
        builder.addWord(garten, page, "Haus");
    builder.addWord(garten, 2, "Dach");
    const int hausbau = builder.addDocument("hausbau.pdf", "Hausbau", 3);
    builder.addContentsEntry(hausbau, "Fundament", 1, 1);
    builder.addWord(hausbau, 1, "Haus");
    builder.addWord(hausbau, 0, "Dach");
    builder.addWord(hausbau, 1, "Dach");
    const int boote = builder.addDocument("boote.pdf", "Boote", 1);
    builder.addWord(boote, 0, "Hausboot");
    builder.addFlatChain("Sammlung");
    return builder;
}

class SearchPageTest : public SearchWindowTest {
protected:
    explicit SearchPageTest(const char* language = "de") {
        setMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            m_messages.push_back(request);
            m_cursorAtMessage = QApplication::overrideCursor() != nullptr;
            return int{IdOk};
        });
        loadPlugin();
        addPdf("garten.pdf", FakeFile{5, {}, true});
        addPdf("hausbau.pdf", FakeFile{3, {}, true});
        addPdf("boote.pdf", FakeFile{1, {}, true});
        openCollection(searchCollection());
        loadLanguage(language);
        m_page = std::make_unique<CSearchCtrlPage>(pageContext(), plugin().query, plugin().marking);
        m_page->setStepBarVisibility([this](bool visible) { m_stepBar.push_back(visible); });
        m_sheet.addPage(m_page.get());
        m_sheet.addPage(&m_otherPage);
        m_sheet.create();
        m_sheet.widget()->resize(475, 540);
        m_sheet.widget()->show();
        m_sheet.widget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_sheet.widget()));
    }
    ~SearchPageTest() override { setMessageBoxAnswerer({}); }

    ComboBox* queryBox() const { return m_page->control<ComboBox>(CSearchCtrlPage::kQueryBox); }
    ReportList* list() const { return m_page->resultList(); }
    QAbstractButton* button(int id) const { return m_page->control<QAbstractButton>(id); }
    void click(int id) { QTest::mouseClick(button(id), Qt::LeftButton); }

    // Types the query into the query box and presses Enter there.
    void search(const QString& query) {
        QTest::mouseClick(queryBox()->lineEdit(), Qt::LeftButton);
        queryBox()->lineEdit()->selectAll();
        if (query.isEmpty())
            QTest::keyClick(queryBox()->lineEdit(), Qt::Key_Delete);
        else
            typeText(queryBox()->lineEdit(), query);
        QTest::keyClick(queryBox()->lineEdit(), Qt::Key_Return);
    }

    // The rows as "D Title", "H 2:3 Section" (document index and 1-based page), "W 0003 haus".
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        for (int r = 0; r < list()->itemCount(); ++r) {
            const std::string text = list()->itemText(r, 0).toStdString();
            const auto code = static_cast<PositionCode>(list()->itemData(r));
            switch (list()->itemImage(r)) {
            case 0:
                shown.push_back("D " + text);
                break;
            case 2:
                shown.push_back("H " + std::to_string(splitCode(code).document) + ":" +
                                std::to_string(splitCode(code).page + 1) + " " + text);
                break;
            default:
                shown.push_back("W " + text);
            }
        }
        return shown;
    }
    QPoint centreOf(int row) const {
        return list()->visualRect(list()->reportModel().index(row, 0)).center();
    }
    void clickRow(int row) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(row));
    }

    // What the viewer shows: "file.pdf page" (1-based), or "" with no document open.
    std::string shown() const {
        if (m_viewer.documents.empty())
            return "";
        const FakeViewer::Document& front = m_viewer.documents.back();
        const std::string name = front.path.substr(front.path.rfind('/') + 1);
        return name + " " + std::to_string(front.currentPage + 1);
    }
    int pagesShown() const { return m_viewer.callCount("GoToPage"); }
    std::string status() const { return m_page->itemText(CSearchCtrlPage::kStatus).toStdString(); }

    // In this order, so that the sheet goes first and its pages find all they report to.
    std::vector<bool> m_stepBar; // each show (true) and hide (false) asked for
    std::vector<MessageBoxRequest> m_messages;
    bool m_cursorAtMessage = false;
    std::unique_ptr<CSearchCtrlPage> m_page;
    PropertyPage m_otherPage{141, QStringLiteral("Inhalt")};
    PropertySheet m_sheet{QStringLiteral("Suchmaske")};
};

} // namespace falbrix::testing
