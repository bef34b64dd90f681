#include "scanner/table_writer.h"

#include <cstdio>
#include <stdexcept>

namespace scanner {
namespace {

template <class T>
void append_array(std::string& out, const char* type, const char* name, const std::vector<T>& values) {
    out += "const ";
    out += type;
    out += " ";
    out += name;
    out += "[] = {";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % 16 == 0) out += "\n    ";
        out += std::to_string(static_cast<long>(values[i]));
        out += ",";
    }
    out += "\n};\n\n";
}

void append_run_stops(std::string& out, const std::vector<StopRanges>& stops) {
    auto list = [](const std::uint8_t* v) {
        std::string text = "{";
        for (int i = 0; i < StopRanges::max_ranges; ++i) text += std::to_string(v[i]) + ",";
        return text + "}";
    };
    out += "const scanner::StopRanges run_stops[] = {\n";
    for (const StopRanges& r : stops)
        out += "    {" + std::to_string(r.count) + ", " + list(r.lo) + ", " + list(r.hi) + "},\n";
    out += "};\n\n";
}

std::string state_type(const BuiltTables& t) {
    return t.state_width == 1 ? "std::uint8_t" : "std::uint16_t";
}

void write_file(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot create " + path);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::string table_header_text(const RuleList& rules, const BuiltTables& tables) {
    std::string out;
    out += "// Scanner tables of ";
    out += rules.program;
    out += ", built from its rule list. Generated at build time; do not edit.\n";
    out += "#pragma once\n\n#include <cstdint>\n\n#include \"scanner/scan_tables.h\"\n\n";
    out += "namespace ";
    out += rules.program;
    out += " {\n\nusing State = " + state_type(tables) + ";\n";
    out += "extern const scanner::ScanTables<State> scan_tables;\n\n}\n";
    return out;
}

std::string table_source_text(const RuleList& rules, const BuiltTables& tables) {
    const std::string st = state_type(tables);
    std::string out;
    out += "// Scanner tables of ";
    out += rules.program;
    out += ": " + std::to_string(tables.state_count) + " states, " +
           std::to_string(tables.last_index + 1) + " packed transitions, " +
           std::to_string(rules.rule_count) + " rules.\n// Generated at build time; do not edit.\n";
    out += "#include \"";
    out += rules.program;
    out += "/";
    out += rules.program;
    out += "_tables.h\"\n\nnamespace ";
    out += rules.program;
    out += " {\nnamespace {\n\n";
    append_array(out, st.c_str(), "begin_state", tables.begin_state);
    append_array(out, "std::int16_t", "base", tables.base);
    append_array(out, st.c_str(), "next", tables.next);
    append_array(out, st.c_str(), "check", tables.check);
    append_array(out, st.c_str(), "default_state", tables.default_state);
    append_array(out, "std::uint16_t", "accept_start", tables.accept_start);
    append_array(out, "std::uint16_t", "accept_list", tables.accept_list);
    append_array(out, "std::uint8_t", "trailing_sets", tables.trailing_sets);
    append_array(out, "std::uint8_t", "byte_class", tables.byte_class);
    append_array(out, st.c_str(), "class_next", tables.class_next);
    append_array(out, "std::uint8_t", "state_flags", tables.state_flags);
    append_run_stops(out, tables.run_stops);
    out += "}  // namespace\n\nextern const scanner::ScanTables<State> scan_tables = {\n";
    out += "    begin_state, base, next, check, default_state, accept_start, accept_list, trailing_sets,\n";
    out += "    " + std::to_string(tables.state_count) + ", " + std::to_string(tables.jam_state) + ", " +
           std::to_string(tables.last_index) + ", " + std::to_string(tables.set_width) + ", " +
           std::to_string(tables.start_condition_count) + ",\n    byte_class, class_next, state_flags, " +
           std::to_string(tables.class_count) + ", run_stops,\n};\n\n}\n";
    return out;
}

void write_table_files(const RuleList& rules, const std::string& header_path,
                       const std::string& source_path) {
    BuiltTables tables = build_tables(rules);
    write_file(header_path, table_header_text(rules, tables));
    write_file(source_path, table_source_text(rules, tables));
}

}  // namespace scanner
