#pragma once
// Writes the table file format that Config reads: used by the build-time
// packer (tools/tablepack) and by tests that need hand-made table files.
// Header-only, so the packer needs none of the game's libraries.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/data/ConfigDefines.h"

namespace game {

class TableWriter {
public:
    // The header: the text "TABTOY" and the version.
    void Header(int32_t version = 2, std::string_view text = "TABTOY") {
        Int(static_cast<int32_t>(text.size()));
        Bytes(text);
        Int(version);
    }

    void Int(int32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Bool(bool v) { out_ += static_cast<char>(v ? 1 : 0); }
    void Text(std::string_view s) {
        Int(static_cast<int32_t>(s.size()));
        Bytes(s);
    }
    void Bytes(std::string_view s) { out_.append(s.data(), s.size()); }

    void Tag(TableType type, int index) { Int(TableTag(type, index)); }

    // One tagged field value, typed by the C++ type of the record's field.
    template <class T>
    void Field(int index, const T& value) {
        Tag(TableTypeOf<T>(), index);
        if constexpr (std::is_same_v<T, int32_t>) Int(value);
        else if constexpr (std::is_same_v<T, float>) Float(value);
        else if constexpr (std::is_same_v<T, std::string>) Text(value);
        else if constexpr (std::is_same_v<T, bool>) Bool(value);
        else Int(static_cast<int32_t>(value));
    }

    // A row of table `table` whose fields are the bytes of `fields`.
    void Row(int table, const TableWriter& fields) {
        Tag(TableType::Row, table);
        Text(fields.bytes());
    }

    // A whole record, every field written (tests; the packer writes only the
    // fields a row carries).
    template <class D>
    void Record(int table, const D& record) {
        TableWriter fields;
        int index = 0;
        D::VisitFields(record, [&](std::string_view, const auto& value) { fields.Field(index++, value); });
        Row(table, fields);
    }

    const std::string& bytes() const { return out_; }

private:
    void Raw(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
    std::string out_;
};

}  // namespace game
