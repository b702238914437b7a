#include "indexer/pdf_reader.h"

#include "common/text_qt/qt_codepage.h"

#include <GlobalParams.h>
#include <Link.h>
#include <Outline.h>
#include <PDFDoc.h>
#include <QRegularExpression>
#include <TextOutputDev.h>
#include <UnicodeMap.h>
#include <goo/GooString.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <unordered_map>

namespace falbrix {

namespace {

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A text of poppler's as the Qt binding makes it a QString: UTF-8 through the global map, a
// last zero left off.
QString toQString(const Unicode* text, int length) {
    if (length > 0 && text[length - 1] == 0) {
        --length;
    }
    const UnicodeMap* utf8 = globalParams->getUtf8Map();
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        char buffer[8];
        bytes.append(buffer, static_cast<size_t>(utf8->mapUnicode(text[i], buffer, sizeof buffer)));
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The word's text when each of its characters is one ASCII byte other than zero, as
// UTF-8 spells them; nothing when one is not.
std::optional<std::string> asciiTextOf(const TextWord& word) {
    std::string text(static_cast<size_t>(word.getLength()), '\0');
    for (int i = 0; i < word.getLength(); ++i) {
        const Unicode c = *word.getChar(i);
        if (c == 0 || c >= 0x80) {
            return std::nullopt;
        }
        text[static_cast<size_t>(i)] = static_cast<char>(c);
    }
    return text;
}

// A word's text as the word finder converts it.
std::string textOf(const TextWord& word) {
    // Most words are ASCII, their own UTF-8 and their own Windows-1252: read without poppler's
    // text of the word, which is made character by character.
    if (std::optional<std::string> ascii = asciiTextOf(word)) {
        return std::move(*ascii);
    }
    const std::unique_ptr<GooString> text(word.getText());
    std::string utf8 = text->c_str(); // up to a zero byte, as the binding reads it
    // ASCII is its own compatibility form and its own Windows-1252.
    return isAscii(utf8) ? std::move(utf8) : qStringToCp1252(QString::fromUtf8(utf8.c_str()));
}

// poppler prints what it finds wrong in a file to the terminal; the indexer says it in its own
// words instead. Each line goes to the reasons of the reader whose call on this thread made it;
// lines made outside a reader's call are dropped.
thread_local std::vector<std::string>* t_reasons = nullptr;
// A damaged page can make poppler complain thousands of times.
constexpr size_t kReasonsKept = 3;

// "Error: Couldn't find trailer dictionary", "Error (329): Unknown operator 'qqq'": the text
// after the prefix.
std::string reasonOf(const QString& line) {
    static const QRegularExpression prefix(QStringLiteral("^Error( \\(\\d+\\))?: "));
    return QString(line).remove(prefix).trimmed().toStdString();
}

void keepPopplerLine(const QString& line, const QVariant&) {
    if (t_reasons == nullptr || t_reasons->size() == kReasonsKept) {
        return;
    }
    std::string reason = reasonOf(line);
    if (!reason.empty() &&
        std::find(t_reasons->begin(), t_reasons->end(), reason) == t_reasons->end()) {
        t_reasons->push_back(std::move(reason));
    }
}

// Whether poppler's lines come here; readers of every thread take them once one has begun.
std::atomic<bool> g_linesTaken{false};

// While it lives, poppler's lines on this thread go to reasons.
class ReasonsKept {
public:
    explicit ReasonsKept(std::vector<std::string>& reasons) : m_previous(t_reasons) {
        if (!g_linesTaken.exchange(true)) {
            Poppler::setDebugErrorFunction(keepPopplerLine, QVariant());
        }
        t_reasons = &reasons;
    }
    ~ReasonsKept() { t_reasons = m_previous; }
    ReasonsKept(const ReasonsKept&) = delete;
    ReasonsKept& operator=(const ReasonsKept&) = delete;

private:
    std::vector<std::string>* m_previous;
};

std::string joined(const std::vector<std::string>& reasons) {
    std::string text;
    for (const std::string& reason : reasons) {
        text += (text.empty() ? "" : "; ") + reason;
    }
    return text;
}

} // namespace

// The words and the outline are read through poppler's core, with the settings of the Qt
// binding's word finder and outline: the binding copies the document's cross-reference table
// for every page it reads (and parses its fonts again) and finds each outline entry's page by
// walking the page list, so that in a long document every page and every entry cost more.
class PdfReader::CoreDocument {
public:
    explicit CoreDocument(const std::string& path)
        : m_document(std::make_unique<PDFDoc>(std::make_unique<GooString>(path))),
          m_text(nullptr, false, 0, false, false) {
        m_pageCount = m_document->isOk() && m_text.isOk() ? m_document->getNumPages() : 0;
    }

    // What Poppler::Page::textList does: a text device in reading order at 72 dpi, unrotated,
    // and its words flow by flow, block by block, line by line, as its word list holds them;
    // one device for every page, as a page starts it afresh.
    std::vector<FinderWord> pageWords(int page) {
        std::vector<FinderWord> words;
        if (page < 0 || page >= m_pageCount) {
            return words;
        }
        m_document->displayPageSlice(&m_text, page + 1, 72, 72, 0, false, false, false, -1, -1, -1,
                                     -1);
        for (const TextFlow* flow = m_text.getFlows(); flow; flow = flow->getNext()) {
            for (const TextBlock* block = flow->getBlocks(); block; block = block->getNext()) {
                for (const TextLine* line = block->getLines(); line; line = line->getNext()) {
                    for (const TextWord* word = line->getWords(); word; word = word->getNext()) {
                        const bool lastOnLine = word->getNext() == nullptr;
                        words.push_back({textOf(*word), word->hasSpaceAfter(), lastOnLine,
                                         lastOnLine && !line->getNext() && !block->getNext()});
                    }
                }
            }
        }
        return words;
    }

