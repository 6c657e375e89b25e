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
  kind-switches      switch statements whose cases are feature kinds (`case Kind::...`) or whose
                     subject is a record's m_kind
  kind-switch-defaults  those kind switches that have a `default:`, so a new kind reaches them
                     without the compiler naming the place
  value-numbers      characteristic reads by number: `.Value(13)`
  new-step-files     files a step like "Tolerancing On" touches: those naming its StepId, its
                     recording command 1194 or a local constant for it
  run-state-writes   writes to the run context's state or feature outside src/machine/run
  run-state-reads    `state == 0`-style tests of the run context's state outside src/machine/run
  shell-hops         in src/shell, methods implementing an interface declared in src/machine
                     whose body calls back into a machine object, plus commands posted to the
                     main window that a machine area handles
  link-friends       friend classes of MachineLink
  flag-writes        writes of the option and format flag words (SetBit, ClearBit, SetWord, ...)
                     by any area
  run-engine-state-writes  outside src/machine/run: writes of the run engine's state (a
                     field assigned through `engine.State()`) and mutable handles on it (a
                     non-const `RunState&` or `RunState*`)
  run-context-value-writes  outside src/machine/run: writes of the run context's shared
                     values (fileName, headerPending, dccPhase, startTime) through Context()
  new-program-run-resets  calls File > New (ProgramFiles::NewProgram) makes to reset the run:
                     run-context values written, and calls on the run or on the files' host
                     that end the run, free its list or clear its waits (ForgetFeature, which
                     only drops the picture's run feature, is not one)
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


def load(src):
    files = {}
    for root, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            if is_test(rel):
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


def kind_switches(files):
    found = []
    for path, text in files.items():
        for subject, body, pos in switches(text):
            labels = re.findall(r"\bcase\s+([\w:]+)\s*:", own_cases(body))
            foreign = [l for l in labels if "::" in l and not l.startswith("Kind::")]
            if any(l.startswith("Kind::") for l in labels) or (re.search(r"m_kind\s*$", subject) and not foreign):
                found.append((path, line_of(text, pos), "switch (%s)" % subject))
    return found


def kind_switch_defaults(files):
    found = []
    for path, text in files.items():
        for subject, body, pos in switches(text):
            own = own_cases(body)
            labels = re.findall(r"\bcase\s+([\w:]+)\s*:", own)
            foreign = [l for l in labels if "::" in l and not l.startswith("Kind::")]
            kind = any(l.startswith("Kind::") for l in labels) or (re.search(r"m_kind\s*$", subject) and not foreign)
            if kind and re.search(r"\bdefault\s*:", own):
                found.append((path, line_of(text, pos), "switch (%s) default" % subject))
    return found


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


def run_state(files, regex):
    found = []
    for path, text in files.items():
        if path.startswith("machine/run/"):
            continue
        for m in regex.finditer(text):
            found.append((path, line_of(text, m.start()), m.group(0)))
    return found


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


def flag_writes(files):
    found = []
    write = re.compile(r"\bg_(?:format|option)Flags\s*\.\s*(?:SetBit|ClearBit|SetWord|AssignFrom|m_word\s*=(?!=))")
    for path, text in files.items():
        for m in write.finditer(text):
            found.append((path, line_of(text, m.start()), m.group(0)))
    return found


def machine_link_friends(files):
    text = files.get("machine/machine_link.h", "")
    return [("machine/machine_link.h", line_of(text, m.start()), m.group(0))
            for m in re.finditer(r"\bfriend\s+(?:class|struct)\s+\w+", text)]


ENGINE_STATE_WRITE = re.compile(r"\bengine\s*(?:\.|->)\s*State\(\)\s*\.\s*\w+\s*(?:=(?!=)|\+=|-=|\+\+|--)")
ENGINE_STATE_HANDLE = re.compile(r"(?<!const )\bRunState\s*[&*]")
CONTEXT_VALUE = r"Context\(\)\s*\.\s*(?:fileName|headerPending|dccPhase|startTime)\s*"
CONTEXT_VALUE_WRITE = re.compile(CONTEXT_VALUE + r"(?:=(?!=)|\+=|-=|\.\s*(?:clear|assign|append|swap)\s*\()")


def run_engine_state_writes(files):
    found = []
    for path, text in files.items():
        if path.startswith("machine/run/"):
            continue
        for regex in (ENGINE_STATE_WRITE, ENGINE_STATE_HANDLE):
            for m in regex.finditer(text):
                found.append((path, line_of(text, m.start()), m.group(0)))
    return found


def run_context_value_writes(files):
    found = []
    for path, text in files.items():
        if path.startswith("machine/run/"):
            continue
        for m in CONTEXT_VALUE_WRITE.finditer(text):
            found.append((path, line_of(text, m.start()), m.group(0)))
    return found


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


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    listing = "--list" in sys.argv
    src = args[0] if args else "src"
    files = load(src)
    counts = [
        ("id-numbers", id_numbers(files)),
        ("id-cases", id_cases(files)),
        ("kind-switches", kind_switches(files)),
        ("kind-switch-defaults", kind_switch_defaults(files)),
        ("value-numbers", value_numbers(files)),
        ("new-step-files", new_step_files(files)),
        ("run-state-writes", run_state(files, RUN_WRITE)),
        ("run-state-reads", run_state(files, RUN_READ)),
        ("shell-hops", shell_hops(files)),
        ("link-friends", machine_link_friends(files)),
        ("flag-writes", flag_writes(files)),
        ("run-engine-state-writes", run_engine_state_writes(files)),
        ("run-context-value-writes", run_context_value_writes(files)),
        ("new-program-run-resets", new_program_run_resets(files)),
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
