/*
 * Turns a list of scanner rules into the tables a scan loop runs on. The patterns first become one
 * nondeterministic automaton with a start state per start condition. Subset construction over byte
 * classes makes it deterministic, states that cannot reach acceptance are folded into state 0, and
 * partition refinement merges equivalent states. build_tables then renumbers what is left, writes
 * accept lists and trailing-context sets, packs the transitions, and derives the byte-class rows
 * from the packed form. The stages depend on this order, as each works on the states left by the
 * one before. Input beyond a checked limit ends in std::runtime_error.
 */
#include "scanner/table_builder.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "scanner/pattern.h"
#include "scanner/scan.h"

namespace scanner {
namespace {

// A rule number takes the low nine bits of a 16-bit accept entry, so 511 is the largest that stays
// clear of the trailing index above it.
constexpr int kMaxAction = 511;
// Seven bits of the accept entry are left for the trailing index, stored from 1 up because 0 means
// no trailing context. The largest entry, 511 | (127 << 9), is 65535 and just fits 16 bits.
constexpr int kMaxTrailingRules = 127;
// The largest signed 16-bit value. It bounds the bases that pack finds by search as well as the
// one it sets past the end of the arrays.
constexpr int kMaxBase = 32767;

// The automaton of the whole rule list, before it is made deterministic.
struct RuleAutomaton {
    Nfa nfa;
    std::vector<int> condition_start;  // NFA start state per start condition
    std::vector<int> accept_rule;      // per NFA state: rule number, or -1
    std::vector<int> head_end_trailing;  // per NFA state: trailing index (0-based), or -1
    int trailing_count = 0;
};

// Adds all patterns to one NFA and joins them through a start state per condition. Accepting
// states and head ends are collected as pairs along the way, because the per-state arrays can be
// sized only once the last state has been added.
RuleAutomaton make_automaton(const RuleList& list) {
    RuleAutomaton a;
    std::set<int> numbers;
    std::vector<std::pair<int, int>> rule_starts;  // (rule index, start state)
    std::vector<std::pair<int, int>> finals;       // (state, rule number)
    std::vector<std::pair<int, int>> head_ends;    // (state, trailing index)
    for (std::size_t i = 0; i < list.rule_count; ++i) {
        const ScanRule& rule = list.rules[i];
        if (rule.number < 0 || rule.number > kMaxAction)
            throw std::runtime_error("rule number out of range: " + std::to_string(rule.number));
        if (!numbers.insert(rule.number).second)
            throw std::runtime_error("rule number used twice: " + std::to_string(rule.number));
        Fragment head = add_pattern(a.nfa, rule.pattern);
        int final_state = head.end;
        if (rule.trailing != nullptr) {
            if (a.trailing_count == kMaxTrailingRules)
                throw std::runtime_error("too many trailing-context rules");
            Fragment tail = add_pattern(a.nfa, rule.trailing);
            // The tail continues where the head ends, so the rule accepts only after both have
            // matched. The head's end is remembered separately, to let the tables say where the
            // token proper may stop.
            a.nfa.states[head.end].empty_moves.push_back(tail.start);
            final_state = tail.end;
            // Trailing indexes follow rule order. build_tables counts the same rules again in the
            // same order to get this index plus one, so the two loops must agree on which rules
            // count.
            head_ends.emplace_back(head.end, a.trailing_count++);
        }
        rule_starts.emplace_back(static_cast<int>(i), head.start);
        finals.emplace_back(final_state, rule.number);
    }
    // A condition's start state has no bytes of its own, just empty moves to the rules active in
    // it. With no active rule it leads nowhere and is later folded into the dead state.
    for (int c = 0; c < list.start_condition_count; ++c) {
        int start = a.nfa.add_state();
        for (auto [index, rule_start] : rule_starts) {
            const ScanRule& rule = list.rules[index];
            // Conditions are numbered in steps of two here, matching the two begin_state entries
            // that build_tables writes per condition.
            if ((rule.conditions & condition_bit(2 * c)) != 0)
                a.nfa.states[start].empty_moves.push_back(rule_start);
        }
        a.condition_start.push_back(start);
    }
    a.accept_rule.assign(a.nfa.states.size(), -1);
    a.head_end_trailing.assign(a.nfa.states.size(), -1);
    for (auto [state, number] : finals) a.accept_rule[state] = number;
    for (auto [state, index] : head_ends) a.head_end_trailing[state] = index;
    return a;
}

// Byte classes: bytes that no transition of the automaton tells apart.
std::vector<int> byte_classes(const Nfa& nfa, int& class_count) {
    // All bytes start in one class, and each distinct transition set splits the classes by
    // membership. With the sets {a} and then {a, b}, the first gives a class 1 and the rest class
    // 0; the second keeps those two and moves b to class 2.
    std::vector<int> cls(256, 0);
    class_count = 1;
    std::set<std::string> seen_sets;
    for (const Nfa::State& s : nfa.states) {
        if (s.to < 0) continue;
        std::string key = s.on.to_string();
        // A set seen before would split nothing further, so it is skipped.
        if (!seen_sets.insert(key).second) continue;
        std::map<std::pair<int, bool>, int> split;
        for (int b = 0; b < 256; ++b) {
            auto k = std::make_pair(cls[b], static_cast<bool>(s.on[b]));
            auto it = split.find(k);
            if (it == split.end()) it = split.emplace(k, static_cast<int>(split.size())).first;
            cls[b] = it->second;
        }
        class_count = static_cast<int>(split.size());
    }
    return cls;
}

using StateSet = std::vector<int>;  // sorted NFA states

// Follows empty moves from the seeds until no new state turns up. States are marked when they are
// pushed, so cycles of empty moves end and no state is listed twice.
StateSet closure(const Nfa& nfa, StateSet seeds) {
    std::vector<char> in(nfa.states.size(), 0);
    std::vector<int> work;
    for (int s : seeds) {
        if (!in[s]) {
            in[s] = 1;
            work.push_back(s);
        }
    }
    StateSet result;
    while (!work.empty()) {
        int s = work.back();
        work.pop_back();
        result.push_back(s);
        for (int t : nfa.states[s].empty_moves) {
            if (!in[t]) {
                in[t] = 1;
                work.push_back(t);
            }
        }
    }
    // The set serves as a map key in make_deterministic, where equal sets must compare equal
    // whatever order they were found in.
    std::sort(result.begin(), result.end());
    return result;
}

// The deterministic automaton over byte classes; state 0 is the dead state.
struct Dfa {
    int class_count = 0;
    std::vector<int> byte_class;
    std::vector<std::vector<int>> moves;        // per state, per class
    std::vector<std::vector<int>> accepts;      // per state: rule numbers, ascending
    std::vector<std::vector<int>> head_ends;    // per state: trailing indexes
    std::vector<int> condition_begin;
};

// Subset construction: each DFA state is a set of NFA states, numbered in order of discovery. The
// row of a state is computed by trying one byte per class, which is enough because no transition
// separates bytes of the same class.
Dfa make_deterministic(const RuleAutomaton& a) {
    Dfa d;
    d.byte_class = byte_classes(a.nfa, d.class_count);
    std::vector<int> representative(static_cast<std::size_t>(d.class_count), -1);
    for (int b = 0; b < 256; ++b)
        if (representative[d.byte_class[b]] < 0) representative[d.byte_class[b]] = b;

    std::map<StateSet, int> index;
    std::vector<StateSet> sets;
    // Gives a set its number, adding it to the end of the list if it is new.
    auto intern = [&](StateSet set) {
        auto it = index.find(set);
        if (it != index.end()) return it->second;
        int id = static_cast<int>(sets.size());
        index.emplace(set, id);
        sets.push_back(std::move(set));
        return id;
    };
    // Must come first: the empty set has to get number 0, which the rows below and
    // fold_dead_states take to be the dead state.
    intern({});  // the dead state
    for (int start : a.condition_start) d.condition_begin.push_back(intern(closure(a.nfa, {start})));

    // The list grows while it is walked, so it is indexed afresh each time; the loop ends when no
    // row yields a new set. An iterator or reference held across intern could dangle.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        std::vector<int> row(static_cast<std::size_t>(d.class_count), 0);
        for (int c = 0; c < d.class_count; ++c) {
            StateSet seeds;
            for (int s : sets[i]) {
                const Nfa::State& ns = a.nfa.states[s];
                if (ns.to >= 0 && ns.on[representative[c]]) seeds.push_back(ns.to);
            }
            // The closure of non-empty seeds is itself non-empty, so a real target never comes out
            // as state 0.
            row[c] = seeds.empty() ? 0 : intern(closure(a.nfa, seeds));
        }
        d.moves.push_back(std::move(row));
    }
    for (const StateSet& set : sets) {
        std::vector<int> acc;
        std::vector<int> heads;
        for (int s : set) {
            if (a.accept_rule[s] >= 0) acc.push_back(a.accept_rule[s]);
            if (a.head_end_trailing[s] >= 0) heads.push_back(a.head_end_trailing[s]);
        }
        std::sort(acc.begin(), acc.end());
        std::sort(heads.begin(), heads.end());
        d.accepts.push_back(std::move(acc));
        d.head_ends.push_back(std::move(heads));
    }
    return d;
}

// States from which no accepting state can be reached behave like the dead
// state: fold them into it, so that the scanner stops reading as soon as no
// longer match is possible.
void fold_dead_states(Dfa& d) {
    // Works backwards from the accepting states over reversed transitions; whatever is not reached
    // is dead. State 0 accepts nothing and moves only to itself, so it always counts as dead.
    const int n = static_cast<int>(d.moves.size());
    std::vector<std::vector<int>> reverse(static_cast<std::size_t>(n));
    for (int s = 0; s < n; ++s)
        for (int t : d.moves[s]) reverse[t].push_back(s);
    std::vector<char> live(static_cast<std::size_t>(n), 0);
    std::vector<int> work;
    for (int s = 0; s < n; ++s) {
        if (!d.accepts[s].empty()) {
            live[s] = 1;
            work.push_back(s);
        }
    }
    while (!work.empty()) {
        int s = work.back();
        work.pop_back();
        for (int p : reverse[s]) {
            if (!live[p]) {
                live[p] = 1;
                work.push_back(p);
            }
        }
    }
    for (int s = 0; s < n; ++s) {
        if (!live[s]) {
            std::fill(d.moves[s].begin(), d.moves[s].end(), 0);
            // Head ends are part of the key in minimal_blocks. Left in place, they would keep this
            // state out of the dead state's block.
            d.head_ends[s].clear();
        }
        for (int& t : d.moves[s])
            if (!live[t]) t = 0;
    }
    // A condition in which nothing can match begins in the dead state.
    for (int& b : d.condition_begin)
        if (!live[b]) b = 0;
}

// Moore's partition refinement. Returns the block of every state.
std::vector<int> minimal_blocks(const Dfa& d, int& block_count) {
    const int n = static_cast<int>(d.moves.size());
    std::vector<int> block(static_cast<std::size_t>(n));
    {
        // States start in the same block only if their whole accept lists and head ends agree, not
        // just their first rule, since all of these go into the tables per state.
        std::map<std::pair<std::vector<int>, std::vector<int>>, int> initial;
        for (int s = 0; s < n; ++s) {
            // The dead state and everything equal to it form one block.
            auto key = std::make_pair(d.accepts[s], d.head_ends[s]);
            auto it = initial.find(key);
            if (it == initial.end()) it = initial.emplace(key, static_cast<int>(initial.size())).first;
            block[s] = it->second;
        }
        block_count = static_cast<int>(initial.size());
    }
    for (;;) {
        // Splits blocks whose members lead to different blocks on some byte class. The key begins
        // with the state's own block, so blocks are split but never joined, and an unchanged count
        // means that the partition is stable.
        std::map<std::vector<int>, int> refined;
        std::vector<int> next_block(static_cast<std::size_t>(n));
        for (int s = 0; s < n; ++s) {
            std::vector<int> key;
            key.reserve(d.moves[s].size() + 1);
            key.push_back(block[s]);
            for (int t : d.moves[s]) key.push_back(block[t]);
            auto it = refined.find(key);
            if (it == refined.end()) it = refined.emplace(key, static_cast<int>(refined.size())).first;
            next_block[s] = it->second;
        }
        int count = static_cast<int>(refined.size());
        block.swap(next_block);
        if (count == block_count) break;
        block_count = count;
    }
    return block;
}

struct PackInput {
    std::vector<std::array<int, 256>> rows;  // full rows; jam is the last state
    int jam = 0;
};

// Row displacement: the rows are overlaid in shared next and check arrays, each shifted by its
// base. A state stores just the bytes on which it differs from its default state, and check names
// the owner of each entry.
void pack(const PackInput& in, BuiltTables& out) {
    const int n = static_cast<int>(in.rows.size());
    const int jam = in.jam;
    std::vector<int> base(static_cast<std::size_t>(n), -1);
    std::vector<int> deflt(static_cast<std::size_t>(n), jam);
    std::vector<int> next;
    std::vector<int> check;
    std::vector<char> used;

    for (int s = 0; s < n; ++s) {
        if (s == jam) continue;
        const auto& row = in.rows[s];
        // Default: the jam state, or an earlier state whose row differs least.
        int best = jam;
        // The cost of using the jam state as default: one entry for each byte that has a real
        // transition.
        int best_diff = 0;
        for (int c = 0; c < 256; ++c) best_diff += row[c] != jam;
        // Only earlier states are candidates, so a chain of defaults runs to ever smaller numbers
        // until it reaches the jam state and cannot loop. If a row has 30 transitions and an
        // earlier row differs from it in 2 bytes, 2 entries are stored instead of 30.
        for (int d = 0; d < s && best_diff > 0; ++d) {
            const auto& other = in.rows[d];
            int diff = 0;
            for (int c = 0; c < 256 && diff < best_diff; ++c) diff += row[c] != other[c];
            if (diff < best_diff) {
                best_diff = diff;
                best = d;
            }
        }
        deflt[s] = best;
        std::vector<int> own;
        const auto* reference = best == jam ? nullptr : &in.rows[best];
        for (int c = 0; c < 256; ++c) {
            int inherited = reference == nullptr ? jam : (*reference)[c];
            // This includes bytes that jam here but not in the default state: they need an
            // explicit entry, or the default's transition would be inherited.
            if (row[c] != inherited) own.push_back(c);
        }
        // Nothing to store: the row equals its default's. Two states with equal rows can still be
        // distinct because they accept different rules.
        if (own.empty()) continue;  // base set past the end below
        int b = 0;
        // First fit: the lowest base at which all of the state's entries fall on free slots. Slots
        // beyond the current end are free, so the search ends.
        for (;; ++b) {
            bool fits = true;
            for (int c : own) {
                std::size_t i = static_cast<std::size_t>(b + c);
                if (i < used.size() && used[i]) {
                    fits = false;
                    break;
                }
            }
            if (fits) break;
        }
        if (b > kMaxBase) throw std::runtime_error("scanner tables too large to pack");
        std::size_t top = static_cast<std::size_t>(b + own.back()) + 1;
        if (used.size() < top) {
            // Gaps are filled with the jam state as owner. It stores no entries itself, so a gap
            // cannot be taken for an entry of another state.
            used.resize(top, 0);
            next.resize(top, jam);
            check.resize(top, jam);
        }
        for (int c : own) {
            std::size_t i = static_cast<std::size_t>(b + c);
            used[i] = 1;
            next[i] = row[c];
            check[i] = s;
        }
        base[s] = b;
    }
    // With no entries at all, one filler slot keeps the arrays non-empty and last_index at 0.
    if (next.empty()) {
        next.push_back(jam);
        check.push_back(jam);
    }
    const int last_index = static_cast<int>(next.size()) - 1;
    if (last_index + 1 > kMaxBase) throw std::runtime_error("scanner tables too large to pack");
    // The jam state and states without entries get a base past the end, so base plus any byte lies
    // beyond last_index and no slot can match.
    for (int s = 0; s < n; ++s)
        if (base[s] < 0) base[s] = last_index + 1;

    out.last_index = last_index;
    out.base.assign(base.begin(), base.end());
    out.default_state.assign(deflt.begin(), deflt.end());
    out.next.assign(next.begin(), next.end());
    out.check.assign(check.begin(), check.end());
}

}  // namespace

