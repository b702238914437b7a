#include "plugin/dataset/data_set.h"

#include <limits>

namespace falbrix {

namespace {

std::string fileName(const char* extension) {
    return std::string("data.") + extension;
}

} // namespace

std::string DataSet::filePath(const char* extension) const {
    return m_dataFolder + "/" + fileName(extension);
}

int DataSet::open() {
    if (m_isOpen) {
        close();
    }
    return openInDataFolder(m_dataFolder, m_diagnostics, m_openFailure,
                            [this](const Folder& folder, std::ostream& diagnostics) {
                                return openIn(folder, diagnostics);
                            });
}

int DataSet::openIn(const Folder& folder, std::ostream& diagnostics) {
    // Each file is opened as it is checked: one that is missing, or no regular file, fails the
    // opening before anything is mapped.
    std::array<RegularFile, 5> files;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string name = fileName(kExtensions[i]);
        files[i] = RegularFile::openIn(folder, name, std::numeric_limits<uint64_t>::max());
        if (!files[i].isOpen()) {
            m_openFailure = name + " " + files[i].failure();
            return -1;
        }
    }
    // A collection without words (PDF files without text) has an empty word index: data.idx,
    // data.txt and data.re1 empty together. The structure is never empty, nor is one file of
    // the word index without the others.
    const bool noWords =
        files[kIdx].size() == 0 && files[kTxt].size() == 0 && files[kRe1].size() == 0;
    for (size_t i = 0; i < m_files.size(); ++i) {
        const bool wordIndexFile = i == kIdx || i == kTxt || i == kRe1;
        const bool refusedEmpty = files[i].size() == 0 && !(noWords && wordIndexFile);
        if (refusedEmpty) {
            diagnostics << "filemap error " << filePath(kExtensions[i]) << "\n";
        }
        if (refusedEmpty ||
            !m_files[i].map(std::move(files[i]), filePath(kExtensions[i]), diagnostics)) {
            m_openFailure =
                fileName(kExtensions[i]) + (refusedEmpty ? " is empty" : " cannot be mapped");
            for (size_t mapped = 0; mapped < i; ++mapped) {
                m_files[mapped].unmap(diagnostics);
            }
            return -1;
        }
    }
    m_openFailure.clear();
    m_isOpen = true;
    return 1;
}

int DataSet::close() {
    for (MappedFile& file : m_files) {
        file.unmap(m_diagnostics);
    }
    m_isOpen = false;
    m_wordCount = 0;
    return 1;
}

bool DataSet::changedOnDisk() const {
    for (const MappedFile& file : m_files) {
        if (file.changedOnDisk()) {
            return true;
        }
    }
    return false;
}

uint32_t DataSet::countWords() {
    adviseWillNeed(txt().view(), txt().size()); // the count reads the whole word list
    m_wordCount = wordIndex().countWords();
    return m_wordCount;
}

WordIndex DataSet::wordIndex() const {
    return WordIndex(idx().bytes(), txt().bytes(), re1().bytes());
}

StructureFile DataSet::structure() const {
    return StructureFile(re0().view(), re0().size(), toc().bytes());
}

} // namespace falbrix
