/*
 * Opens a PDF through poppler and turns what it finds into the viewer's own plain types: words,
 * links, an outline, page images and a PostScript file. A document comes out of open() only once
 * its file has loaded unlocked, so the other methods use the backend without checking it. They ask
 * poppler for a page when needed and drop it afterwards. Links and outline entries share one
 * conversion of destinations, which refuses targets outside the page count taken at the start.
 */
#include "viewer/pdf/pdf_document.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <poppler-qt6.h>

#include <algorithm>

namespace falbrix::pdf {

namespace {

// pageCount is the document's as it opened: poppler may find more pages in a damaged file
// later, which the rest of the viewer does not know of.
PdfDestination toDestination(::Poppler::Document& document, int pageCount,
                             const ::Poppler::LinkDestination& destination) {
    std::unique_ptr<::Poppler::LinkDestination> named;
    const ::Poppler::LinkDestination* resolved = &destination;
    if (!destination.destinationName().isEmpty()) {
        named = document.linkDestination(destination.destinationName());
        if (!named) {
            return {};
        }
        resolved = named.get();
    }
    // poppler counts pages from 1, the viewer from 0: its page 5 becomes 4, and a page number of 0
    // becomes -1 and is refused below, as are pages past the end.
    const int page = resolved->pageNumber() - 1;
    if (page < 0 || page >= pageCount) {
        return {};
    }
    PdfDestination result{page, -1};
    if (resolved->isChangeTop()) {
        // poppler gives the top as a fraction of the page's height from its top.
        const std::unique_ptr<::Poppler::Page> target = document.page(page);
        if (target) {
            // A fraction of 0.25 on a page 792 points high gives 198; one outside 0 to 1 is held
            // to the page's edge.
            result.top = std::clamp(resolved->top(), 0.0, 1.0) * target->pageSizeF().height();
        }
    }
    return result;
}

PdfOutline toOutline(::Poppler::Document& document, int pageCount) {
    PdfOutline outline;
    // Where the entries of each level go: the top list, then the children of the entry last
    // added a level up. A list is added to only while the entries below its last one are
    // done with, so the places stay valid.
    std::vector<std::vector<PdfOutlineEntry>*> lists{&outline.entries};
    outline.cut = walkOutline(
        document.outline(), [](const ::Poppler::OutlineItem& item) { return item.hasChildren(); },
        [](const ::Poppler::OutlineItem& item) { return item.children(); },
        [&](const ::Poppler::OutlineItem& item, int level) {
            // Cuts the path back to this entry's own level. Levels must start at 1 and grow by one
            // at most: after entries at levels 1 and 2 there are three places, and another entry
            // at level 2 cuts them to two, so it lands beside the last one.
            lists.resize(static_cast<size_t>(level));
            std::vector<PdfOutlineEntry>& list = *lists.back();
            list.push_back({item.name(), {}, {}});
            if (const QSharedPointer<const ::Poppler::LinkDestination> target =
                    item.destination()) {
                list.back().destination = toDestination(document, pageCount, *target);
            }
            // Opened even for an entry without children; the next resize drops it before `list`
            // grows and may move its entries.
            lists.push_back(&list.back().children);
        });
    return outline;
}

::Poppler::Page::Rotation toRotation(int quarterTurns) {
    // The remainder of a negative number can be negative in C++, so 4 is added: -1 gives 3, which
    // is Rotate270, and 5 gives 1, Rotate90.
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1:
        return ::Poppler::Page::Rotate90;
    case 2:
        return ::Poppler::Page::Rotate180;
    case 3:
        return ::Poppler::Page::Rotate270;
    default:
        return ::Poppler::Page::Rotate0;
    }
}

// Ignores the page number poppler passes and counts the calls in the pair lent by
// writePostScript(), so the caller hears 1, 2, 3 even when pages repeat.
void tellPageDone(int, void* payload) {
    auto* progress = static_cast<std::pair<const std::function<void(int)>*, int>*>(payload);
    ++progress->second;
    if (*progress->first) {
        (*progress->first)(progress->second);
    }
}

// Calls the function without checking that it holds one, so render() passes this callback only
// when `abandon` is not empty.
bool askAbandon(const QVariant& payload) {
    const auto* abandon = static_cast<const std::function<bool()>*>(payload.value<void*>());
    return (*abandon)();
}

} // namespace

