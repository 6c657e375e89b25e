// The named-numbers rule of src/: option and format bits, message-map ids, command and
// feature-subtype comparisons, the cases of a switch over a step, a command, a subtype or
// a characteristic, step and command ranges, the step or command a call is given and a
// file's own constant for a command the command-id header names are written with their
// names, never as bare numbers. Pure functions on texts, so the check's own tests need no
// source tree.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace literals {

enum class Kind {
    BitRead,
    MessageMap,
    CommandComparison,
    SwitchCase,
    SubtypeComparison,
    IdRange,         ///< a sub-id, step id, id or command ordered against a number
    IdArgument,      ///< a number given as the command or step of a call
    CommandConstant, ///< a file's own constant for a named command id, used as a command
    StepComparison,  ///< a sub-id or step id tested for equality with a number
};

inline constexpr Kind kKinds[] = {Kind::BitRead,    Kind::MessageMap,        Kind::CommandComparison,
                                  Kind::SwitchCase, Kind::SubtypeComparison, Kind::IdRange,
                                  Kind::IdArgument, Kind::CommandConstant, Kind::StepComparison};

/// "bit", "message-map", "command", "case", "subtype", "range", "argument", "constant",
/// "step": the words of the allowance list.
std::string_view KindWord(Kind kind);

/// One bare number where a name belongs.
struct Literal {
    int line = 0;
    Kind kind = Kind::BitRead;
    std::string text; ///< the offending expression, as written
};

/// The text with comments, string and character literals blanked out; lines are kept.
std::string BlankCommentsAndStrings(std::string_view text);

/// Command id value -> its name, as the command-id header declares them.
using CommandIds = std::map<long long, std::string>;

/// The `constexpr` ids of a text that opens `namespace cmd`; empty for any other text.
CommandIds ParseCommandIds(std::string_view text);

/// The bare numbers of one source text: `IsBitSet(17)` and the other bit calls, an `ON_...`
/// message-map entry with a numeric id, `command == 149` (any name ending in "command" or
/// "Command()"), `m_subtype != 1455` (any name ending in "subtype"), and `case 12:` in a
/// switch whose subject names a step, a sub-id, a command, a subtype or a characteristic;
/// `subId == 301`, `step.subId != 326` and `LibraryStepId(r) == 100` (a sub-id or step id,
/// or the call that gives one, tested for equality with a number);
/// `subId >= 301` and the other orderings of a sub-id, step id, id or command (or of a local
/// name that holds one) outside a for-loop's header; `SetCommand(1483)` and the command or
/// step of the other calls that take one; and a file's own `constexpr int kScan = 825;` when
/// 825 is one of `commandIds` and the file uses the constant as a command. 0 and -1 pass as
/// "none" in comparisons, orderings and calls.
std::vector<Literal> ScanLiterals(std::string_view text, const CommandIds& commandIds = {});

/// Known bare numbers still to be named, "path kind count" per line, '#' starts a comment.
/// The list only shrinks.
struct Allowance {
    std::map<std::pair<std::string, std::string>, int> counts; ///< (path, kind word) -> count
    std::vector<std::string> errors;
};

Allowance ParseAllowance(std::string_view text);

struct LiteralResult {
    std::vector<std::string> violations; ///< "path:line: kind: text" beyond the allowance
    std::vector<std::string> lowerable;  ///< allowance lines that may be lowered or deleted
    std::map<Kind, int> found;           ///< every bare number found, per kind
};

/// Checks the files' literals (path relative to src/ -> text) against the allowance: a file
/// with more literals of a kind than allowed reports each of them. The command ids are the
/// ones of the files that open `namespace cmd`.
LiteralResult CheckLiterals(const std::map<std::string, std::string>& files, const Allowance& allowance);

} // namespace literals
