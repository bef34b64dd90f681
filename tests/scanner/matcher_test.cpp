// The packed, minimised tables against a direct simulation of each rule's
// pattern: on random rule sets and inputs the engine must cut exactly the
// tokens that the definition of longest match, priority and trailing
// context gives.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "scanner/pattern.h"
#include "tests/scanner/engine_harness.h"

namespace {

// One rule as an automaton of its own, so no other rule can influence what it matches. Without
// trailing context head_end and final_state are the same state. With it, final_state ends head
// plus trailing, and head_end marks where the token itself may end.
struct RuleAutomaton {
    scanner::Nfa nfa;
    int start = 0;
    int head_end = 0;
    int final_state = 0;
};

// Adds every state reachable by empty moves alone. A state goes on the work list only when it is
// newly inserted, so loops of empty moves still terminate.
std::set<int> closure(const scanner::Nfa& nfa, std::set<int> states) {
    std::vector<int> work(states.begin(), states.end());
    while (!work.empty()) {
        int s = work.back();
        work.pop_back();
        for (int t : nfa.states[s].empty_moves)
            if (states.insert(t).second) work.push_back(t);
    }
    return states;
}

// Lengths n for which input[from, from + n) reaches `target`.
std::vector<bool> match_lengths(const RuleAutomaton& a, int target, const std::string& input, std::size_t from) {
    // One slot for each length from 0 to the bytes left, hence the + 1: with 5 bytes and from = 3
    // the slots are 0, 1 and 2.
    std::vector<bool> ends(input.size() - from + 1, false);
    std::set<int> current = closure(a.nfa, {a.start});
    for (std::size_t n = 0;; ++n) {
        // Tested before a byte is read, so an empty match is recorded as length 0 and the end of
        // input is seen before indexing past it.
        if (current.count(target)) ends[n] = true;
        if (from + n == input.size() || current.empty()) break;
        unsigned char c = static_cast<unsigned char>(input[from + n]);
        std::set<int> next;
        for (int s : current) {
            const auto& st = a.nfa.states[s];
            if (st.to >= 0 && st.on[c]) next.insert(st.to);
        }
        current = closure(a.nfa, next);
    }
    return ends;
}

// Cuts the input by trying every rule at every position. Bytes that no rule matches go to `copied`
// and make no token.
std::vector<engine_test::Token> reference_tokens(const std::vector<scanner::ScanRule>& rules,
                                                 const std::string& input, std::string& copied) {
    std::vector<RuleAutomaton> automata(rules.size());
    for (std::size_t k = 0; k < rules.size(); ++k) {
        auto head = scanner::add_pattern(automata[k].nfa, rules[k].pattern);
        automata[k].start = head.start;
        automata[k].head_end = head.end;
        automata[k].final_state = head.end;
        if (rules[k].trailing != nullptr) {
            auto tail = scanner::add_pattern(automata[k].nfa, rules[k].trailing);
            // The empty move chains head and trailing into one automaton, so a single simulation
            // gives the length of both together.
            automata[k].nfa.states[head.end].empty_moves.push_back(tail.start);
            automata[k].final_state = tail.end;
        }
    }
    std::vector<engine_test::Token> tokens;
    int line = 1;
    std::size_t pos = 0;
    while (pos < input.size()) {
        std::size_t best = 0;
        int winner = -1;
        for (std::size_t k = 0; k < rules.size(); ++k) {
            auto ends = match_lengths(automata[k], automata[k].final_state, input, pos);
            // Visits lengths from the longest down to 1. Length 0 is left out, so a winner takes
            // at least one byte and the outer loop advances.
            for (std::size_t n = ends.size(); n-- > 1;) {
                if (!ends[n]) continue;
                // The length compared includes trailing context. A tie goes to the lower rule
                // number, not to the earlier place in the list. Since n is at least 1 and best
                // starts at 0, rules[winner] is not read while winner is -1.
                if (n > best || (n == best && rules[k].number < rules[winner].number)) {
                    best = n;
                    winner = static_cast<int>(k);
                }
                break;
            }
        }
        std::size_t length = best;
        if (winner < 0) {
            copied += input[pos];
            length = 1;
        } else {
            if (rules[winner].trailing != nullptr) {
                auto heads = match_lengths(automata[winner], automata[winner].head_end, input, pos);
                // Takes the longest head shorter than the whole match, without asking whether the
                // remainder alone matches the trailing pattern. "b+" before "b" on "bbb" matches 3
                // and keeps "bb"; "(ab)+" before "(ab)+c" on "ababc" matches 5 and keeps "abab".
                for (std::size_t r = best; r-- > 0;) {
                    if (r < heads.size() && heads[r]) {
                        length = r;
                        break;
                    }
                }
            }
            // Recorded before the newlines below are counted, so a token carries the line it
            // starts on.
            tokens.push_back({rules[winner].number, input.substr(pos, length), line});
        }
        // Only consumed bytes count: a newline seen as trailing context is counted when a later
        // token or copy takes it.
        for (std::size_t i = 0; i < length; ++i)
            if (input[pos + i] == '\n') ++line;
        pos += length;
    }
    return tokens;
}

struct PoolRule {
    const char* pattern;
    const char* trailing;
};

TEST(TableBuilder, AgreesWithDirectSimulationOnRandomRuleSets) {
    const PoolRule pool[] = {
        {"a", nullptr},       {"ab", nullptr},         {"a+b", nullptr},     {"[ab]+", nullptr},
        {"b*a", nullptr},     {"(ab|ba)+", nullptr},   {"a?b?c", nullptr},   {"[^a]", nullptr},
        {".", nullptr},       {"\\n+", " "},           {"c+", "a|b"},        {"abc", nullptr},
        {"[a-c]+", "\\n"},    {"\\n", nullptr},        {"(a|b)*c", nullptr}, {"b+", "b"},
        {" [a-c]*", nullptr}, {"(ab)+", "(ab)+c"},     {"c", nullptr},       {"a*b+a*", nullptr},
    };
    const std::size_t pool_size = sizeof pool / sizeof pool[0];
    std::mt19937 random(20261222);
    const char alphabet[] = {'a', 'b', 'c', ' ', '\n'};
    for (int round = 0; round < 300; ++round) {
        std::vector<scanner::ScanRule> rules;
        std::set<std::size_t> chosen;
        std::size_t count = 1 + random() % 6;
        while (chosen.size() < count) chosen.insert(random() % pool_size);
        int number = 0;
        for (std::size_t p : chosen) {
            // Steps of 1 to 3 keep the numbers unique, so each tie has one winner, but leave gaps
            // between them.
            number += 1 + static_cast<int>(random() % 3);
            rules.push_back({number, scanner::all_conditions, pool[p].pattern, pool[p].trailing, "r"});
        }
        // Separates list order from rule number, so tables that settled ties by position would
        // give other tokens.
        std::shuffle(rules.begin(), rules.end(), random);
        engine_test::Rules list{rules};
        auto built = scanner::build_tables(list.list());
        for (int trial = 0; trial < 20; ++trial) {
            std::string input;
            // 0 to 29 bytes, so empty input is tried too.
            std::size_t length = random() % 30;
            for (std::size_t i = 0; i < length; ++i) input += alphabet[random() % 5];
            std::string copied;
            auto expected = reference_tokens(rules, input, copied);
            // The same expected tokens must come out with packed_only off and on.
            for (bool packed_only : {false, true}) {
                auto r = engine_test::run(built, input, {}, packed_only);
                ASSERT_EQ(r->tokens, expected) << "round " << round << " input \"" << input << "\"";
                ASSERT_EQ(r->copied, copied);
            }
        }
    }
}

}  // namespace