// 256 states are numbered 0 to 255, which still fits one byte.
int state_width_for(int state_count) { return state_count <= 256 ? 1 : 2; }

namespace {
// Unpacks the packed tables into byte classes and rows, from the packed
// lookup itself, so that both forms give the same transitions.
void unpack(BuiltTables& out) {
    // The packed form alone is asked for, because the class rows are what is being built here.
    ScanTables<std::uint16_t> packed = out.view(true);
    const int n = out.state_count;
    // Column c holds the next state of every state on byte c. Bytes with equal columns share a
    // class, so the classes are worked out anew on the final states instead of being carried over
    // from the DFA.
    std::vector<std::vector<std::uint16_t>> columns(256, std::vector<std::uint16_t>(static_cast<std::size_t>(n)));
    for (int c = 0; c < 256; ++c)
        for (int s = 0; s < n; ++s)
            columns[c][s] = next_state(packed, static_cast<std::uint16_t>(s), static_cast<unsigned char>(c));
    std::map<std::vector<std::uint16_t>, int> classes;
    out.byte_class.assign(256, 0);
    std::vector<int> representative;
    for (int c = 0; c < 256; ++c) {
        auto it = classes.find(columns[c]);
        if (it == classes.end()) {
            it = classes.emplace(columns[c], static_cast<int>(classes.size())).first;
            representative.push_back(c);
        }
        // At most 256 classes can arise, numbered from 0, so the number fits a byte.
        out.byte_class[c] = static_cast<std::uint8_t>(it->second);
    }
    out.class_count = static_cast<int>(classes.size());
    out.class_next.assign(static_cast<std::size_t>(n * out.class_count), 0);
    for (int s = 0; s < n; ++s)
        for (int k = 0; k < out.class_count; ++k)
            out.class_next[static_cast<std::size_t>(s * out.class_count + k)] = columns[representative[k]][s];
    out.state_flags.assign(static_cast<std::size_t>(n), 0);
    for (int s = 0; s < n; ++s) {
        auto state = static_cast<std::uint16_t>(s);
        if (accepts(packed, state)) out.state_flags[s] |= state_accepts;
        // In such a state no further byte can lengthen the match.
        if (state == packed.jam_state || has_no_transitions(packed, state)) out.state_flags[s] |= state_stops;
    }
    out.run_stops.assign(static_cast<std::size_t>(n), StopRanges{});
    for (int s = 0; s < n; ++s) {
        // A state that stops the scan has no run to skip over.
        if (out.state_flags[s] & state_stops) continue;
        const std::uint16_t* row = &out.class_next[static_cast<std::size_t>(s * out.class_count)];
        // A byte stops a run when it leads out of the state. Ranges are computed only for states
        // that stay put on at least one byte; the others keep the empty default.
        auto stops = [&](int b) { return row[out.byte_class[b]] != s; };
        bool keeps = false;
        for (int b = 0; b < 256 && !keeps; ++b) keeps = !stops(b);
        if (keeps) out.run_stops[s] = StopRanges::of(stops);
    }
}

}  // namespace

