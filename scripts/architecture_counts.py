#!/usr/bin/env python3
"""Counts of the places that still decide a step, a kind or the run state outside their owner.

Usage: scripts/architecture_counts.py [SRC_DIR] [--list]

Reads every .h/.cpp under SRC_DIR (default: src), test files (*_test.cpp, *_test.h, test
helpers under tests/) excluded, comments and string literals blanked. Prints one line per
count; --list also prints each place found.

  id-numbers         a step sub-id, step id, id or command compared with a number other than
                     0 and -1 (==, !=, <, >, <=, >=, so ranges too), outside the step table
                     and the command-id headers
  id-cases           numeric `case N:` labels in a switch over a sub-id, step, id or command
  step-numbers       bare step numbers in any comparison form outside the step table: a sub-id,
                     a step id, a row's `ToInt(...)` or a local holding one compared (==, !=, <,
                     >, <=, >=, over line breaks too) with a number other than 0 and -1, a
                     numeric case of a switch over one, and `StepId{N}` compared or used as a
                     case; test files included (their share printed as step-numbers-in-tests)
  kind-switches      switch statements whose cases are feature kinds (`case Kind::...` or
                     `case FeatureKind::...`) or whose subject is a record's m_kind or KindOf()
  kind-switch-defaults  those kind switches that have a `default:`, so a new kind reaches them
                     without the compiler naming the place
  kind-deciding-defaults  of those, the ones that must decide every kind (all but the picks
                     below): each is a place a new kind goes that the compiler does not name
  kind-switch-picks  kind switches whose `default:` is theirs: they pick out a few kinds and let
                     every other do one thing (KIND_PICKS names each, by file and function, with
                     its reason; --list prints it)
  value-numbers      characteristic reads by number: `.Value(13)`
  new-step-files     files a step like "Tolerancing On" touches: those naming its StepId, its
                     recording command 1194 or a local constant for it
  run-state-writes   writes to the run context's state or feature outside src/machine/run
  run-state-reads    `state == 0`-style tests of the run context's state outside src/machine/run
  shell-hops         in src/shell, methods implementing an interface declared in src/machine
                     whose body calls back into a machine object, plus commands posted to the
                     main window that a machine area handles
  link-friends       friend classes of MachineLink
  flag-writes        writes of any flag word (flag_words.h) outside its owner's named operations
                     (flag_words.*, program_flags.*): the raw SetBit, ClearBit, SetWord, an `m_word`
                     write, or an integer (number, mask, shift) assigned to a flag word
  setting-writers    places outside step_settings.cpp that put in force a setting a program step
                     switches (metric, polar, DMS, brief, a tolerance format, tolerancing) themselves;
                     the count's file figure is the files to look at
  tolerancing-writes writes of the tolerancing switch on the display settings
                     (`Display().SetTolerancing`, `Display().ToggleTolerancing`) outside the
                     program document, its owner
  pcs-writes         changes of the part coordinate systems outside the program document, their
                     owner, and the coordinate-system commands (src/geometry/coordsys): a changing
                     operation called on the program-wide `Pcs()` or the document's `Pcs()`, and
                     each non-const `CoordinateSystems&` handed to other code
  pcs-writes-coordsys  the same inside src/geometry/coordsys, which makes the systems
  unshuffled-programs  test programs registered with NO_SHUFFLE (CMake files beside SRC_DIR), so
                     CI does not run them shuffled in one process
  run-engine-state-writes  outside src/machine/run: writes of the run engine's state (a
                     field assigned through `engine.State()`) and mutable handles on it (a
                     non-const `RunState&` or `RunState*`)
  run-context-value-writes  outside src/machine/run: writes of the run context's shared
                     values (fileName, headerPending, dccPhase, startTime) through Context()
  new-program-run-resets  calls File > New (ProgramFiles::NewProgram) makes to reset the run:
                     run-context values written, and calls on the run or on the files' host
                     that end the run, free its list or clear its waits (ForgetFeature, which
                     only drops the picture's run feature, is not one)
  recording-codes    steps recorded by a bare code instead of by the step the table's recording
                     column names: a number as the code given to AddProgramStep, AddShownStep,
                     Record, a rack step or a step id, and numeric cases in the program step plan
"""
import os
import re
import sys
from collections import defaultdict

