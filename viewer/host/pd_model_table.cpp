// The "PDModel" table: page counts, pages, word finders, words and word selections.
#include "viewer/host/plugin_host.h"
#include "viewer/host/table_builder.h"
#include "viewer/host/tables.h"

#include <algorithm>
#include <cstring>

namespace falbrix::host {

namespace {

PluginHost& host() {
    return PluginHost::instance();
}

// Pages count from zero: a document of 10 pages accepts 0 to 9. The false is seen only when the
// failure returns, and callers must then leave without touching the page.
bool pageInRange(const HandleRegistry::Document& document, int32_t page, const char* operation) {
    if (page < 0 || page >= document.shown->pageCount()) {
        host().frames().fail(kFalbrixErrorBadArgument, operation, "page out of range");
        return false;
    }
    return true;
}

int32_t GetPageCount(FalbrixPdfDocument pdfDocument) {
    HandleRegistry::Document* document =
        host().handles().documentOfPdf(pdfDocument, "GetPageCount");
    return document ? document->shown->pageCount() : 0;
}

// Each handle returned counts as one acquisition, also when the page was held before, and needs
// its own ReleasePage.
FalbrixPage AcquirePage(FalbrixPdfDocument pdfDocument, int32_t page) {
    HandleRegistry::Document* document = host().handles().documentOfPdf(pdfDocument, "AcquirePage");
    if (!document || !pageInRange(*document, page, "AcquirePage")) {
        return nullptr;
    }
    return host().handles().acquirePage(*document, page);
}

// The finder was made along with the document, so this only looks up its handle; repeated calls
// give the same one, and the second argument has no effect.
FalbrixWordFinder GetWordFinder(FalbrixPdfDocument pdfDocument, int32_t) {
    HandleRegistry::Document* document =
        host().handles().documentOfPdf(pdfDocument, "GetWordFinder");
    return document ? document->wordFinderHandle : nullptr;
}

FalbrixWord GetNthWord(FalbrixWordFinder wordFinder, int32_t index) {
    HandleRegistry::WordFinder* finder = host().handles().wordFinder(wordFinder, "GetNthWord");
    if (!finder) {
        return nullptr;
    }
    // The index refers to the list last acquired through this finder. Until AcquireWordList has
    // run the list is empty, and every index is out of range.
    if (index < 0 || static_cast<size_t>(index) >= finder->wordHandles.size()) {
        host().frames().fail(kFalbrixErrorBadArgument, "GetNthWord", "word index out of range");
        return nullptr;
    }
    return finder->wordHandles[static_cast<size_t>(index)];
}

void ReleasePage(FalbrixPage page) {
    host().handles().releasePage(page);
}

FalbrixTextSelection CreateWordSelection(FalbrixPage page, const FalbrixWordRange* ranges,
                                         int32_t count) {
    HandleRegistry::Page* acquired = host().handles().page(page, "CreateWordSelection");
    if (!acquired) {
        return nullptr;
    }
    // A count of zero is accepted even without ranges and gives a handle to a selection with no
    // boxes.
    if (count < 0 || (count > 0 && !ranges)) {
        host().frames().fail(kFalbrixErrorBadArgument, "CreateWordSelection", "no ranges");
        return nullptr;
    }
    // Taken from the document and not from the finder's list, so ranges index the words of the
    // acquired page whether or not a word list was acquired for it.
    const std::vector<HostWord>& words = acquired->document->shown->words(acquired->page);
    HandleRegistry::TextSelection selection{page, {}};
    for (int32_t i = 0; i < count; ++i) {
        const size_t first = ranges[i].first;
        // The end is exclusive: first 3 with count 2 selects words 3 and 4. On a page of five
        // words that range just fits, while first 4 with count 2 ends at 6 and fails.
        const size_t end = first + ranges[i].count;
        if (end > words.size()) {
            host().frames().fail(kFalbrixErrorBadArgument, "CreateWordSelection",
                                 "range past the last word");
            // One bad range drops the whole selection. Nothing needs undoing, because the handle
            // is made only after the last range has passed.
            return nullptr;
        }
        for (size_t word = first; word < end; ++word) {
            selection.boxes.push_back(words[word].box);
        }
    }
    return host().handles().addSelection(std::move(selection));
}

void AcquireWordList(FalbrixWordFinder wordFinder, int32_t page, FalbrixWord** words,
                     FalbrixWord** positionOrder, FalbrixWord** readingOrder, int32_t* count) {
    HandleRegistry::WordFinder* finder = host().handles().wordFinder(wordFinder, "AcquireWordList");
    // On failure the output parameters are left untouched, so the caller cannot rely on a zero
    // count to notice it.
    if (!finder || !pageInRange(*finder->document, page, "AcquireWordList")) {
        return;
    }
    host().handles().fillWordList(*finder, page);
    // The caller gets the finder's own array, not a copy, and must not free it. Each output is
    // optional and skipped when its pointer is null.
    if (words) {
        *words = finder->wordHandles.data();
    }
    // The two sorted lists are not provided; null tells the caller so, instead of leaving its
    // pointers unset.
    for (FalbrixWord** notOffered : {positionOrder, readingOrder}) {
        if (notOffered) {
            *notOffered = nullptr;
        }
    }
    if (count) {
        *count = static_cast<int32_t>(finder->wordHandles.size());
    }
}

// The list stays readable until another page's list replaces it.
void ReleaseWordList(FalbrixWordFinder wordFinder, int32_t) {
    // Called only for its check: an unknown finder fails through the frames, and the result is not
    // needed.
    host().handles().wordFinder(wordFinder, "ReleaseWordList");
}

FalbrixBool GetWordText(FalbrixWord word, char* buffer, int32_t bufferSize) {
    const HostWord* found = host().handles().word(word, "GetWordText");
    if (!found) {
        return 0;
    }
    if (!buffer || bufferSize <= 0) {
        host().frames().fail(kFalbrixErrorBadArgument, "GetWordText", "no buffer");
        return 0;
    }
    // One byte is kept for the terminator, and longer text is cut: "viewer" in a buffer of 5
    // becomes "view". The call still answers 1, so the caller is not told of the cut. The
    // subtraction cannot wrap, since sizes below 1 were refused above.
    const size_t length = std::min(found->text.size(), static_cast<size_t>(bufferSize) - 1);
    std::memcpy(buffer, found->text.data(), length);
    buffer[length] = '\0';
    return 1;
}

uint16_t GetWordAttributes(FalbrixWord word) {
    const HostWord* found = host().handles().word(word, "GetWordAttributes");
    // Zero stands both for a word without attributes and for an unknown handle whose failure
    // returned.
    return found ? found->attributes : 0;
}

} // namespace

FalbrixTable pdModelTable() {
    // Built on first use and never changed afterwards, so modules can keep the returned pointer.
    static const TableSlots<kFalbrixPdModelSlotCount> offeredSlots = [] {
        TableSlots<kFalbrixPdModelSlotCount> filled{};
        FALBRIX_OFFER(filled, GetPageCount);
        FALBRIX_OFFER(filled, AcquirePage);
        FALBRIX_OFFER(filled, GetWordFinder);
        FALBRIX_OFFER(filled, GetNthWord);
        FALBRIX_OFFER(filled, ReleasePage);
        FALBRIX_OFFER(filled, CreateWordSelection);
        FALBRIX_OFFER(filled, AcquireWordList);
        FALBRIX_OFFER(filled, ReleaseWordList);
        FALBRIX_OFFER(filled, GetWordText);
        FALBRIX_OFFER(filled, GetWordAttributes);
        return filled;
    }();
    return offeredSlots.data();
}

} // namespace falbrix::host