    PdfOutline outline() {
        PdfOutline outline;
        Outline* items = m_pageCount > 0 ? m_document->getOutline() : nullptr;
        if (items == nullptr || items->getItems() == nullptr) {
            return outline;
        }
        outline.cut = walkOutline(
            *items->getItems(), [](::OutlineItem* item) { return item->hasKids(); },
            [](::OutlineItem* item) {
                item->open();
                const std::vector<::OutlineItem*>* kids = item->getKids();
                return kids ? *kids : std::vector<::OutlineItem*>();
            },
            [&](::OutlineItem* item, int level) {
                const QString title = toQString(item->getTitle(), item->getTitleLength());
                outline.entries.push_back(
                    {qStringToCp1252(title.simplified()), level, pageOf(item->getAction())});
            });
        return outline;
    }

private:
    // The 1-based page an entry's action leads to in this file, 0 for none. poppler does not
    // export the type information the sanitizer's check of the casts below would need.
    __attribute__((no_sanitize("vptr"))) int pageOf(const LinkAction* action) {
        const LinkDest* destination = nullptr;
        const GooString* name = nullptr;
        if (action != nullptr && action->getKind() == actionGoTo) {
            const auto* goTo = static_cast<const LinkGoTo*>(action);
            destination = goTo->getDest();
            name = goTo->getNamedDest();
        } else if (action != nullptr && action->getKind() == actionGoToR) {
            const auto* goTo = static_cast<const LinkGoToR*>(action);
            if (goTo->getFileName() != nullptr) {
                return 0; // a link into another file
            }
            destination = goTo->getDest();
            name = goTo->getNamedDest();
        }
        std::unique_ptr<LinkDest> named;
        if (destination == nullptr && name != nullptr) {
            named = m_document->findDest(name);
            destination = named.get();
        }
        if (destination == nullptr) {
            return 0;
        }
        if (!destination->isPageRef()) {
            // A number the file gives: a page of this document, or none.
            const int page = destination->getPageNum();
            return page >= 1 && page <= m_pageCount ? page : 0;
        }
        if (m_pageNumbers.empty()) {
            for (int page = 1; page <= m_pageCount; ++page) {
                if (const Ref* ref = m_document->getCatalog()->getPageRef(page)) {
                    m_pageNumbers.emplace(*ref, page); // the first page of a reference wins
                }
            }
        }
        const auto found = m_pageNumbers.find(destination->getPageRef());
        return found == m_pageNumbers.end() ? 0 : found->second;
    }

    std::unique_ptr<PDFDoc> m_document;
    TextOutputDev m_text;
    int m_pageCount = 0;
    std::unordered_map<Ref, int> m_pageNumbers;
};

struct PdfReader::Backend {
    std::string path;
    std::vector<std::string> reasons; // poppler's, for what it found damaged
    // Also keeps poppler's global parameters, which the core document needs.
    std::unique_ptr<Poppler::Document> document;
    std::unique_ptr<CoreDocument> core; // opened on first use

    CoreDocument& coreDocument() {
        if (!core) {
            core = std::make_unique<CoreDocument>(path);
        }
        return *core;
    }
};

std::unique_ptr<PdfReader> PdfReader::open(const std::string& path, std::string& whyNot) {
    auto backend = std::make_unique<Backend>();
    backend->path = path;
    {
        const ReasonsKept kept(backend->reasons);
        backend->document = Poppler::Document::load(QString::fromStdString(path));
    }
    if (!backend->document) {
        whyNot = "not a readable PDF file";
        if (!backend->reasons.empty()) {
            whyNot += " (poppler: " + joined(backend->reasons) + ")";
        }
        return nullptr;
    }
    if (backend->document->isLocked()) {
        whyNot = "encrypted";
        return nullptr;
    }
    return std::unique_ptr<PdfReader>(new PdfReader(std::move(backend)));
}

void PdfReader::givePopplerLinesBack() {
    if (g_linesTaken.exchange(false)) {
        Poppler::setDebugErrorFunction(nullptr, QVariant()); // poppler's own: Qt's debug output
    }
}

PdfReader::PdfReader(std::unique_ptr<Backend> backend) : m_backend(std::move(backend)) {}

PdfReader::~PdfReader() = default;

int PdfReader::pageCount() const {
    const ReasonsKept kept(m_backend->reasons);
    return m_backend->document->numPages();
}

std::string PdfReader::title() const {
    const ReasonsKept kept(m_backend->reasons);
    return qStringToCp1252(m_backend->document->info(QStringLiteral("Title")).simplified());
}

PdfOutline PdfReader::outline() const {
    const ReasonsKept kept(m_backend->reasons);
    return m_backend->coreDocument().outline();
}

std::vector<FinderWord> PdfReader::pageWords(int page) const {
    const ReasonsKept kept(m_backend->reasons);
    return m_backend->coreDocument().pageWords(page);
}

std::string PdfReader::pageText(int page) const {
    const ReasonsKept kept(m_backend->reasons);
    const std::unique_ptr<Poppler::Page> popplerPage = m_backend->document->page(page);
    return popplerPage ? popplerPage->text(QRectF()).toStdString() : std::string();
}

std::string PdfReader::damage() const {
    return joined(m_backend->reasons);
}

} // namespace falbrix
