/*
 * Carries out the document's shared operations by forwarding them to program-wide state: the
 * settings object for header texts and tolerancing, and the free function Pcs() for the coordinate
 * systems. The document keeps no copy of its own, so a change made through one document object is
 * seen through any other. Only taking the header from the program depends on the implementing
 * class, through the virtual GetProgram().
 */
#include "model/services/program_document.h"

#include "model/global_data.h"
#include "model/main_object.h"
#include "model/text_format.h"

// The texts live with the program-wide settings, where the report, the statistics files and
// the exports read them; only these operations change them.

const ReportHeaderTexts& IProgramDocument::HeaderTexts() const
{
    return g_globalData.Header();
}

void IProgramDocument::TakeHeaderTexts(const ReportHeaderTexts::Texts& texts)
{
    g_globalData.EditHeader().TakeTexts(texts);
}

void IProgramDocument::SetSerialNumber(const std::string& serial)
{
    g_globalData.EditHeader().SetSerialNumber(serial);
}

void IProgramDocument::StampInspectionDate()
{
    // The date is stored as text formatted at this moment, so it stays fixed until the next stamp.
    g_globalData.EditHeader().StampInspectionDate(FormatCurrentDateTime(2));
}

void IProgramDocument::TakeHeaderFromProgram()
{
    // The program is only read here; it fills the header object passed to it. With no program the
    // current texts remain.
    if (const MainObject* program = GetProgram())
        program->LoadHeaderTexts(g_globalData.EditHeader());
}

void IProgramDocument::StartNewHeader()
{
    g_globalData.EditHeader().StartFromProfile();
}

// The switch lives with the display settings, where the results and the report read it.

bool IProgramDocument::TolerancingOn() const
{
    return g_globalData.Display().TolerancingOn();
}

void IProgramDocument::SetTolerancing(bool on)
{
    g_globalData.Display().SetTolerancing(on);
}

void IProgramDocument::ToggleTolerancing()
{
    g_globalData.Display().ToggleTolerancing();
}

// The systems live in the program-wide table, where every area reads them.

const CoordinateSystems& IProgramDocument::Pcs() const
{
    // The leading :: is essential: a plain Pcs() would find this member and call itself without
    // end.
    return ::Pcs();
}

CoordinateSystems& IProgramDocument::EditPcs()
{
    return ::Pcs();
}

void IProgramDocument::SelectPcs(int n)
{
    ::Pcs().Select(n);
}

void IProgramDocument::UsePcs(int n)
{
    ::Pcs().Use(n);
}

void IProgramDocument::SwitchRotary(bool on)
{
    if (on)
        ::Pcs().SwitchRotaryOn();
    else
        ::Pcs().SwitchRotaryOff();
}

void IProgramDocument::FollowInsertion(int pcs)
{
    ::Pcs().FollowInsertion(pcs);
}

void IProgramDocument::EndInsertion()
{
    ::Pcs().EndInsertion();
}

// The order matters: clearing works on whichever entry is current, so it must come before the
// numbers go back, or the earlier system's entry would be cleared instead.
void IProgramDocument::UndoPcsStep(int pcs, bool established)
{
    ::Pcs().ClearCurrentEntry();
    ::Pcs().UndoSystem(pcs, established);
}

void IProgramDocument::LoadPcs(const PcsNumbers& numbers, std::span<const view_tp> entries)
{
    ::Pcs().RestoreNumbers(numbers);
    ::Pcs().LoadEntries(entries);
}

void IProgramDocument::ResumePcsAt(int current, int active)
{
    ::Pcs().ResumeAt(current, active);
}

void IProgramDocument::MendPcsCounts()
{
    ::Pcs().MendCounts();
}

void IProgramDocument::HoldPcsMaxWithinTable()
{
    ::Pcs().HoldMaxWithinTable();
}

void IProgramDocument::RestorePcs(const CoordinateSystems::Snapshot& snapshot)
{
    ::Pcs().RestoreSnapshot(snapshot);
}

view_tp& IProgramDocument::WorkingFrame(int n)
{
    // The caller gets a reference into the shared table, so writing to it changes the entry
    // directly.
    return ::Pcs().InternalFrame(n);
}
