// The indexer reads each page's words as the viewer's word finder gives them (through another
// part of poppler), so that a search finds a word on exactly the pages where the viewer marks it.
#include "common/text_qt/qt_codepage.h"
#include "demo/generator/pdf_maker.h"
#include "demo/generator/synthetic_source.h"
#include "indexer/index_words.h"
#include "indexer/pdf_reader.h"
#include "tests/indexer/indexed_collection.h"
#include "tests/support/raw_pdf.h"
#include "tests/support/temp_folder.h"
#include "viewer/pdf/pdf_document.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <tuple>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

// A word as the viewer's word finder tells it: text, space after it, last on its line.
using ViewerWord = std::tuple<std::string, bool, bool>;

std::vector<ViewerWord> viewerWords(const pdf::PdfDocument& document, int page) {
    std::vector<ViewerWord> words;
    for (const pdf::PdfWord& word : document.words(page)) {
        words.emplace_back(qStringToCp1252(word.text), word.followedBySpace, word.lastOnLine);
    }
    return words;
}

std::vector<ViewerWord> asTheViewerHasThem(const std::vector<FinderWord>& words) {
    std::vector<ViewerWord> viewed;
    for (const FinderWord& word : words) {
        viewed.emplace_back(word.text, word.followedBySpace, word.lastOnLine);
    }
    return viewed;
}

// The viewer's outline as the indexer keeps it: Windows-1252 titles with their white space
// simplified, levels from 1, 1-based pages (0 for none).
void flatten(const std::vector<pdf::PdfOutlineEntry>& entries, int level,
             std::vector<std::tuple<std::string, int, int>>& flat) {
    for (const pdf::PdfOutlineEntry& entry : entries) {
        flat.emplace_back(qStringToCp1252(entry.title.simplified()), level,
                          entry.destination.page + 1);
        flatten(entry.children, level + 1, flat);
    }
}

std::vector<std::tuple<std::string, int, int>> readerOutline(const PdfReader& reader) {
    std::vector<std::tuple<std::string, int, int>> flat;
    for (const PdfOutlineEntry& entry : reader.outline().entries) {
        flat.emplace_back(entry.title, entry.level, entry.page);
    }
    return flat;
}

TEST(PdfReader, ReadsEveryPageAndTheOutlineAsTheViewerDoes) {
    TempFolder folder;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(FALBRIX_DEMO_COLLECTION)) {
        if (entry.path().extension() == ".pdf") {
            files.push_back(entry.path().string()); // umlauts, quotes, dashes, ligatures
        }
    }
    ASSERT_EQ(files.size(), 6u);
    files.push_back(folder.file("long.pdf"));
    demo::writePdf(demo::layOutDocument(demo::syntheticSource(40, 9)), files.back());
    files.push_back(folder.file("qt.pdf"));
    {
        QPdfWriter writer(QString::fromStdString(files.back()));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
        // Drawn bottom line first: reading order is not the order of the content.
        painter.drawText(QPointF(100, 600), QStringLiteral("unten zuletzt gelesen"));
        painter.drawText(QPointF(100, 300), QStringLiteral("Einfluss fließt offen – „Café“ ½ €"));
    }
    for (const std::string& file : files) {
        std::string whyNot;
        const auto reader = PdfReader::open(file, whyNot);
        ASSERT_TRUE(reader) << file << ": " << whyNot;
        const auto viewer = pdf::PdfDocument::open(QString::fromStdString(file));
        ASSERT_TRUE(viewer) << file;
        ASSERT_EQ(reader->pageCount(), viewer->pageCount());
        std::vector<std::tuple<std::string, int, int>> outline;
        flatten(viewer->outline().entries, 1, outline);
        EXPECT_EQ(readerOutline(*reader), outline) << file;
        EXPECT_TRUE(file.find("qt.pdf") != std::string::npos || !outline.empty()) << file;
        for (int page = 0; page < reader->pageCount(); ++page) {
            const std::vector<FinderWord> words = reader->pageWords(page);
            EXPECT_FALSE(words.empty()) << file << " page " << page;
            EXPECT_EQ(asTheViewerHasThem(words), viewerWords(*viewer, page))
                << file << " page " << page;
        }
        EXPECT_TRUE(reader->pageWords(-1).empty());
        EXPECT_TRUE(reader->pageWords(reader->pageCount()).empty());
    }
}