QString describe(PdfOpenError error) {
    switch (error) {
    case PdfOpenError::None:
        break;
    case PdfOpenError::Missing:
        return QCoreApplication::translate("PdfDocument", "no such file");
    case PdfOpenError::NotARegularFile:
        return QCoreApplication::translate("PdfDocument", "not a regular file");
    case PdfOpenError::Locked:
        return QCoreApplication::translate("PdfDocument", "protected by a password");
    case PdfOpenError::Unreadable:
        return QCoreApplication::translate("PdfDocument", "not a readable PDF file");
    }
    return {};
}

struct PdfDocument::Backend {
    std::unique_ptr<::Poppler::Document> document;
};

std::unique_ptr<PdfDocument> PdfDocument::open(const QString& path, PdfOpenError* error) {
    PdfOpenError ignored;
    PdfOpenError& why = error ? *error : ignored;
    // A FIFO or device would block the reader or feed it for ever.
    const QFileInfo file(path);
    if (!file.exists()) {
        why = PdfOpenError::Missing;
        return nullptr;
    }
    if (!file.isFile()) {
        why = PdfOpenError::NotARegularFile;
        return nullptr;
    }
    auto backend = std::make_unique<Backend>();
    backend->document = ::Poppler::Document::load(path);
    if (!backend->document) {
        why = PdfOpenError::Unreadable;
        return nullptr;
    }
    // A file that needs a password still loads, only locked, so a successful load is not enough.
    if (backend->document->isLocked()) {
        why = PdfOpenError::Locked;
        return nullptr;
    }
    backend->document->setRenderHint(::Poppler::Document::Antialiasing);
    backend->document->setRenderHint(::Poppler::Document::TextAntialiasing);
    why = PdfOpenError::None;
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(backend)));
}

// m_backend is declared before m_pageCount and so is filled first; the count can be read through
// it after the move.
PdfDocument::PdfDocument(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend)), m_pageCount(m_backend->document->numPages()) {}

QSizeF PdfDocument::pageSize(int page) const {
    const std::unique_ptr<::Poppler::Page> popplerPage = m_backend->document->page(page);
    // A page poppler cannot parse still takes room, so page numbers stay the file's.
    return popplerPage ? popplerPage->pageSizeF() : QSizeF(612, 792);
}

// Has to stand after Backend is defined, since unique_ptr needs the full type to delete it.
PdfDocument::~PdfDocument() = default;

std::vector<PdfWord> PdfDocument::words(int page) const {
    std::vector<PdfWord> result;
    std::unique_ptr<::Poppler::Page> popplerPage = m_backend->document->page(page);
    if (!popplerPage) {
        return result;
    }
    const std::vector<std::unique_ptr<::Poppler::TextBox>> boxes = popplerPage->textList();
    result.reserve(boxes.size());
    for (const auto& box : boxes) {
        PdfWord word{box->text(),
                     box->boundingBox(),
                     box->hasSpaceAfter(),
                     // poppler links the words of one line; the last one has no next word.
                     box->nextWord() == nullptr,
                     {}};
        // One box for each QChar, so letterBoxes[i] belongs to text[i]; a character stored as a
        // surrogate pair takes two entries.
        word.letterBoxes.reserve(static_cast<size_t>(word.text.size()));
        for (int letter = 0; letter < word.text.size(); ++letter) {
            word.letterBoxes.push_back(box->charBoundingBox(letter));
        }
        result.push_back(std::move(word));
    }
    return result;
}

