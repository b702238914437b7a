// The contents and register pages of a collection written by the data set writer, hosted in a
// property sheet on the live plug-in, whose fake viewer opens the collection's PDF files; and
// the user's mouse on their trees.
#pragma once

#include "plugin/dataset/writer/collection_builder.h"
#include "plugin/framework/message_box.h"
#include "plugin/framework/property_sheet.h"
#include "plugin/navigation/ui/contents_page.h"
#include "plugin/navigation/ui/register_page.h"
#include "tests/plugin/plugin_fixture.h"

#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace falbrix::testing {

class NavigationPagesTest : public PluginTest {
protected:
    void SetUp() override {
        loadPlugin();
        const std::map<int, const char*> texts = {{26, "Inhalt"},
                                                  {27, "Inhalt"},
                                                  {28, "Kein Inhaltsverzeichnis."},
                                                  {29, "Stichworte"},
                                                  {33, "Zweig auf- oder zuklappen"},
                                                  {47, "Inhalt wird aufgebaut"},
                                                  {63, "Inhaltsverzeichnis"},
                                                  {64, "Stichwortverzeichnis"}};
        for (const auto& [number, text] : texts) {
            plugin().language.setText(number, text);
        }
        // No message box may wait for a user here.
        setMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            m_messageBoxes.push_back(request);
            return 1;
        });
    }
    void TearDown() override {
        m_sheet.reset();
        setMessageBoxAnswerer({});
    }

    // Writes the collection and a PDF file of pageCount pages for each of its file names, and
    // opens its data set as the settings page does.
    void openCollection(const DataSetBuilder& builder, const std::vector<std::string>& files,
                        int32_t pageCount = 40) {
        openCollection(CollectionBuilder(builder), files, pageCount);
    }
    // One data set, or the shards of a collection larger than one.
    void openCollection(const CollectionBuilder& builder, const std::vector<std::string>& files,
                        int32_t pageCount = 40) {
        builder.write(folder() + "/data");
        for (const std::string& file : files) {
            addPdf(file, {pageCount, {}, true});
        }
        OpenCollection& collection = plugin().collection;
        collection.location = {folder(), folder() + "/data"};
        collection.data.setDataFolder(collection.location.dataFolder);
        ASSERT_EQ(collection.data.open(), 1);
    }
    // The navigator's pages in a sheet, the contents page in front.
    void showPages() {
        m_contents = std::make_unique<CNavCtrl>(pageContext(), m_contentsSelection);
        m_keywords = std::make_unique<CRegCtrl>(pageContext(), m_contentsSelection);
        m_sheet = std::make_unique<PropertySheet>(QStringLiteral("Falbrix"));
        m_sheet->addPage(m_contents.get());
        m_sheet->addPage(m_keywords.get());
        ASSERT_TRUE(m_sheet->create());
        m_sheet->widget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_sheet->widget()));
    }
    void clickTab(int index) {
        QTabBar* tabs = m_sheet->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    // Every item of a tree depth first: two blanks per level, the text, '#' and the icon, '+'
    // for an expand button without children, '*' when expanded.
    static std::vector<std::string> lines(const OutlineTree& tree) {
        std::vector<std::string> out;
        addLines(tree, tree.rootItem(), 0, out);
        return out;
    }
    static TreeItem find(const OutlineTree& tree, const QString& text) {
        return findFrom(tree, tree.rootItem(), text);
    }
    // Clicks the row of the item, or with the right button; the item is made visible first.
    static void clickItem(OutlineTree& tree, TreeItem item,
                          Qt::MouseButton button = Qt::LeftButton) {
        tree.ensureVisible(item);
        QTest::mouseClick(tree.viewport(), button, {}, rowPoint(tree, item));
    }
    // Clicks the expand button before the item.
    static void clickExpandButton(OutlineTree& tree, TreeItem item) {
        ASSERT_TRUE(item);
        const QRect row = tree.visualRect(tree.treeModel().indexOf(item));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    }
    static QPoint rowPoint(const OutlineTree& tree, TreeItem item) {
        const QRect row = tree.visualRect(tree.treeModel().indexOf(item));
        return QPoint(row.left() + 4, row.center().y());
    }
    // A point of the tree below its last row.
    static QPoint emptySpace(const OutlineTree& tree) {
        return QPoint(10, tree.viewport()->height() - 5);
    }

    std::vector<MessageBoxRequest> m_messageBoxes;
    // What the contents page chose last, for the register page, as the navigator keeps it.
    ContentsSelection m_contentsSelection;
    std::unique_ptr<CNavCtrl> m_contents;
    std::unique_ptr<CRegCtrl> m_keywords;
    std::unique_ptr<PropertySheet> m_sheet;

private:
    static void addLines(const OutlineTree& tree, TreeItem first, int depth,
                         std::vector<std::string>& out) {
        for (TreeItem item = first; item; item = tree.nextSiblingItem(item)) {
            std::string line(static_cast<size_t>(2 * depth), ' ');
            line += tree.itemText(item).toStdString() + " #" + std::to_string(tree.itemImage(item));
            if (item->childrenFlag && item->children.empty()) {
                line += " +";
            }
            if (tree.isItemExpanded(item)) {
                line += " *";
            }
            out.push_back(line);
            addLines(tree, tree.childItem(item), depth + 1, out);
        }
    }
    static TreeItem findFrom(const OutlineTree& tree, TreeItem first, const QString& text) {
        for (TreeItem item = first; item; item = tree.nextSiblingItem(item)) {
            if (tree.itemText(item) == text) {
                return item;
            }
            if (TreeItem found = findFrom(tree, tree.childItem(item), text)) {
                return found;
            }
        }
        return nullptr;
    }
};

} // namespace falbrix::testing
