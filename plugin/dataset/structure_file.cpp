/*
 * Answers questions about documents from linked structure records: a document's own record holds
 * its file name, and its first field leads to the title record, where the chain with the page
 * entries begins. When the record a lookup starts from is absent, the answer is 0, empty or none
 * instead of an error. Only setTextMode writes to the records here.
 */
#include "plugin/dataset/structure_file.h"

#include "plugin/dataset/file_system.h"
#include "plugin/dataset/mapped_file.h"

namespace falbrix {

static_assert(StructureRecord::kTarget.offset + sizeof(uint16_t) == StructureRecord::kSize,
              "the last field ends the record");

uint32_t StructureFile::collectionStart() const {
    const std::optional<StructureRecord> head = structureRecord(0);
    return head ? head->first : 0;
}

std::string_view StructureFile::documentFileName(uint32_t documentIndex) const {
    return recordText(documentIndex);
}

std::string_view StructureFile::documentTitle(uint32_t documentIndex) const {
    const std::optional<StructureRecord> document = structureRecord(documentIndex);
    return document ? recordText(document->first) : std::string_view();
}

std::string StructureFile::documentPath(std::string_view collectionFolder,
                                        uint32_t documentIndex) const {
    // The text is judged first, so an absolute name or one with a ".." step is refused before the
    // disk is asked.
    if (!staysInsideFolder(documentFileName(documentIndex))) {
        return {};
    }
    std::string path(collectionFolder);
    path += '/';
    path += documentFileName(documentIndex);
    // The name stays inside; the file it reaches must too.
    if (!reachesInsideFolder(nativePath(path), nativePath(collectionFolder))) {
        return {};
    }
    // Returned unconverted: it still has to go through nativePath before a file is opened with it.
    return path;
}

std::optional<uint16_t> StructureFile::entryForPage(uint32_t documentIndex, uint32_t page) const {
    const std::optional<StructureRecord> document = structureRecord(documentIndex);
    if (!document) {
        return std::nullopt;
    }
    const uint32_t wanted = page + 1; // the file counts pages from 1
    // With targets 1, 4 and 9, page 5 is wanted as 6: entries 1 and 4 are taken in turn, 9 ends
    // the walk, and the entry of 4 covers the page. PageSections has to give the same answers, so
    // a change to this rule belongs there too.
    std::optional<uint16_t> covering;
    walkChain(document->first, [&](uint32_t, const StructureRecord& r) {
        if (!r.isPageEntry()) {
            return true;
        }
        if (r.target == wanted) {
            covering = r.selfIndex;
            return false;
        }
        if (r.target > wanted) {
            return false;
        }
        covering = r.selfIndex;
        return true;
    });
    return covering;
}

void StructureFile::adviseWhole() const {
    adviseWillNeed(m_re0, m_re0Size);
    adviseWillNeed(m_toc.data(), m_toc.size());
}

void StructureFile::setTextMode(uint32_t index, uint8_t value) {
    // Widened before multiplying, so that a large index cannot wrap round to another record; an
    // index past the end is ignored.
    const size_t offset = static_cast<size_t>(index) * StructureRecord::kSize;
    if (re0Bytes().contains(offset, StructureRecord::kSize)) {
        storeField(m_re0 + offset, StructureRecord::kTextMode, value);
    }
}

} // namespace falbrix
