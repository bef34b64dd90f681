// One attribute value as a parameter of a flat-file code.
#pragma once

#include <cstddef>

#include "scanner/byte_stream.h"

namespace flatwell {

// Writes the value unchanged, between double quotes when it holds a space, a
// colon or a full stop: those would end or split the parameter in a code.
void write_attribute_value(scanner::OutputFile& out, const char* value, std::size_t length);

}  // namespace flatwell
