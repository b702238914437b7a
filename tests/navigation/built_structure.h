// A collection's structure files built in memory by the data set writer, read through a
// StructureFile and as a collection of this one data set, with the few record fields a test
// damages on purpose.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/structure_file.h"
#include "plugin/dataset/writer/data_set_builder.h"

namespace falbrix::testing {

class BuiltStructure {
public:
    explicit BuiltStructure(const DataSetBuilder& builder)
        : m_files(builder.build()), m_structure(m_files.re0.data(), m_files.re0.size(),
                                                {m_files.toc.data(), m_files.toc.size()}) {
        m_shards.add(m_structure, WordIndex(), 0);
    }
    BuiltStructure(const BuiltStructure&) = delete;
    BuiltStructure& operator=(const BuiltStructure&) = delete;

    const StructureFile& structure() const { return m_structure; }
    const CollectionShards& shards() const { return m_shards; }
    StructureRecord record(uint32_t index) const { return *m_structure.structureRecord(index); }

    void setKind(uint32_t record, uint8_t kind) { m_files.re0.at(offset(record) + 2) = kind; }
    void setNext(uint32_t record, uint32_t next) { put32(offset(record) + 4, next); }
    void setFirst(uint32_t record, uint32_t first) { put32(offset(record) + 8, first); }
    void setLevel(uint32_t record, uint8_t level) { m_files.re0.at(offset(record) + 17) = level; }

private:
    static size_t offset(uint32_t record) { return size_t{record} * StructureRecord::kSize; }
    void put32(size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) {
            m_files.re0.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
        }
    }

    DataSetFiles m_files;
    StructureFile m_structure;
    CollectionShards m_shards;
};

} // namespace falbrix::testing