std::vector<PdfLink> PdfDocument::links(int page) const {
    std::vector<PdfLink> result;
    std::unique_ptr<::Poppler::Page> popplerPage = m_backend->document->page(page);
    if (!popplerPage) {
        return result;
    }
    const QSizeF size = popplerPage->pageSizeF();
    for (const std::unique_ptr<::Poppler::Link>& link : popplerPage->links()) {
        // poppler gives the area in fractions of the page, its top and bottom possibly swapped.
        const QRectF fraction = link->linkArea().normalized();
        // On a page of 600 by 800 points, an area at 0.1, 0.5 that is 0.2 wide and 0.05 high
        // becomes a box at 60, 400 of 120 by 40.
        PdfLink found{QRectF(fraction.left() * size.width(), fraction.top() * size.height(),
                             fraction.width() * size.width(), fraction.height() * size.height()),
                      {},
                      {}};
        if (link->linkType() == ::Poppler::Link::Goto) {
            const auto& jump = static_cast<const ::Poppler::LinkGoto&>(*link);
            // The page number of such a link counts in another file and would lead to a wrong
            // place in this one.
            if (jump.isExternal()) {
                continue;
            }
            found.destination =
                toDestination(*m_backend->document, m_pageCount, jump.destination());
            // toDestination() gives page -1 for a name not found or a page out of range; such a
            // link is dropped, having no target to go to.
            if (!found.isInternal()) {
                continue;
            }
        } else if (link->linkType() == ::Poppler::Link::Browse) {
            found.url = static_cast<const ::Poppler::LinkBrowse&>(*link).url();
            if (found.url.isEmpty()) {
                continue;
            }
        } else {
            continue;
        }
        result.push_back(std::move(found));
    }
    return result;
}

PdfOutline PdfDocument::outline() const {
    return toOutline(*m_backend->document, m_pageCount);
}

QImage PdfDocument::render(int page, double scale, int quarterTurns, const QRect& area,
                           const std::function<bool()>& abandon) const {
    std::unique_ptr<::Poppler::Page> popplerPage = m_backend->document->page(page);
    if (!popplerPage) {
        return {};
    }
    // A point is 1/72 inch, so 72 dpi is one pixel per point; a scale of 1.5 renders at 108 dpi.
    const double dpi = 72.0 * scale;
    // poppler takes -1 for the whole page.
    const bool whole = area.isEmpty();
    const int x = whole ? -1 : area.x();
    const int y = whole ? -1 : area.y();
    const int width = whole ? -1 : area.width();
    const int height = whole ? -1 : area.height();
    if (!abandon) {
        return popplerPage->renderToImage(dpi, dpi, x, y, width, height, toRotation(quarterTurns));
    }
    // The payload travels as a void pointer in a QVariant, hence the const_cast; askAbandon() puts
    // the const back. It points at the caller's function, which outlives this call.
    QImage image = popplerPage->renderToImage(
        dpi, dpi, x, y, width, height, toRotation(quarterTurns), nullptr, nullptr, askAbandon,
        QVariant::fromValue(const_cast<void*>(static_cast<const void*>(&abandon))));
    // Asked once more after rendering, so even a finished image is dropped when the caller has
    // given up in the meantime.
    return abandon() ? QImage() : image;
}

bool PdfDocument::writePostScript(const QString& path, const std::vector<int>& pages,
                                  const PdfSheet& sheet, const QString& title,
                                  const std::function<void(int written)>& pageDone) const {
    QList<int> pageNumbers;
    for (int page : pages) {
        // One bad page refuses the whole job before the converter exists, so no file is begun.
        // With 3 pages, {0, 2, 2} becomes 1, 3, 3, while {0, 3} returns false.
        if (page < 0 || page >= m_pageCount) {
            return false;
        }
        pageNumbers.append(page + 1);
    }
    if (pageNumbers.isEmpty()) {
        return false;
    }
    const std::unique_ptr<::Poppler::PSConverter> converter = m_backend->document->psConverter();
    converter->setOutputFileName(path);
    converter->setPageList(pageNumbers);
    converter->setTitle(title);
    converter->setPaperWidth(qRound(sheet.size.width()));
    converter->setPaperHeight(qRound(sheet.size.height()));
    converter->setLeftMargin(qRound(sheet.margins.left()));
    converter->setRightMargin(qRound(sheet.margins.right()));
    converter->setTopMargin(qRound(sheet.margins.top()));
    converter->setBottomMargin(qRound(sheet.margins.bottom()));
    // What has to become a picture (transparency, some shadings) does so at print resolution.
    converter->setHDPI(300);
    converter->setVDPI(300);
    converter->setPSOptions(::Poppler::PSConverter::Printing |
                            ::Poppler::PSConverter::StrictMargins);
    // Living on this stack frame is enough, since convert() makes its calls back before it
    // returns. An empty pageDone is allowed, as tellPageDone() tests it.
    std::pair<const std::function<void(int)>*, int> progress{&pageDone, 0};
    converter->setPageConvertedCallback(tellPageDone, &progress);
    return converter->convert();
}

} // namespace falbrix::pdf