// Tens of thousands of levels once overflowed the stack, and took time with the square of the
// depth; the viewer reads such an outline the same way.
TEST(PdfReader, ReadsAnOutlineTensOfThousandsOfLevelsDeepDownToTheDeepestLevelKept) {
    TempFolder folder;
    const std::string file =
        folder.write("deep.pdf", testing::outlinePdf(testing::chainOfLevels(40000), 3));
    std::string whyNot;
    const auto reader = PdfReader::open(file, whyNot);
    ASSERT_TRUE(reader) << whyNot;
    const PdfOutline outline = reader->outline();
    EXPECT_TRUE(outline.cut.tooDeep);
    EXPECT_FALSE(outline.cut.tooMany);
    ASSERT_EQ(outline.entries.size(), static_cast<size_t>(kDeepestOutlineLevel));
    for (size_t i = 0; i < outline.entries.size(); ++i) {
        const PdfOutlineEntry& entry = outline.entries[i];
        EXPECT_EQ(entry.title, "Entry " + std::to_string(i));
        EXPECT_EQ(entry.level, static_cast<int>(i) + 1);
        EXPECT_EQ(entry.page, static_cast<int>(i % 3) + 1);
    }
    const auto viewer = pdf::PdfDocument::open(QString::fromStdString(file));
    ASSERT_TRUE(viewer);
    std::vector<std::tuple<std::string, int, int>> viewed;
    flatten(viewer->outline().entries, 1, viewed);
    EXPECT_EQ(readerOutline(*reader), viewed);
}

// A hyphen that ends a line is a word broken in two where the text goes on below, but not where
// the text ends with that line (the last line of a box apart from the rest).
TEST(PdfReader, TellsWhereTheTextEndsWithALine) {
    TempFolder folder;
    const std::string file = folder.file("boxes.pdf");
    {
        QPdfWriter writer(QString::fromStdString(file));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
        painter.drawText(QPointF(100, 300), QStringLiteral("Ein Satz mit Zeilen-"));
        painter.drawText(QPointF(100, 500), QStringLiteral("umbruch und Schluss."));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 30));
        painter.drawText(QPointF(4000, 9000), QStringLiteral("Kasten-"));
    }
    std::string whyNot;
    const auto reader = PdfReader::open(file, whyNot);
    ASSERT_TRUE(reader) << whyNot;
    const std::vector<FinderWord> words = reader->pageWords(0);
    ASSERT_FALSE(words.empty());
    EXPECT_TRUE(words.back().endsItsText);
    size_t ends = 0;
    for (const FinderWord& word : words) {
        ends += word.endsItsText;
        EXPECT_TRUE(!word.endsItsText || word.lastOnLine) << word.text;
    }
    EXPECT_LT(ends, words.size());
    const std::vector<std::string> indexed = indexWords(words);
    EXPECT_NE(std::find(indexed.begin(), indexed.end(), "zeilenumbruch"), indexed.end())
        << ::testing::PrintToString(indexed);
    EXPECT_NE(std::find(indexed.begin(), indexed.end(), "kasten"), indexed.end())
        << ::testing::PrintToString(indexed);
}

// poppler's own error lines never reach the terminal: each is kept for the reader whose call
// made it, on whichever thread, and says why a file was refused or what is damaged in it.
TEST(PdfReader, KeepsPopplersLinesForTheReaderThatMadeThem) {
    TempFolder folder;
    writeFile(folder.file("broken.pdf"), "%PDF-1.4 no PDF at all");
    writeDamagedPdf(folder.file("damaged.pdf"), 2);
    writeGeneratedPdf(folder.file("sound.pdf"), "Title: Sound\nsound words\n");

    ::testing::internal::CaptureStderr();
    std::string whyNot;
    EXPECT_FALSE(PdfReader::open(folder.file("broken.pdf"), whyNot));
    std::string damaged;
    std::string sound;
    std::thread other([&] {
        std::string unused;
        const auto reader = PdfReader::open(folder.file("sound.pdf"), unused);
        for (int round = 0; reader && round < 50; ++round) {
            reader->pageWords(0);
        }
        sound = reader ? reader->damage() : "not opened";
    });
    const auto reader = PdfReader::open(folder.file("damaged.pdf"), whyNot);
    ASSERT_TRUE(reader) << whyNot;
    EXPECT_EQ(reader->damage(), "") << "nothing read yet";
    for (int round = 0; round < 50; ++round) {
        EXPECT_EQ(indexWords(reader->pageWords(round % 2)), std::vector<std::string>{"damaged"});
    }
    damaged = reader->damage();
    other.join();
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed, "");
    EXPECT_EQ(whyNot.rfind("not a readable PDF file (poppler: ", 0), 0u) << whyNot;
    EXPECT_NE(whyNot.find("Couldn't"), std::string::npos) << whyNot;
    EXPECT_EQ(damaged, "Unknown operator 'zork'");
    EXPECT_EQ(sound, "");
}

// In the viewer, whose poppler outlives the plug-in: once given back, poppler's lines go to its
// own output again, and a later reader takes them once more.
TEST(PdfReader, GivesPopplersLinesBackToPopplersOwnOutput) {
    TempFolder folder;
    writeFile(folder.file("broken.pdf"), "%PDF-1.4 no PDF at all");
    std::string whyNot;
    EXPECT_FALSE(PdfReader::open(folder.file("broken.pdf"), whyNot));
    PdfReader::givePopplerLinesBack();
    ::testing::internal::CaptureStderr();
    Poppler::Document::load(QString::fromStdString(folder.file("broken.pdf")));
    const std::string given = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(given.find("Couldn't"), std::string::npos) << given;

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PdfReader::open(folder.file("broken.pdf"), whyNot));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(whyNot.find("Couldn't"), std::string::npos) << whyNot;
}

} // namespace
} // namespace falbrix::testing