// The view points into this object's vectors and owns nothing: it is valid only while the object
// lives and its vectors are left unchanged. When the class rows are left out, their fields stay
// zero from the initialisation.
ScanTables<std::uint16_t> BuiltTables::view(bool packed_only) const {
    ScanTables<std::uint16_t> t{};
    t.begin_state = begin_state.data();
    t.base = base.data();
    t.next = next.data();
    t.check = check.data();
    t.default_state = default_state.data();
    t.accept_start = accept_start.data();
    t.accept_list = accept_list.data();
    t.trailing_sets = trailing_sets.data();
    t.state_count = state_count;
    t.jam_state = static_cast<std::uint16_t>(jam_state);
    t.last_index = last_index;
    t.set_width = set_width;
    t.start_condition_count = start_condition_count;
    if (!packed_only && class_count > 0) {
        t.byte_class = byte_class.data();
        t.class_next = class_next.data();
        t.state_flags = state_flags.data();
        t.class_count = class_count;
        t.run_stops = run_stops.data();
    }
    return t;
}

BuiltTables build_tables(const RuleList& list) {
    if (list.start_condition_count < 1 || list.start_condition_count > 32)
        throw std::runtime_error("start condition count out of range");
    RuleAutomaton automaton = make_automaton(list);
    Dfa dfa = make_deterministic(automaton);
    fold_dead_states(dfa);
    int block_count = 0;
    std::vector<int> block = minimal_blocks(dfa, block_count);

    // Number the blocks in the order they are reached from the begin states,
    // those without transitions after all others and the dead block last:
    // it is the jam state. The scan loop then tells a state that stops it
    // by its number alone, without a look at its flags.
    const int dead_block = block[0];
    // -1 marks a block not yet visited. Every live block is reachable from a begin state, since
    // the DFA was built from those states and folding cuts no path between live ones.
    std::vector<int> number(static_cast<std::size_t>(block_count), -1);
    // Any member can stand for its block, as all members agree on accepts, head ends and successor
    // blocks.
    std::vector<int> block_state(static_cast<std::size_t>(block_count), -1);  // a member
    for (int s = 0; s < static_cast<int>(block.size()); ++s)
        if (block_state[block[s]] < 0) block_state[block[s]] = s;
    int count = 0;
    std::vector<int> order;
    auto visit = [&](int b) {
        if (b != dead_block && number[b] < 0) {
            number[b] = count++;
            order.push_back(b);
        }
    };
    for (int begin : dfa.condition_begin) visit(block[begin]);
    // Breadth-first: the list grows as successors are visited, until no new block appears.
    for (std::size_t i = 0; i < order.size(); ++i) {
        int s = block_state[order[i]];
        for (int t : dfa.moves[s]) visit(block[t]);
    }
    // Stable, so the order of discovery survives within both groups. With 6 live blocks, 2 of them
    // without transitions, the numbers become 0 to 3 for those that go on, 4 and 5 for those that
    // do not, and 6 for the jam state.
    std::stable_partition(order.begin(), order.end(), [&](int b) {
        const auto& moves = dfa.moves[block_state[b]];
        return std::any_of(moves.begin(), moves.end(), [&](int t) { return block[t] != dead_block; });
    });
    // The partition has moved blocks, so the numbers given while visiting are replaced by the
    // final positions.
    for (std::size_t i = 0; i < order.size(); ++i) number[order[i]] = static_cast<int>(i);
    const int jam = count++;
    number[dead_block] = jam;
    order.push_back(dead_block);
    // State numbers are stored in 16 bits, so the highest allowed is 65535.
    if (count > 65536) throw std::runtime_error("too many scanner states");

    BuiltTables out;
    out.state_count = count;
    out.jam_state = jam;
    out.state_width = state_width_for(count);
    out.start_condition_count = list.start_condition_count;
    // Bytes for one bit per state, rounded up: 10 states need 2.
    out.set_width = (count + 7) / 8;
    for (int begin : dfa.condition_begin) {
        auto b = static_cast<std::uint16_t>(number[block[begin]]);
        out.begin_state.push_back(b);  // after any byte
        out.begin_state.push_back(b);  // after a newline: no rule is tied to line starts
    }

    PackInput in;
    in.jam = jam;
    in.rows.resize(static_cast<std::size_t>(count));
    // One element more than there are states: the accept entries of a state run from its own start
    // up to the next one's.
    out.accept_start.assign(static_cast<std::size_t>(count) + 1, 0);
    out.trailing_sets.assign(static_cast<std::size_t>(automaton.trailing_count * out.set_width), 0);
    // Indexed by rule number; 0 stands for a rule without trailing context.
    std::vector<int> trailing_index_of_rule(kMaxAction + 1, 0);
    {
        int k = 0;
        for (std::size_t i = 0; i < list.rule_count; ++i)
            if (list.rules[i].trailing != nullptr) trailing_index_of_rule[list.rules[i].number] = ++k;
    }
    for (int id = 0; id < count; ++id) {
        int s = block_state[order[id]];
        auto& row = in.rows[id];
        for (int c = 0; c < 256; ++c) row[c] = number[block[dfa.moves[s][dfa.byte_class[c]]]];
        out.accept_start[id] = static_cast<std::uint16_t>(out.accept_list.size());
        if (id != jam) {
            for (int rule : dfa.accepts[s]) {
                // Rule 5 with trailing index 2 gives 5 | (2 << 9), which is 1029.
                auto entry = static_cast<std::uint16_t>(rule | (trailing_index_of_rule[rule] << 9));
                out.accept_list.push_back(entry);
            }
            // Sets the state's bit in the set of each trailing rule whose head may end there. With
            // a set width of 2, index 1 and state 10 select byte 1 * 2 + 10 / 8 = 3 and bit 2.
            for (int t : dfa.head_ends[s])
                out.trailing_sets[static_cast<std::size_t>(t * out.set_width + id / 8)] |=
                    static_cast<std::uint8_t>(1u << (id % 8));
        }
    }
    // Closes the last state's range. It has to be written before the filler below, which would
    // otherwise be counted as an accept entry.
    out.accept_start[count] = static_cast<std::uint16_t>(out.accept_list.size());
    if (out.accept_list.empty()) out.accept_list.push_back(0);  // keep the array non-empty
    if (out.trailing_sets.empty()) out.trailing_sets.push_back(0);
    pack(in, out);
    // Needs the finished packed tables, which it reads through the lookup.
    unpack(out);
    return out;
}

}  // namespace scanner
