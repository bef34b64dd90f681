// The document type declaration that opens every document markwell writes.
#pragma once

#include <string_view>

namespace markwell {

// Its public identifier is the one the FLATFILE catalog maps to the DTD;
// the blank before ">" is part of the line as readers have always seen it.
inline constexpr std::string_view doctype_line =
    "<!DOCTYPE FLATFILE PUBLIC \"-//Quorvane//DTD Folio Views 3.0 Flatfile 301093//EN\" >\n";

}  // namespace markwell
