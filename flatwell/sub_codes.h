// The border, indent and object codes that markwell read by their named
// sub-codes are written back in that form: <BR:TP:0.02,0.03,FC:0,0,128>,
// <IN:LF:0.5,FI:-0.25>, <OB:FO:"Pump curve",3,0;BR:AL:0.01,0.03>. The
// first attribute of the start tag tells the form; a tag in the positional
// form is written as any other.
#pragma once

#include <string_view>

#include "scanner/byte_stream.h"
#include "vocabulary/elements.h"

namespace flatwell {

class SubCodeWriter {
public:
    // At the start tag of a code that may have named sub-codes.
    void begin(const vocabulary::Element& e) {
        element_ = &e;
        attribute_ = -1;
        first_attribute_ = true;
        active_ = false;
        written_ = false;
        side_[0] = '\0';
    }
    // At each attribute name of the tag ("LFWIDTH=").
    void attribute(std::string_view name_and_equals);
    // Whether the tag's values are written here, in place of the
    // positional parameter list.
    bool active() const { return active_; }
    void write_value(scanner::OutputFile& out, std::string_view value);
    // At the end of the start tag.
    void end() {
        element_ = nullptr;
        active_ = false;
    }

private:
    void open_side(scanner::OutputFile& out, std::string_view side);

    const vocabulary::Element* element_ = nullptr;
    int attribute_ = -1;  // of the value that follows, in the element's attributes
    bool first_attribute_ = true;
    bool active_ = false;
    bool written_ = false;  // an item of the list is written
    char side_[3] = {};     // the border side whose values are being written
};

}  // namespace flatwell
