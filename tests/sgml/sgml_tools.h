// The outside tools that the document-type tests run: OpenSP's parser and
// converter, the manual-page viewer and an XML checker. Finding them,
// installing them where the tests may, and reading back what they report.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace sgml_testing {

// A tool found on PATH, or the reason why it is not there.
struct Tool {
    std::string path;    // "" when missing
    std::string reason;  // why it is missing, for the skip message

    explicit operator bool() const { return !path.empty(); }
};

// Looks `program` up on PATH. Where it is missing and the tests run as root,
// the Debian package `package` is installed first (one install at a time,
// since the tests run in parallel).
Tool find_tool(const std::string& program, const std::string& package);

// Held while the tests install or remove Debian packages: dpkg takes one
// change at a time, and a test that waited finds the system as the other
// left it. A test that holds it must not call find_tool.
class PackageLock {
public:
    PackageLock();
    ~PackageLock();
    PackageLock(const PackageLock&) = delete;
    PackageLock& operator=(const PackageLock&) = delete;

private:
    int fd_;
};

// What onsgmls made of one document, parsed with the catalog given.
struct Validation {
    int exit_status = -1;
    std::string messages;  // its errors and warnings, one a line
    std::string esis;      // the document as the parser read it

    bool valid() const { return exit_status == 0 && messages.empty(); }
};

Validation validate(const Tool& onsgmls, const std::string& catalog, const std::string& document_path);

// Validates many documents, several parsers at a time; the results come in
// the order of the paths, without the parsed documents.
std::vector<Validation> validate_all(const Tool& onsgmls, const std::string& catalog,
                                     const std::vector<std::string>& document_paths);

// The messages, each followed by the line of the document it points at,
// so that a failing test shows every error in its context.
std::string explain(const Validation& validation, const std::string& document_path);

// The element names, and "ELEMENT ATTRIBUTE" for every attribute given a
// value, that occur in a parsed document.
std::set<std::string> vocabulary_used(const std::string& esis);

}  // namespace sgml_testing
