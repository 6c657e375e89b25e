// What the operator reads about a command: its status-bar prompt and tool tip from the
// string table ("prompt\ntip", or a prompt alone), its menu caption as the fallback, and
// the key of its accelerator as a menu shows it.
#pragma once
#include "platform/ui/accelerator.h"

#include <functional>
#include <string>

/// A menu caption as plain text: mnemonic marks and the key column after a tab dropped,
/// a trailing "..." and runs of blanks shortened.
[[nodiscard]] std::string PlainCaption(const std::string& caption);
/// The status-bar prompt of a command: the string table's text up to a line break; the
/// plain caption when the table has no text; empty when neither has one.
[[nodiscard]] std::string CommandPrompt(UINT id, const std::string& caption);
/// The tool tip of a command: the string table's text after a line break, else the plain
/// caption, else the prompt.
[[nodiscard]] std::string CommandTip(UINT id, const std::string& caption);

/// Why a command is greyed now, for the status line while the pointer rests on its menu
/// item or button; empty when the source has nothing to say about the id.
using DisabledReasonSource = std::function<std::string(UINT id)>;
/// Sources are kept by their owner, which removes its own before it goes.
void AddDisabledReasonSource(const void* owner, DisabledReasonSource source);
void RemoveDisabledReasonSource(const void* owner);
/// What the status line shows for a command: the first reason a source gives for it being
/// greyed, else its prompt (CommandPrompt).
[[nodiscard]] std::string CommandStatusText(UINT id, const std::string& caption);

/// The key of an accelerator as a menu shows it: "Ctrl+Shift+S", "F5", "Shift+1", "M",
/// "[" (a character accelerator shows its character; a capital one with Shift).
[[nodiscard]] std::string AcceleratorText(const ACCEL& accel);
/// The key of the first entry of the table that sends the command; empty when none.
[[nodiscard]] std::string AcceleratorTextFor(HACCEL table, UINT id);
