// Changes one field of a data set file held in memory where its record type says the field
// lies: for tests that damage a fixture on purpose.
#pragma once

#include "plugin/dataset/byte_view.h"
#include "plugin/dataset/word_index.h"

#include <cstdint>
#include <cstring>

namespace falbrix::testing {

// file holds the bytes of a whole file of Records (a std::vector or std::string of bytes).
template <typename Bytes, typename Record, typename T>
void patchField(Bytes& file, uint32_t record, RecordField<Record, T> field,
                typename RecordField<Record, T>::Type value) {
    auto* bytes = reinterpret_cast<unsigned char*>(file.data());
    storeField(bytes + static_cast<size_t>(record) * Record::kSize, field, value);
}

// The code at index i of data.re1.
template <typename Bytes> void patchCode(Bytes& re1, size_t i, PositionCode code) {
    std::memcpy(reinterpret_cast<unsigned char*>(re1.data()) + i * kPositionCodeSize, &code,
                sizeof code);
}

} // namespace falbrix::testing
