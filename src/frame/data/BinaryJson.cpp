/*
 * Turns a JSON tree into tagged bytes and back. Writing walks the tree recursively and appends
 * each node to one output string. Reading moves a cursor over the caller's bytes: Node reads a tag
 * and then recurses for nested values, through Members for objects, until one root is complete. A
 * failed read returns false, which unwinds the whole recursion while the first reason stays in the
 * reader. The Base64 pair wraps the same two paths.
 */
#include "frame/data/BinaryJson.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/data/Base64.h"

namespace game::BinaryJson {
namespace {

// Integers and doubles are copied with memcpy in both directions, so the host's byte order is the
// format's byte order.
static_assert(std::endian::native == std::endian::little, "the binary form is written as in memory");

enum Tag : uint8_t { kArray = 1, kObject = 2, kString = 3, kNumber = 4, kNull = 5, kBool = 6 };

void PutInt32(std::string& out, int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

// The length goes out seven bits at a time, lowest first, with the high bit set while more follow:
// 300 becomes 0xAC 0x02. A length below 128 takes one byte.
void PutString(std::string& out, std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
    out.append(s.data(), s.size());
}

void PutDouble(std::string& out, double d) {
    char b[8];
    std::memcpy(b, &d, 8);
    out.append(b, 8);
}

// A fresh identifier in its 36-character text form, for members read with an
// empty key (which the document model cannot tell apart otherwise).
std::string NewGuid() {
    // One generator per thread, so calls need no lock. Two 32-bit draws fill the 64-bit seed.
    thread_local std::mt19937_64 gen{std::random_device{}() ^ (uint64_t(std::random_device{}()) << 32)};
    uint64_t hi = gen(), lo = gen();
    hi = (hi & ~0xF000ull) | 0x4000ull;                          // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);          // variant 1
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned(hi >> 16 & 0xFFFF),
                  unsigned(hi & 0xFFFF), unsigned(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return std::string(buf, 36);
}

// Storage is reserved up to this many entries at once and grows as nodes are
// actually read, so nested counts cannot claim more memory than the data holds.
constexpr size_t kReserveCap = 1024;

// A cursor over borrowed bytes, with p never passing end. Reads do not check for an earlier
// failure, so a caller must stop at the first false.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    std::string error;

    size_t Left() const { return size_t(end - p); }

    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    bool Bytes(void* dst, size_t n) {
        // Comparing with the bytes left, rather than computing p + n, avoids forming a pointer
        // past the end.
        if (Left() < n) return Fail("Error deserializing JSON. Unexpected end of data");
        std::memcpy(dst, p, n);
        p += n;
        return true;
    }

    bool Int32(int32_t& v) { return Bytes(&v, 4); }

    bool String(std::string& s) {
        uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            // Reached when the fifth byte still has its continuation bit set, since shifts 0 to 28
            // cover the five bytes allowed.
            if (shift == 35) return Fail("Error deserializing JSON. Bad string length");
            uint8_t b;
            if (!Bytes(&b, 1)) return false;
            n |= uint32_t(b & 0x7F) << shift;
            // The fifth byte lands at bit 28, where only four bits of a uint32_t remain, so its
            // bits 4 to 6 must be clear or they would be lost.
            if (shift == 28 && (b & 0x70)) return Fail("Error deserializing JSON. Bad string length");
            if (!(b & 0x80)) break;
        }
        if (n > 0x7FFFFFFFu) return Fail("Error deserializing JSON. Bad string length");
        if (n > Left()) return Fail("Error deserializing JSON. String longer than the data");
        s.assign(reinterpret_cast<const char*>(p), n);
        p += n;
        return true;
    }

    // A count of nodes that each take at least `minBytes`; refused before
    // anything is allocated for it when the data cannot hold that many.
    bool Count(int32_t& n, size_t minBytes) {
        if (!Int32(n)) return false;
        // Dividing the bytes left avoids an overflowing product: with 10 bytes left and minBytes
        // 2, a count of 6 is refused because 10 / 2 is 5. A negative count passes here, and the
        // callers read it as empty.
        if (n > 0 && size_t(n) > Left() / minBytes) return Fail("Error deserializing JSON. Count larger than the data");
        return true;
    }

    bool Node(Json& out, int depth) {
        // The root is depth 0, so a node at depth kMaxDepth is still read. The limit bounds the
        // recursion and with it the stack that hostile or damaged data can use.
        if (depth > kMaxDepth) return Fail("Error deserializing JSON. Nesting too deep");
        uint8_t tag;
        if (!Bytes(&tag, 1)) return false;
        switch (tag) {
            case kArray: {
                int32_t n;
                // One byte is the least an element can take: a null is just its tag.
                if (!Count(n, 1)) return false;
                out = Json::array();
                if (n < 1) return true;
                auto& arr = out.get_ref<Json::array_t&>();
                arr.reserve(std::min(size_t(n), kReserveCap));
                // Each element is built in place inside the array. The reference handed down stays
                // valid because this array does not grow again until that element is finished.
                for (int32_t i = 0; i < n; ++i)
                    if (!Node(arr.emplace_back(), depth + 1)) return false;
                return true;
            }
            case kObject: {
                int32_t n;
                // The smallest member takes two bytes: a zero length for an empty key and the tag
                // of a null.
                if (!Count(n, 2)) return false;
                out = Json::object();
                if (n < 1) return true;
                return Members(out, n, depth);
            }
            case kString: {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case kNumber: {
                double d;
                if (!Bytes(&d, 8)) return false;
                // Numbers come back as floating point, also those that were integers when written.
                out = d;
                return true;
            }
            case kNull: out = nullptr; return true;
            case kBool: {
                uint8_t b;
                if (!Bytes(&b, 1)) return false;
                out = b != 0;
                return true;
            }
            default: {
                std::string name = tag == 7 ? "None" : tag == 255 ? "Custom" : std::to_string(tag);
                return Fail("Error deserializing JSON. Unknown tag: " + name);
            }
        }
    }

    // Members in file order; a repeated key replaces the earlier value in its place.
    bool Members(Json& out, int32_t n, int depth) {
        auto& map = out.get_ref<Json::object_t&>();
        using Container = Json::object_t::Container;
        // Working on the underlying vector lets members be appended without the ordered map's own
        // search for the key. Keeping keys unique is therefore up to the loop below.
        Container& items = map;
        items.reserve(std::min(size_t(n), kReserveCap));
        // The views point at the keys stored in items, so they hold only while those strings stay
        // where they are.
        std::unordered_map<std::string_view, size_t> index;  // only for wide objects
        constexpr int32_t kLinear = 16;
        for (int32_t i = 0; i < n; ++i) {
            std::string key;
            if (!String(key)) return false;
            // The replacement happens before the duplicate search, so two members with empty keys
            // both survive instead of the second overwriting the first.
            if (key.empty()) key = NewGuid();
            Json value;
            if (!Node(value, depth + 1)) return false;
            size_t found = items.size();
            // Up to 16 members a plain scan does the search and the index stays empty.
            if (n <= kLinear) {
                for (size_t k = 0; k < items.size(); ++k)
                    if (items[k].first == key) found = k;
            } else if (auto it = index.find(key); it != index.end()) {
                found = it->second;
            }
            if (found < items.size()) {
                items[found].second = std::move(value);
                continue;
            }
            // This must be tested before the append, because afterwards the old capacity is gone.
            // With at most 1024 members the reserve covers them all and no rebuild happens; a
            // wider object can first need one at its 1025th distinct key.
            bool moved = items.size() == items.capacity();
            items.emplace_back(std::move(key), std::move(value));
            if (n > kLinear) {
                if (moved) {  // the keys' storage moved with the vector
                    index.clear();
                    for (size_t k = 0; k < items.size(); ++k) index.emplace(items[k].first, k);
                } else {
                    index.emplace(items.back().first, items.size() - 1);
                }
            }
        }
        return true;
    }
};

// The mirror of Reader::Node: each case writes the tag and then the payload in the order the
// reader expects. The counts come from the node itself, so they match the elements that follow.
void WriteNode(const Json& node, std::string& out) {
    switch (node.type()) {
        case Json::value_t::array:
            out += char(kArray);
            PutInt32(out, static_cast<int32_t>(node.size()));
            for (const Json& e : node) WriteNode(e, out);
            return;
        case Json::value_t::object:
            out += char(kObject);
            PutInt32(out, static_cast<int32_t>(node.size()));
            for (auto it = node.begin(); it != node.end(); ++it) {
                PutString(out, it.key());
                WriteNode(it.value(), out);
            }
            return;
        case Json::value_t::string:
            out += char(kString);
            PutString(out, node.get_ref<const std::string&>());
            return;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            out += char(kNumber);
            // A double holds integers exactly up to 2^53; larger ones may be rounded.
            PutDouble(out, node.get<double>());
            return;
        case Json::value_t::boolean:
            out += char(kBool);
            out += char(node.get<bool>() ? 1 : 0);
            return;
        // Binary and discarded nodes have no tag of their own and are written as null.
        case Json::value_t::null:
        case Json::value_t::binary:
        case Json::value_t::discarded:
            out += char(kNull);
            return;
    }
}

}  // namespace

void Write(const Json& node, std::string& out) { WriteNode(node, out); }

std::string Encode(const Json& node) {
    std::string out;
    WriteNode(node, out);
    return out;
}

// The reader works directly on the caller's bytes, and strings are copied out, so the result does
// not depend on them afterwards. On success *error is left untouched.
std::optional<Json> Decode(std::string_view bytes, std::string* error) {
    Reader r{reinterpret_cast<const uint8_t*>(bytes.data()), reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size(),
             {}};
    Json root;
    if (!r.Node(root, 0)) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return root;
}

std::string ToBase64(const Json& node) { return Base64::Encode(Encode(node)); }

std::optional<Json> FromBase64(std::string_view text, std::string* error) {
    auto bytes = Base64::Decode(text);
    if (!bytes) {
        if (error) *error = "Not valid Base64";
        return std::nullopt;
    }
    return Decode(*bytes, error);
}

}  // namespace game::BinaryJson
