// Why a command that drives the machine is greyed, in the words the status line shows
// while the pointer or the keyboard rests on its menu item, and where to change it.
#pragma once

namespace greyed {

// Short enough for the status line of a window of the default size.
inline constexpr char kManualMachine[] =
    "Needs a DCC machine: System Options (F9) > Enhanced Features > Enable DCC Motors.";
inline constexpr char kRunning[] = "Not while a program runs: Esc stops the run.";
inline constexpr char kNotRunning[] = "Only while a program runs.";
inline constexpr char kAutoSensingOff[] =
    "Needs Auto Sensing: System Options (F9) > Enhanced Features > Enable Auto Sensing.";
inline constexpr char kNoDirectionSensing[] = "This machine's interface does not sense the probing direction.";
inline constexpr char kIpGenerationOff[] =
    "Needs IP Generation: System Options (F9) > Enhanced Features > Enable IP Generation.";
inline constexpr char kEditLock[] = "The program is locked against changes.";

} // namespace greyed