TABLE_FILES = {
    "model/step_table.cpp", "model/step_table.h",
    "model/feature_kinds.cpp", "model/feature_kinds.h",
    "model/command_ids.h", "platform/command_ids.h", "shell/command_ids.h",
}


def blank(text):
    """Comments, string and character literals replaced by spaces; newlines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                end = n if end < 0 else end + len(m.group(1)) + 2
                out.append(re.sub(r"[^\n]", " ", text[i:end]))
                i = end
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + (c if j - i >= 2 else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def is_test(path):
    base = os.path.basename(path)
    return base.endswith("_test.cpp") or base.endswith("_test.h") or "/test_" in path or base.startswith("test_") \
        or base.endswith("_test_host.h") or "/testing/" in path


def load(src, tests=False):
    """The program's sources, or with tests=True only the test files."""
    files = {}
    for root, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            if is_test(rel) != tests:
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                files[rel] = blank(f.read())
    return files


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


ID_NAME = r"(?:[A-Za-z_]\w*(?:\.|->))*(?:[A-Za-z_]\w*_)?(?:sub_?[iI]d|[sS]ub[iI]d|[sS]tep[iI]d|stepId|[cC]ommand(?:Id)?|[cC]md|id|Id|nID|m_nID)(?:\(\))?"
NUMBER = r"-?\d+[uUlL]*"
CMP = r"(?:==|!=|<=|>=|<(?!<)|>(?!>))"
LEFT = re.compile(r"(?<![\w.>])(" + ID_NAME + r")\s*(" + CMP + r")\s*(" + NUMBER + r")\b")
RIGHT = re.compile(r"(?<![\w.])(" + NUMBER + r")\s*(" + CMP + r")\s*(" + ID_NAME + r")(?![\w(])")
NONE_VALUES = {"0", "-1", "0u", "0U"}


def id_numbers(files):
    found = []
    for path, text in files.items():
        if path in TABLE_FILES:
            continue
        for regex, num_group, name_group in ((LEFT, 3, 1), (RIGHT, 1, 3)):
            for m in regex.finditer(text):
                number = m.group(num_group)
                if number in NONE_VALUES:
                    continue
                # `a < b` inside a template argument list or a shift reads alike; the names
                # matched here are ids, so what remains is a comparison.
                found.append((path, line_of(text, m.start()), m.group(0)))
    return found


