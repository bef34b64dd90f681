/*
 * Parses a pattern by recursive descent and builds its automaton in the same pass, with no syntax
 * tree between. alternation() calls sequence(), which calls repetition(), then atom(), which
 * returns to alternation() for a group; this nesting sets the precedence. Each level returns a
 * Fragment, a pair of state indices that its caller joins with empty moves. All of them share the
 * one read position. A fault throws PatternError and leaves the states added so far in the
 * automaton.
 */
#include "scanner/pattern.h"

namespace scanner {
namespace {

class PatternParser {
public:
    PatternParser(Nfa& nfa, std::string_view text) : nfa_(nfa), text_(text) {}

    Fragment parse() {
        if (text_.empty()) fail("empty pattern");
        Fragment whole = alternation();
        // alternation() stops only at the end or at a ')' that no group opened, so leftover text
        // means the latter.
        if (pos_ != text_.size()) fail("unexpected ')'");
        return whole;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw PatternError(what + " at offset " + std::to_string(pos_) + " in pattern \"" +
                           std::string(text_) + "\"");
    }

    bool at_end() const { return pos_ >= text_.size(); }
    // The cast keeps bytes from 128 up positive, as bitset indices need. Callers must have checked
    // at_end() first.
    unsigned char peek() const { return static_cast<unsigned char>(text_[pos_]); }

    Fragment empty() {
        int s = nfa_.add_state();
        return {s, s};
    }

    Fragment on_set(const ByteSet& set) {
        int s = nfa_.add_state();
        int e = nfa_.add_state();
        // States are reached by index because add_state() may move the vector's elements; a
        // reference held across it would dangle.
        nfa_.states[s].on = set;
        nfa_.states[s].to = e;
        return {s, e};
    }

    void link(int from, int to) { nfa_.states[from].empty_moves.push_back(to); }

    Fragment alternation() {
        Fragment first = sequence();
        // A single alternative is passed through as it is, with no extra states.
        if (at_end() || peek() != '|') return first;
        int s = nfa_.add_state();
        int e = nfa_.add_state();
        link(s, first.start);
        link(first.end, e);
        // All further alternatives share the same two outer states: "a|b|c" gives s three empty
        // moves, one to each branch.
        while (!at_end() && peek() == '|') {
            ++pos_;
            Fragment next = sequence();
            link(s, next.start);
            link(next.end, e);
        }
        return {s, e};
    }

    Fragment sequence() {
        // The fragment starts as one empty state, so the first piece is linked in like those after
        // it.
        Fragment result = empty();
        bool any = false;
        while (!at_end() && peek() != '|' && peek() != ')') {
            Fragment piece = repetition();
            link(result.end, piece.start);
            result.end = piece.end;
            any = true;
        }
        // Refuses "a|", "|a" and "()", which would otherwise match the empty text unnoticed.
        if (!any) fail("empty alternative");
        return result;
    }

    Fragment repetition() {
        Fragment f = atom();
        // Operators stack from the inside out: in "a+?" the '?' wraps the whole fragment made for
        // "a+". Fresh outer states for each operator keep its skip and loop moves from mixing with
        // those of its neighbours.
        while (!at_end() && (peek() == '*' || peek() == '+' || peek() == '?')) {
            unsigned char op = peek();
            ++pos_;
            int s = nfa_.add_state();
            int e = nfa_.add_state();
            link(s, f.start);
            link(f.end, e);
            if (op != '+') link(s, e);    // may be absent
            if (op != '?') link(f.end, f.start);  // may repeat
            f = {s, e};
        }
        return f;
    }

    Fragment atom() {
        unsigned char c = peek();
        switch (c) {
            case '(': {
                ++pos_;
                Fragment inner = alternation();
                if (at_end() || peek() != ')') fail("missing ')'");
                ++pos_;
                // The group adds no states of its own; it only makes its content one operand for a
                // following operator.
                return inner;
            }
            case '[':
                ++pos_;
                return on_set(byte_class());
            case '.': {
                ++pos_;
                ByteSet set;
                set.set();
                set.reset('\n');
                return on_set(set);
            }
            case '*':
            case '+':
            case '?':
                fail("repetition without an operand");
            case ']':
                fail("unexpected ']'");
            // '|' and ')' never get here, since sequence() stops before them; '^' and '-' are
            // plain bytes outside a set.
            default: {
                ByteSet set;
                set.set(single_byte());
                return on_set(set);
            }
        }
    }

    // One byte, plain or escaped, at the current position.
    unsigned char single_byte() {
        unsigned char c = peek();
        ++pos_;
        if (c != '\\') return c;
        if (at_end()) fail("pattern ends in a backslash");
        c = peek();
        ++pos_;
        switch (c) {
            case 'n':
                return '\n';
            case 't':
                return '\t';
            case 'r':
                return '\r';
            case 'x': {
                int value = 0;
                for (int i = 0; i < 2; ++i) {
                    if (at_end()) fail("\\x needs two hexadecimal digits");
                    int d = hex_digit(peek());
                    if (d < 0) fail("\\x needs two hexadecimal digits");
                    // The first digit is the high one: \x41 gives 4, then 4 * 16 + 1 = 65.
                    value = value * 16 + d;
                    ++pos_;
                }
                return static_cast<unsigned char>(value);
            }
            default:
                return c;
        }
    }

    static int hex_digit(unsigned char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    ByteSet byte_class() {
        ByteSet set;
        bool negated = false;
        // Only a leading '^' negates; later in the set it is an ordinary member.
        if (!at_end() && peek() == '^') {
            negated = true;
            ++pos_;
        }
        bool any = false;
        while (true) {
            if (at_end()) fail("missing ']'");
            // An escaped "\]" starts with the backslash, so it passes this test and joins the set.
            if (peek() == ']') break;
            unsigned char low = single_byte();
            unsigned char high = low;
            // A '-' just before ']' is a member, not a range: "[a-]" holds 'a' and '-', while
            // "[a-c]" holds three letters.
            if (pos_ + 1 < text_.size() && peek() == '-' && text_[pos_ + 1] != ']') {
                ++pos_;
                high = single_byte();
                if (high < low) fail("range out of order");
            }
            // The counter is an int because an unsigned char could never exceed a `high` of 255,
            // and the loop would not end.
            for (int b = low; b <= high; ++b) set.set(static_cast<std::size_t>(b));
            any = true;
        }
        ++pos_;
        if (!any) fail("empty byte set");
        // Flipping covers all 256 values, so "[^a]" also matches a newline, unlike '.'.
        if (negated) set.flip();
        return set;
    }

    Nfa& nfa_;
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

Fragment add_pattern(Nfa& nfa, std::string_view pattern) {
    return PatternParser(nfa, pattern).parse();
}

}  // namespace scanner
