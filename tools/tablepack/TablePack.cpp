// tablepack OUTPUT TABLE_DIR [TEMPLATE_DIR]
// Packs the readable table sources (TABLE_DIR/<Table>.json, one per table, a
// JSON array of rows; comments allowed) into the game's "Config" table file.
// A row is an object of field names and values; fields it leaves out keep the
// record's defaults in the game, except the table's index field and `Prefab`,
// which every row gives. Enumerations are written by name or number.
// Unknown or missing fields, values of the wrong kind or out of the field's
// range, repeated index keys and (given TEMPLATE_DIR) a `Prefab` naming no
// template stop the build with a message naming the file, the row and the field.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/data/ConfigDefines.h"
#include "frame/data/TableWriter.h"

namespace {

using nlohmann::json;
using game::TableWriter;

struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
T Convert(const json& v, const std::string& where) {
    if constexpr (std::is_same_v<T, int32_t>) {
        if (!v.is_number()) throw PackError(where + ": expected an integer");
        double d = v.get<double>();
        if (d != std::trunc(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
            throw PackError(where + ": expected a 32-bit integer");
        return static_cast<int32_t>(d);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!v.is_number()) throw PackError(where + ": expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            throw PackError(where + ": " + v.dump() + " is out of a float's range");
        return static_cast<float>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) throw PackError(where + ": expected a text");
        return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) throw PackError(where + ": expected true or false");
        return v.get<bool>();
    } else {
        if (v.is_number_integer()) {
            const double d = v.get<double>();
            if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
                throw PackError(where + ": " + v.dump() + " is out of range");
            return static_cast<T>(v.get<int32_t>());
        }
        if (v.is_string()) {
            if (auto e = game::EnumFromString<T>(v.get<std::string>())) return *e;
            throw PackError(where + ": no value named '" + v.get<std::string>() + "'");
        }
        throw PackError(where + ": expected a value name");
    }
}

// The field each indexed table is looked up by; a repeat fails the game's load.
const char* IndexField(std::string_view table) {
    if (table == "Player") return "Character";
    if (table == "Enemy" || table == "ColosseumEnemy" || table == "BossRush") return "Key";
    if (table == "Item" || table == "Weapon" || table == "WeaponBuff" || table == "Pet") return "ID";
    return nullptr;
}

// The template folder the game looks a table's `Prefab` up in ("Enemy/" + Prefab ...).
const char* TemplateFolder(std::string_view table) {
    for (const char* t : {"Player", "Enemy", "Item", "Weapon", "Pet"})
        if (table == t) return t;
    return nullptr;
}

template <class D>
int PackTable(int table, const std::string& name, const std::filesystem::path& dir,
              const std::filesystem::path& templates, TableWriter& out) {
    std::filesystem::path file = dir / (name + ".json");
    if (!std::filesystem::exists(file)) return 0;
    std::ifstream in(file);
    json rows;
    try {
        rows = json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw PackError(file.string() + ": " + e.what());
    }
    if (!rows.is_array()) throw PackError(file.string() + ": expected an array of rows");

    const char* indexField = IndexField(name);
    std::set<std::string> seenKeys;
    int count = 0;
    for (const json& row : rows) {
        std::string where = file.string() + " row " + std::to_string(count + 1);
        if (!row.is_object()) throw PackError(where + ": expected an object");
        for (auto it = row.begin(); it != row.end(); ++it) {
            bool known = false;
            D probe;
            D::VisitFields(probe, [&](std::string_view field, auto&) { known = known || field == it.key(); });
            if (!known) throw PackError(where + ": " + name + " has no field '" + it.key() + "'");
        }
        D record;
        TableWriter fields;
        int index = 0;
        std::string indexKey;
        D::VisitFields(record, [&](std::string_view field, auto& value) {
            using T = std::remove_reference_t<decltype(value)>;
            const std::string at = where + " field " + std::string(field);
            auto it = row.find(std::string(field));
            const bool required = field == "Prefab" || (indexField && field == indexField);
            if (it == row.end() && required) throw PackError(at + ": missing (every " + name + " row gives it)");
            if (it != row.end()) {
                value = Convert<T>(*it, at);
                fields.Field(index, value);
            }
            if constexpr (std::is_same_v<T, std::string>) {
                const char* folder = TemplateFolder(name);
                if (field == "Prefab" && folder && !templates.empty()) {
                    const std::string path = std::string(folder) + "/" + value;
                    if (value.empty() || !std::filesystem::is_regular_file(templates / (path + ".json")))
                        throw PackError(at + ": no template '" + path + "' in " + templates.string());
                }
            }
            if (indexField && field == indexField) {
                if constexpr (std::is_same_v<T, std::string>) indexKey = value;
                else indexKey = std::to_string(static_cast<long long>(value));
            }
            ++index;
        });
        if (indexField && !seenKeys.insert(indexKey).second)
            throw PackError(where + ": " + std::string(indexField) + " " + indexKey + " is already used");
        out.Row(table, fields);
        ++count;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: tablepack OUTPUT TABLE_DIR [TEMPLATE_DIR]\n";
        return 2;
    }
    std::filesystem::path output = argv[1];
    std::filesystem::path dir = argv[2];
    std::filesystem::path templates = argc == 4 ? argv[3] : "";
    TableWriter out;
    out.Header();
    int total = 0;
    try {
        game::ForEachTableType([&]<class D>(int table, const char* name) { total += PackTable<D>(table, name, dir, templates, out); });
    } catch (const PackError& e) {
        std::cerr << "tablepack: " << e.what() << "\n";
        return 1;
    }

    std::error_code ec;
    std::filesystem::create_directories(output.parent_path(), ec);
    std::filesystem::path tmp = output;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.bytes().data(), std::streamsize(out.bytes().size()));
        if (!f) {
            std::cerr << "tablepack: can't write " << tmp << "\n";
            return 1;
        }
    }
    std::filesystem::rename(tmp, output, ec);
    if (ec) {
        std::cerr << "tablepack: can't write " << output << ": " << ec.message() << "\n";
        return 1;
    }
    std::cout << "tablepack: " << total << " rows into " << output.string() << "\n";
    return 0;
}