def switches(text):
    """(subject, body, position) of every switch statement."""
    for m in re.finditer(r"\bswitch\s*\(", text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        subject = text[m.end():i - 1].strip()
        brace = text.find("{", i)
        if brace < 0:
            continue
        depth, j = 1, brace + 1
        while j < len(text) and depth:
            depth += {"{": 1, "}": -1}.get(text[j], 0)
            j += 1
        yield subject, text[brace + 1:j - 1], m.start()


def own_cases(body):
    """The switch body without the bodies of switches nested in it."""
    for _, inner, _ in list(switches(body)):
        body = body.replace(inner, "")
    return body


ID_SUBJECT = re.compile(r"(sub_?[iI]d|[sS]ub[iI]d|[sS]tep|[cC]ommand|[cC]md|\bid\b|Id\b|nID)\W*$|StepId>\(")


def id_cases(files):
    found = []
    for path, text in files.items():
        if path in TABLE_FILES:
            continue
        for subject, body, pos in switches(text):
            if not ID_SUBJECT.search(subject):
                continue
            for m in re.finditer(r"\bcase\s+(\d+)\s*:", own_cases(body)):
                found.append((path, line_of(text, pos), "switch (%s) case %s" % (subject, m.group(1))))
    return found


STEP_NAME = r"(?:\b\w*(?:[sS]ub|[sS]tep)_?[iI]d\b|\bToInt\s*\([^()]*\))(?:\s*\([^()]*\))?"
MEMBERS = r"(?:[\w\[\]*]+(?:\(\))?(?:\.|->))*"
STEP_SUBJECT = re.compile(r"subId|SubId|StepId|[sS]tep\b|\bToInt\s*\(")
STEP_MADE = r"(?:\bStepId\s*[{(]|\bstatic_cast\s*<\s*StepId\s*>\s*\()\s*(" + NUMBER + r")\s*[)}]"
STEP_HOLDER = re.compile(r"\b(?:auto|int|unsigned|short|long|std::u?int(?:8|16|32|64)_t)\s+(\w+)\s*=\s*"
                         r"(?:static_cast<[\w:\s]+>\s*\(\s*)?(?:\w+(?:\.|->))*"
                         r"(?:\w*(?:[sS]ub|[sS]tep)_?[iI]d|ToInt)(?:\s*\([^()]*\))?\s*\)?\s*;")


def step_numbers_in(path, text):
    found = []
    compared = [
        re.compile(r"(" + STEP_NAME + r")\s*(" + CMP + r")\s*(" + NUMBER + r")\b"),
        re.compile(r"(?<![\w.])(" + NUMBER + r")\s*(" + CMP + r")\s*(" + STEP_NAME + r")"),
        re.compile(r"(?:[!=]=|<=?|>=?|\bcase)\s*" + STEP_MADE),
        re.compile(STEP_MADE + r"\s*(?:[!=]=|<(?!<)|>(?!>))"),
        # A test's assertion is a comparison too.
        re.compile(r"\b(?:EXPECT|ASSERT)_(?:EQ|NE|LT|GT|LE|GE)\(\s*" + MEMBERS + STEP_NAME + r"\s*,\s*(" + NUMBER + r")\s*\)"),
        re.compile(r"\b(?:EXPECT|ASSERT)_(?:EQ|NE|LT|GT|LE|GE)\(\s*(" + NUMBER + r")\s*,\s*" + MEMBERS + STEP_NAME + r"\s*\)"),
    ]
    for regex in compared:
        for m in regex.finditer(text):
            numbers = [g for g in m.groups() if g and re.fullmatch(NUMBER, g)]
            if numbers and numbers[0] not in NONE_VALUES:
                found.append((path, line_of(text, m.start()), m.group(0)))
    for holder in STEP_HOLDER.finditer(text):
        name = holder.group(1)
        scope = text[holder.end():]
        depth, end = 0, len(scope)
        for i, c in enumerate(scope):
            depth += {"{": 1, "}": -1}.get(c, 0)
            if depth < 0:
                end = i
                break
        for m in re.finditer(r"(?<![\w.>])" + re.escape(name) + r"\s*" + CMP + r"\s*(" + NUMBER + r")\b|(?<![\w.])("
                             + NUMBER + r")\s*" + CMP + r"\s*" + re.escape(name) + r"\b", scope[:end]):
            number = m.group(1) or m.group(2)
            if number not in NONE_VALUES:
                found.append((path, line_of(text, holder.end() + m.start()), m.group(0)))
    for subject, body, pos in switches(text):
        if STEP_SUBJECT.search(subject) and not re.search(r"[-+*/%]", subject):
            for m in re.finditer(r"\bcase\s+(-?\d+)\s*:", own_cases(body)):
                found.append((path, line_of(text, pos), "switch (%s) case %s" % (subject, m.group(1))))
    return found


def step_numbers(files):
    found = []
    for path, text in files.items():
        if path not in TABLE_FILES:
            found.extend(step_numbers_in(path, text))
    return found


KIND_LABEL = re.compile(r"\bcase\s+((?:Feature)?Kind::\w+)\s*:")
KIND_SUBJECT = re.compile(r"(?:m_kind|\bKindOf\([^()]*\))\s*$")
# Kind switches that pick out a few kinds and let every other kind do one thing: a new kind
# belongs to that one thing, so their `default:` is theirs to keep. Keyed by file and the
# function holding the switch.
KIND_PICKS = {
    ("geometry/construct/construct_fits.cpp", "FeatureAxisSet"):
        "a line by its direction, the circular kinds by their plane, any other kind by its plane code",
    ("geometry/construct/construct_operands.cpp", "SetAxisMaskFromFeature"):
        "a line by its direction, the circular kinds by their plane, any other kind by its plane code",
    ("geometry/construct/construct_fits.cpp", "ConstructionCommands::OnConstructFit"):
        "the kind a fit makes: line, circle and plane ask their own questions, every other is spatial",
    ("geometry/construct/construct_frames.cpp", "AxisOf"):
        "cylinder and cone keep their axis apart; any other operand is taken as a line",
    ("geometry/construct/construct_operands.cpp", "AxisDirection"):
        "only a line, a cylinder and a cone have a direction",
    ("geometry/nominal/create_geometry.cpp", "CCreateGeometry::SetKindLabels"):
        "the nominal dialog offers six kinds; the last (sphere) is its default",
    ("geometry/nominal/create_geometry.cpp", "CCreateGeometry::UpdateControls"):
        "the nominal dialog offers six kinds; the last (cylinder) is its default",
    ("geometry/nominal/nominal_builder.cpp", "Run"):
        "the nominal dialog builds six kinds; any other builds nothing",
    ("machine/compute/size_averaging.cpp", "SizeCodeOf"):
        "the round kinds size averaging takes; any other has no size code",
    ("machine/run/run_measure_steps.cpp", "RunEngine::ReplayStoredFeature"):
        "a run stores a typed-in point or circle anew; any other entry stores nothing",
    ("model/ent_tp_ops.cpp", "ent_tp::GetApproachCode"):
        "point, plane and line keep their own code; every other kind approaches in 3-D",
    ("results/result_win_commands.cpp", "CResultWin::ApplyResultCommand"):
        "the round kinds whose size mode the command switches; any other has none",
    ("tolerance/gdt/form_evaluation.cpp", "ComputeCircularity"):
        "circularity is evaluated for circles, thread locations and spheres; any other has no result",
    ("tolerance/gdt/form_evaluation.cpp", "OrientationZone"):
        "an orientation zone exists for lines, planes, cylinders and cones; any other has no result",
    ("tolerance/gdt/gdt_results.cpp", "GdtResults::ReplayResultStep"):
        "angularity is replayed for lines, planes, cylinders and cones; any other has no result",
    ("tolerance/position_page.cpp", "PositionPage::SizeCode"):
        "the round kinds with a size mode; any other has none",
    ("tolerance/position_page.cpp", "PositionPage::SetSizeCode"):
        "the round kinds whose size mode the page sets; any other has none",
}
CONTROL = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"}


def enclosing_function(text, pos):
    """The name of the function whose body holds pos ("" when none is found)."""
    depth, i = 0, pos
    while i > 0:
        i -= 1
        c = text[i]
        if c == "}":
            depth += 1
        elif c == "{":
            if depth:
                depth -= 1
                continue
            head = re.sub(r"(?:\s|\b(?:const|override|noexcept|final|mutable)\b)*$", "", text[:i])
            if head.endswith(")"):
                d, j = 1, len(head) - 1
                while j > 0 and d:
                    j -= 1
                    d += {")": 1, "(": -1}.get(head[j], 0)
                m = re.search(r"([\w:~]+)\s*$", head[:j])
                if m and m.group(1) not in CONTROL:
                    return m.group(1)
    return ""


def kind_switch_list(files):
    """(path, line, subject, has default, function) of every switch on a feature kind."""
    found = []
    for path, text in files.items():
        for subject, body, pos in switches(text):
            own = own_cases(body)
            labels = [l for l in re.findall(r"\bcase\s+([\w:]+)\s*:", own)]
            kinds = KIND_LABEL.findall(own)
            foreign = [l for l in labels if "::" in l and not re.match(r"(?:Feature)?Kind::", l)]
            if kinds or (KIND_SUBJECT.search(subject) and not foreign):
                found.append((path, line_of(text, pos), subject, bool(re.search(r"\bdefault\s*:", own)),
                              enclosing_function(text, pos)))
    return found


def kind_switches(files):
    return [(p, l, "switch (%s)" % s) for p, l, s, _, _ in kind_switch_list(files)]


def kind_switch_defaults(files):
    return [(p, l, "switch (%s) default" % s) for p, l, s, d, _ in kind_switch_list(files) if d]


def kind_deciding_defaults(files):
    return [(p, l, "switch (%s) default in %s" % (s, f)) for p, l, s, d, f in kind_switch_list(files)
            if d and (p, f) not in KIND_PICKS]


def kind_switch_picks(files):
    return [(p, l, "switch (%s) in %s: %s" % (s, f, KIND_PICKS[(p, f)])) for p, l, s, d, f in kind_switch_list(files)
            if d and (p, f) in KIND_PICKS]


def value_numbers(files):
    found = []
    for path, text in files.items():
        for m in re.finditer(r"\.Value\(\s*\d+\s*\)", text):
            found.append((path, line_of(text, m.start()), m.group(0)))
    return found


def new_step_files(files):
    found = []
    local = re.compile(r"\bkTolerancingOn\b|\b1194u?\b|\bkStepTolerancingOn\b|\bTolerancingOnStep\b")
    for path, text in files.items():
        m = local.search(text)
        if m:
            found.append((path, line_of(text, m.start()), m.group(0)))
    return found


RUN_OBJECT = r"(?:Context\(\)|RunContext\(\)|Run\(\)|\b(?:m_)?run(?:Context|Ctx)?\b|\bctx\b|\bcontext\b|\brun\b)"
RUN_WRITE = re.compile(RUN_OBJECT + r"\s*\.\s*(state|feature)\s*(?:=(?!=)|\+=|-=|\+\+|--)")
RUN_READ = re.compile(RUN_OBJECT + r"\s*\.\s*state\s*" + CMP + r"\s*-?\d")


def matches(files, regexes, skip=lambda path: False):
    """Every match of the regexes in the files that skip does not pass over."""
    found = []
    for path, text in files.items():
        if skip(path):
            continue
        for regex in regexes:
            for m in regex.finditer(text):
                found.append((path, line_of(text, m.start()), m.group(0)))
    return found


def in_run(path):
    return path.startswith("machine/run/")


def run_state(files, regex):
    return matches(files, [regex], in_run)


def shell_hops(files):
    machine_interfaces = set()
    machine_classes = set()
    for path, text in files.items():
        if not path.startswith("machine/") or not path.endswith(".h"):
            continue
        for m in re.finditer(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{]", text):
            name = m.group(1)
            start = text.find("{", m.end() - 1)
            depth, j = 1, start + 1
            while j < len(text) and depth:
                depth += {"{": 1, "}": -1}.get(text[j], 0)
                j += 1
            if "virtual" in text[start:j]:
                machine_interfaces.add(name)
            if not re.match(r"I[A-Z]", name):
                machine_classes.add(name)
    # Accessors through which the frame reaches its machine-side objects.
    machine_access = re.compile(r"\bm_frame\.m_(?:machine|run|measure|motion)\b|->engine\b|\b(?:" +
                                "|".join(sorted(machine_classes, key=len, reverse=True)) + r")::")
    implementers = set()
    for path, text in files.items():
        if not path.startswith("shell/"):
            continue
        for m in re.finditer(r"\b(?:class|struct)\s+(\w+)[^{;]*?:\s*([^{;]+)\{", text):
            bases = re.findall(r"\b(\w+)\b", m.group(2))
            if any(b in machine_interfaces for b in bases):
                implementers.add(m.group(1))
    found = []
    for path, text in files.items():
        if not path.startswith("shell/") or not path.endswith(".cpp"):
            continue
        for m in re.finditer(r"\b(\w+)::(\w+)\s*\([^;{]*\)\s*(?:const\s*)?(?:override\s*)?\{", text):
            if m.group(1) not in implementers:
                continue
            depth, j = 1, m.end()
            while j < len(text) and depth:
                depth += {"{": 1, "}": -1}.get(text[j], 0)
                j += 1
            if machine_access.search(text[m.end():j]):
                found.append((path, line_of(text, m.start()), "%s::%s" % (m.group(1), m.group(2))))
        for m in re.finditer(r"PostFrameMessage\(\s*WM_COMMAND\s*,\s*cmd::(\w+)", text):
            found.append((path, line_of(text, m.start()), "posts cmd::" + m.group(1)))
    return found


FLAG_WORD_OWNERS = {"model/flag_words.h", "model/flag_words.cpp", "model/program_flags.h", "model/program_flags.cpp"}
FLAG_WORD = r"(?:g_formatFlags|g_optionFlags|g_reportFilter|g_scrFlagsWord|m_(?:format|print|spc|offset|option|scr)Flags|m_reportFilter)"
# The raw writers of a flag word, called on any word (a name, a member, a pointer).
FLAG_RAW_WRITE = re.compile(r"(?:\.|->)\s*(?:SetBit|ClearBit|SetWord)\s*\(|(?:\.|->)\s*m_word\s*(?:[|&^]?=)(?!=)")
# An integer put into a flag word: a number, a mask of the word's constants, a shift or a complement.
FLAG_INT_ASSIGN = re.compile(r"\b" + FLAG_WORD + r"\s*(?:[|&^]?=)(?!=)\s*(?:\(*\s*(?:\d|~|(?:Bitflags|CMMflags|PEflags)::k)|[^;]*GetWord\(\))")


def flag_writes(files):
    found = []
    for path, text in files.items():
        if path in FLAG_WORD_OWNERS:
            continue
        for regex in (FLAG_RAW_WRITE, FLAG_INT_ASSIGN):
            for m in regex.finditer(text):
                if "SetBitmap" in text[m.start():m.end() + 3]:
                    continue
                found.append((path, line_of(text, m.start()), m.group(0)))
    return found


SETTING_OWNER = "model/step_settings.cpp"
# Writes of a setting a program step switches: display modes, brief, tolerance format, tolerancing.
SETTING_WRITE = re.compile(
    r"\bFormat\(\)\s*\.\s*(?:SetMetric|SetPolar|SetDms|SetShownAs|SetToleranceFormat)\s*\("
    r"|\bg_formatFlags\s*\.\s*(?:SetBit|ClearBit|SetFormat|ClearFormat)\s*\(\s*(?:formatbit::)?k(?:Metric|Polar|Dms|ModeChange|Bilateral|Rfs|Mmc|Lmc)\b"
    r"|\bg_formatFlags\s*\.\s*(?:SetMetric|SetPolar|SetDms|ChooseToleranceFormat)\s*\("
    r"|(?:\.|->)\s*(?:ToggleTolerancing|SetTolerancing)\s*\(")


def setting_writers(files):
    return matches(files, [SETTING_WRITE], lambda path: path == SETTING_OWNER or path in FLAG_WORD_OWNERS)


TOLERANCING_WRITE = re.compile(r"\bDisplay\(\)\s*\.\s*(?:SetTolerancing|ToggleTolerancing)\s*\(")
TOLERANCING_OWNER = {"model/services/program_document.cpp", "model/services/program_document.h"}


def tolerancing_writes(files):
    return matches(files, [TOLERANCING_WRITE], lambda path: path in TOLERANCING_OWNER)


PCS_CHANGES = ("Build|InternalFrame|LoadEntries|ClearCurrentEntry|Select|Use|Recall|RaiseMax|GiveBackMax|Establish|"
               "UseUnestablished|GiveBackSerial|UndoSystem|RestoreNumbers|BeginNewProgram|MendCounts|"
               "HoldMaxWithinTable|ResumeAt|FollowInsertion|EndInsertion|SwitchRotaryOn|SwitchRotaryOff|"
               "SaveRotaryFrom|UseRotary|RestoreSnapshot|Reset")
PCS_WRITE = re.compile(r"\b(?:Edit)?Pcs\(\)\s*\.\s*(?:" + PCS_CHANGES + r")\s*\(|(?<!const )\bCoordinateSystems\s*[&*]")
PCS_OWNER = {"model/services/program_document.cpp", "model/services/program_document.h",
             "model/coordinate_systems.cpp", "model/coordinate_systems.h"}


def pcs_writes(files, coordsys):
    return matches(files, [PCS_WRITE],
                   lambda path: path in PCS_OWNER or path.startswith("geometry/coordsys/") != coordsys)


# A step recorded by a bare code instead of the step the table's recording column names.
RECORDING_CODE = re.compile(r"\b(?:AddProgramStep|AddShownStep|Record)\(\s*[1-9]\d*\s*,|RackStep\{\s*[1-9]\d*\s*,"
                            r"|steps\.push_back\(\{\s*[1-9]\d*\s*,|\b(?:m_)?stepId\s*=\s*(?:[^;?]*\?\s*)?[1-9]\d*\s*[;:]")
RECORDING_CASE = re.compile(r"\bcase\s+[1-9]\d*\s*:")


def recording_codes(files):
    plan = "results/program_step_table.cpp"
    return matches(files, [RECORDING_CODE]) + matches(files, [RECORDING_CASE], lambda path: path != plan)


def machine_link_friends(files):
    text = files.get("machine/machine_link.h", "")
    return [("machine/machine_link.h", line_of(text, m.start()), m.group(0))
            for m in re.finditer(r"\bfriend\s+(?:class|struct)\s+\w+", text)]


ENGINE_STATE_WRITE = re.compile(r"\bengine\s*(?:\.|->)\s*State\(\)\s*\.\s*\w+\s*(?:=(?!=)|\+=|-=|\+\+|--)")
ENGINE_STATE_HANDLE = re.compile(r"(?<!const )\bRunState\s*[&*]")
CONTEXT_VALUE = r"Context\(\)\s*\.\s*(?:fileName|headerPending|dccPhase|startTime)\s*"
CONTEXT_VALUE_WRITE = re.compile(CONTEXT_VALUE + r"(?:=(?!=)|\+=|-=|\.\s*(?:clear|assign|append|swap)\s*\()")


def run_engine_state_writes(files):
    return matches(files, [ENGINE_STATE_WRITE, ENGINE_STATE_HANDLE], in_run)


def run_context_value_writes(files):
    return matches(files, [CONTEXT_VALUE_WRITE], in_run)


def new_program_run_resets(files):
    path = "shell/program_files.cpp"
    text = files.get(path, "")
    m = re.search(r"\bProgramFiles::NewProgram\s*\([^)]*\)\s*\{", text)
    if not m:
        return []
    depth, j = 1, m.end()
    while j < len(text) and depth:
        depth += {"{": 1, "}": -1}.get(text[j], 0)
        j += 1
    body = text[m.end():j]
    call = re.compile(r"\bm_run\s*\.\s*(?:FinishRun|ResetForNewProgram|EndRunNow|RequestAbort)\s*\(|"
                      r"\bm_host\s*->\s*(?:ClearRunWaits|DeleteRunList)\s*\(|" + CONTEXT_VALUE_WRITE.pattern)
    return [(path, line_of(text, m.end() + c.start()), c.group(0)) for c in call.finditer(body)]


def unshuffled_programs(src):
    """Calls of kalvex_test_suites with NO_SHUFFLE in the CMake files of the tree SRC_DIR is in."""
    root = os.path.dirname(os.path.abspath(src))
    found = []
    call = re.compile(r"kalvex_test_suites\s*\(([^)]*)\)")
    for top in ("cmake", "src", "tests"):
        for walk_root, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name != "CMakeLists.txt" and not name.endswith(".cmake"):
                    continue
                full = os.path.join(walk_root, name)
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = "\n".join(line.split("#", 1)[0] for line in f.read().split("\n"))
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                for m in call.finditer(text):
                    if re.search(r"\bNO_SHUFFLE\b", m.group(1)):
                        found.append((rel, line_of(text, m.start()), m.group(0)))
    return found


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    listing = "--list" in sys.argv
    src = args[0] if args else "src"
    files = load(src)
    test_files = load(src, tests=True)
    counts = [
        ("id-numbers", id_numbers(files)),
        ("id-cases", id_cases(files)),
        ("step-numbers", step_numbers(files)),
        ("step-numbers-in-tests", step_numbers(test_files)),
        ("kind-switches", kind_switches(files)),
        ("kind-switch-defaults", kind_switch_defaults(files)),
        ("kind-deciding-defaults", kind_deciding_defaults(files)),
        ("kind-switch-picks", kind_switch_picks(files)),
        ("value-numbers", value_numbers(files)),
        ("new-step-files", new_step_files(files)),
        ("run-state-writes", run_state(files, RUN_WRITE)),
        ("run-state-reads", run_state(files, RUN_READ)),
        ("shell-hops", shell_hops(files)),
        ("link-friends", machine_link_friends(files)),
        ("flag-writes", flag_writes(files)),
        ("setting-writers", setting_writers(files)),
        ("tolerancing-writes", tolerancing_writes(files)),
        ("pcs-writes", pcs_writes(files, False)),
        ("pcs-writes-coordsys", pcs_writes(files, True)),
        ("unshuffled-programs", unshuffled_programs(src)),
        ("run-engine-state-writes", run_engine_state_writes(files)),
        ("run-context-value-writes", run_context_value_writes(files)),
        ("new-program-run-resets", new_program_run_resets(files)),
        ("recording-codes", recording_codes(files)),
    ]
    for name, found in counts:
        nfiles = len({p for p, _, _ in found})
        areas = len({p.split("/")[0] for p, _, _ in found})
        print("%-20s %4d in %3d files, %2d areas" % (name, len(found), nfiles, areas))
        if listing:
            for path, line, what in sorted(found):
                print("    %s:%d: %s" % (path, line, " ".join(what.split())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
