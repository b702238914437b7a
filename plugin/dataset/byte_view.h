// Bounds-checked reads from a mapped file: every integer of the data set is read through here.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace falbrix {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "data set files are little-endian and read in place");

// A field of a fixed-size Record of a data set file: its byte offset inside the record, and as
// T its width.
template <typename Record, typename T> struct RecordField {
    using Type = T;
    size_t offset;
};

// Writes one field of the record that starts at record: the writer's output, the register's
// mark in the private copy of data.re0, and tests that damage a fixture.
template <typename Record, typename T>
void storeField(unsigned char* record, RecordField<Record, T> field,
                typename RecordField<Record, T>::Type value) {
    std::memcpy(record + field.offset, &value, sizeof value);
}

// A read-only window onto bytes that somebody else owns (a mapping).
class ByteView {
public:
    ByteView() = default;
    ByteView(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    const unsigned char* data() const { return m_data; }
    size_t size() const { return m_size; }

    // Whether the count bytes at offset lie inside the view.
    bool contains(size_t offset, size_t count) const {
        return offset <= m_size && count <= m_size - offset;
    }

    // The little-endian integer at offset; the caller has checked the range with contains().
    template <typename T> T read(size_t offset) const {
        T value;
        std::memcpy(&value, m_data + offset, sizeof value);
        return value;
    }

    // One field of the record that starts at recordStart; the caller has checked the record's
    // range with contains().
    template <typename Record, typename T>
    T read(size_t recordStart, RecordField<Record, T> field) const {
        return read<T>(recordStart + field.offset);
    }

    // The text at offset up to its zero byte, or up to the end of the view when there is none.
    // An offset outside the view gives the empty text.
    std::string_view textAt(size_t offset) const {
        if (offset >= m_size) {
            return {};
        }
        const auto* start = reinterpret_cast<const char*>(m_data + offset);
        const void* zero = std::memchr(start, 0, m_size - offset);
        const size_t length = zero ? static_cast<const char*>(zero) - start : m_size - offset;
        return {start, length};
    }

private:
    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace falbrix
