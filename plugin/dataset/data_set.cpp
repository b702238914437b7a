#include "data_set.h"

#include "file_system.h"

namespace falbrix {

std::string DataSet::filePath(const char* extension) const {
    return m_dataFolder + "/data." + extension;
}

int DataSet::open() {
    if (m_isOpen) {
        close();
    }
    for (const char* extension : kExtensions) {
        if (!fileExists(filePath(extension))) {
            return -1;
        }
    }
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (!m_files[i].map(filePath(kExtensions[i]), m_diagnostics)) {
            for (size_t mapped = 0; mapped < i; ++mapped) {
                m_files[mapped].unmap(m_diagnostics);
            }
            return -1;
        }
    }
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
