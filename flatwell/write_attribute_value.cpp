#include "flatwell/write_attribute_value.h"

namespace flatwell {

void write_attribute_value(scanner::OutputFile& out, const char* value, std::size_t length) {
    bool quoted = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = value[i];
        if (c == ' ' || c == ':' || c == '.') {
            quoted = true;
            break;
        }
    }
    if (quoted) out.put('"');
    out.write(value, length);
    if (quoted) out.put('"');
}

}  // namespace flatwell
