// Random flat files for validating markwell's output: codes of every kind
// in random order, so that they overlap, outlive their paragraphs and
// records, end without having started, and meet the constructs around them.
#pragma once

#include <cstdint>
#include <string>

namespace sgml_testing {

// The definition file that goes with every generated flat file.
extern const char generated_definition_file[];

// The same seed gives the same flat file of about `codes` codes and words,
// on any machine. Nothing in it leads markwell into one of the forms that
// no DTD accepts, nor to a stop (an unknown level, 31 open fields, a token
// of 100 bytes).
std::string generate_flat_file(std::uint32_t seed, int codes);

}  // namespace sgml_testing
