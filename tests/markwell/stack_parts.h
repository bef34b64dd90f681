// The parts the element stack works over, and nothing of a whole run: the
// element table, an output and an error file in memory, and the reporter
// with a line counter that a test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "markwell/diagnostics.h"
#include "markwell/element_stack.h"
#include "markwell/element_table.h"
#include "scanner/byte_stream.h"
#include "scanner/run.h"

namespace markwell_test {

class StackParts : public testing::Test {
protected:
    StackParts() {
        console_out = std::tmpfile();
        console.out = console_out;
        console.err = console_out;
        output.open_memory(&out);
        errors.open_memory(&err);
    }
    ~StackParts() override { std::fclose(console_out); }

    markwell::ElementType& e(markwell::Element which) { return table[which]; }

    // A container pushed and written as a code without parameters.
    void open_plain(markwell::Element which) {
        stack.push(e(which));
        e(which).value_count = 0;
        stack.open_plain_code(markwell::Context::main_text);
    }
    // A code with parameters, completed as the rules complete it.
    void code(markwell::ElementType& element, std::initializer_list<const char*> values) {
        stack.push(element);
        for (const char* v : values) {
            stack.pending.assign(v);
            stack.store_attribute_value();
        }
        if (stack.code_changes(markwell::Context::main_text))
            stack.open_code(markwell::Context::main_text);
        else
            stack.reject_unchanged_start_tag();
    }
    void code(markwell::Element which, std::initializer_list<const char*> values) { code(e(which), values); }

    // What was written since the last call.
    std::string written() {
        output.flush();
        std::string text = out;
        out.clear();
        return text;
    }
    std::string reported() {
        errors.flush();
        return err;
    }
    // What the console received: the fatal messages.
    std::string on_console() {
        std::fflush(console_out);
        std::rewind(console_out);
        std::string text;
        for (int c; (c = std::fgetc(console_out)) != EOF;) text.push_back(static_cast<char>(c));
        return text;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> open;
        for (int p = 1; p <= stack.depth(); ++p) open.push_back(stack.at(p).name());
        return open;
    }

    std::FILE* console_out = nullptr;
    scanner::Console console;
    std::string out, err;
    scanner::OutputFile output, errors;
    long long line_number = 1;
    markwell::ElementTable table;
    markwell::Diagnostics diagnostics{errors, console, line_number};
    markwell::ElementStack stack{table, output, diagnostics};
};

}  // namespace markwell_test
