#include "flatwell/sub_codes.h"

#include "flatwell/write_parameter.h"
#include "vocabulary/escapes.h"

namespace flatwell {
namespace {

// A value that a separator, a blank, a quote or an angle bracket would
// split or end goes in quotes; numbers and flags stand as they are.
void write_item_value(scanner::OutputFile& out, std::string_view value) {
    const bool quoted = value.find_first_of(",;<> \t\n") != std::string_view::npos ||
                        value.find(vocabulary::quote_in_value.document) != std::string_view::npos;
    if (quoted)
        write_parameter(out, value, Quoting::always);
    else
        write_parameter_text(out, value);
}

}  // namespace

void SubCodeWriter::attribute(std::string_view name_and_equals) {
    if (element_ == nullptr) return;
    const std::string_view name = name_and_equals.substr(0, name_and_equals.size() - 1);
    attribute_ = -1;
    for (std::size_t i = 0; i < element_->attributes.size() && attribute_ < 0; ++i)
        if (name == element_->attributes[i].name) attribute_ = static_cast<int>(i);
    if (first_attribute_) {
        first_attribute_ = false;
        active_ = attribute_ >= 0 && element_->attributes[static_cast<std::size_t>(attribute_)].sub_code;
        // A tag in the positional form is written as any other: its other
        // names need no looking up.
        if (!active_) element_ = nullptr;
    }
}

void SubCodeWriter::open_side(scanner::OutputFile& out, std::string_view side) {
    if (written_) out.put(',');
    out.write(side);
    out.put(':');
    side_[0] = side[0];
    side_[1] = side[1];
    written_ = true;
}

void SubCodeWriter::write_value(scanner::OutputFile& out, std::string_view value) {
    if (attribute_ < 0 || value.empty()) return;
    const std::string_view name = element_->attributes[static_cast<std::size_t>(attribute_)].name;
    const std::string_view element = element_->name;
    const bool last = attribute_ + 1 == static_cast<int>(element_->attributes.size());
    if (last) {
        // What the code held besides, as it stood.
        if (written_) out.put(';');
        write_code_text(out, value);
    } else if (element == "OB") {
        if (name == "OBTYPE") {
            write_parameter_text(out, value);
            out.put(':');
        } else if (name == "OBJECT") {
            write_parameter(out, value, Quoting::always);
        } else if (name == "OBBORDER" || name == "OBSHADE") {
            out.write(name == "OBBORDER" ? ";BR:" : ";SD:");
            write_code_text(out, value);
        } else {
            out.put(',');  // the width and the height
            write_item_value(out, value);
        }
    } else if (name.ends_with("INDENT")) {
        open_side(out, name.substr(0, 2));
        write_item_value(out, value);
    } else {
        // A border side: its width opens it, its space and colour follow.
        const std::string_view side = name.substr(0, 2);
        const bool open = side_[0] == side[0] && side_[1] == side[1];
        if (name.ends_with("WIDTH")) {
            open_side(out, side);
            write_item_value(out, value);
        } else {
            if (!open) open_side(out, side);
            out.write(name.ends_with("COLOR") ? ",FC:" : ",");
            if (name.ends_with("COLOR"))
                write_code_text(out, value);
            else
                write_item_value(out, value);
        }
    }
    written_ = true;
}

}  // namespace flatwell
