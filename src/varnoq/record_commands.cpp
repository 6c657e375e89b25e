/*
 * Carries out the record commands on the open database, the copy that edits must land in. Commands
 * on an existing header look it up by the name the host reports as selected, go through the edit
 * lock where stored data is at risk, and take their input from a dialog or a question. Each path
 * that alters data ends in Changed(), which brings the working copy and the views back in step.
 * Every early return comes before that, so a cancelled dialog or a refused lock leaves the records
 * and the modified mark as they were.
 */
#include "varnoq/record_commands.h"

#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "varnoq/batch_print_dlg.h"
#include "varnoq/data_entry_dlg.h"
#include "varnoq/edit_lock.h"
#include "varnoq/header_dlg.h"
#include "varnoq/varnoq_document.h"
#include "varnoq/varnoq_host.h"
#include "varnoq/varnoq_strings.h"

namespace {
constexpr unsigned kAskRemoveAll = 136;
} // namespace

RecordCommands::RecordCommands(VarnoqDocument& document, IVarnoqHost& host) : m_document(document), m_host(host) {}

// Null when nothing is selected, no database is open or the name is not in it. A result that is
// not null therefore also proves that Open() is not null, and the callers dereference Open() on
// the strength of that.
CVarnoqObject* RecordCommands::SelectedOpenHeader() const
{
    const std::string name = m_host.SelectedHeaderName();
    CVarnoqDb* open = m_document.Open();
    return name.empty() || !open ? nullptr : open->FindHeader(name);
}

// Needs an open database. The working copy is rebuilt before the views are refreshed, or they
// would draw the data from before the edit.
void RecordCommands::Changed()
{
    m_document.Open()->m_modified = true;
    m_document.RebuildWorking();
    m_host.RefreshViews();
    m_host.UpdateTitle();
}

void RecordCommands::OnEnterNewHeader()
{
    // The dialog is given the database, so one must exist before it opens; the null header marks a
    // new entry.
    CVarnoqDb& open = m_document.EnsureOpen();
    CVarnoqHeaderDlg dialog(&open, nullptr, m_host.DisplayPrecision(), m_host.HostWindow());
    if (dialog.DoModal() != IDOK)
        return;
    auto* header = new CVarnoqObject;
    dialog.ApplyTo(*header);
    header->m_limit1Upper = header->m_limit1Lower = 0.0; // the dialog's hidden limit texts start empty
    header->m_limit3Upper = header->m_limit3Lower = 0.0;
    open.AddHeader(header);
    Changed();
}

void RecordCommands::OnEditHeader()
{
    CVarnoqObject* header = SelectedOpenHeader();
    // The header test stands first: without a selection no password is asked and Open() is not
    // dereferenced.
    if (!header || !RequestEditUnlock(*m_document.Open(), m_host.HostWindow()))
        return;
    CVarnoqHeaderDlg dialog(m_document.Open(), header, m_host.DisplayPrecision(), m_host.HostWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // Writes into the stored header itself. The limits that a new header has zeroed are left alone
    // here, because this one may hold real values in them.
    dialog.ApplyTo(*header);
    Changed();
}

void RecordCommands::OnEnterNewDataPoints()
{
    CVarnoqObject* header = SelectedOpenHeader();
    if (!header)
        return;
    // Each new entry starts with the texts of the one before: a batch shares them.
    struct Texts {
        std::string op, serial, fixture1, fixture2, fixture3;
    } last;
    // Counts the entries so that the rebuild runs once after the loop, and not at all when the
    // first dialog is cancelled.
    int added = 0;
    for (;;) {
        CDataEntryDlg dialog(m_host.HostWindow());
        dialog.m_featureName = header->GetName();
        dialog.m_operator = last.op;
        dialog.m_serial = last.serial;
        dialog.m_fixture1 = last.fixture1;
        dialog.m_fixture2 = last.fixture2;
        dialog.m_fixture3 = last.fixture3;
        if (dialog.DoModal() != IDOK)
            break;
        // The run index is read again on each pass: after a last index of 3, two entries get 4 and
        // 5.
        header->AddMeasurement(dialog.m_value, dialog.m_comment, 0, dialog.m_timeStamp, dialog.m_operator,
                               dialog.m_serial, dialog.m_fixture1, dialog.m_fixture2, dialog.m_fixture3,
                               header->GetLastRunIndex() + 1);
        last = {dialog.m_operator, dialog.m_serial, dialog.m_fixture1, dialog.m_fixture2, dialog.m_fixture3};
        ++added;
    }
    if (added)
        Changed();
}

void RecordCommands::OnEditDataPoint()
{
    const std::string name = m_host.SelectedHeaderName();
    const int number = m_host.SelectedMeasurement();
    CVarnoqDb* working = m_document.Working();
    CVarnoqObject* header = SelectedOpenHeader();
    if (!working || !header || number < 1)
        return;
    // The selected number counts from 1 in the working copy, so number 2 is index 1 there. That
    // record is then used to find its counterpart in the open database, which is the one to edit.
    const CVarnoqObject* shown = working->FindHeader(name);
    const CVarnoqData* record = shown ? shown->GetMeasurement(number - 1) : nullptr;
    CVarnoqData* stored = record ? header->FindMeasurement(*record) : nullptr;
    if (!stored)
        return;

    CVarnoqDb& open = *m_document.Open();
    CDataEntryDlg dialog(m_host.HostWindow());
    dialog.m_featureName = name;
    dialog.m_value = stored->m_value;
    dialog.m_comment = stored->m_comment;
    dialog.m_operator = stored->m_operator;
    dialog.m_serial = stored->m_serialNumber;
    dialog.m_fixture1 = stored->m_fixture1;
    dialog.m_fixture2 = stored->m_fixture2;
    dialog.m_fixture3 = stored->m_fixture3;
    dialog.m_timeStamp = stored->m_timeStamp;
    dialog.m_editUnlocked = open.m_editUnlocked;
    dialog.m_allowDelete = true;
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog can open the lock itself for a delete. Its state is taken over before the check
    // further down, so the password is not asked a second time.
    open.m_editUnlocked = dialog.m_editUnlocked;
    // Needs no lock request here, as the dialog asks before it accepts a delete. The record must
    // not be touched after its removal, hence the return.
    if (dialog.m_deleteRequested) {
        header->RemoveMeasurement(*stored);
        Changed();
        return;
    }
    // The dialog hands back the stored value and time exactly when their texts were not edited.
    const bool valueChanged = dialog.m_value != stored->m_value;
    const bool stampChanged = !(dialog.m_timeStamp == stored->m_timeStamp);
    // Comment and fixtures are left out, so a change of those alone passes without a password.
    // When the lock is refused nothing is stored, not even the free texts edited along with a
    // guarded field.
    const bool guarded = valueChanged || stampChanged || dialog.m_operator != stored->m_operator ||
                         dialog.m_serial != stored->m_serialNumber;
    if (guarded && !RequestEditUnlock(open, m_host.HostWindow()))
        return;
    if (valueChanged)
        stored->m_value = dialog.m_value;
    if (stampChanged)
        stored->m_timeStamp = dialog.m_timeStamp;
    stored->m_comment = dialog.m_comment;
    stored->m_operator = dialog.m_operator;
    stored->m_serialNumber = dialog.m_serial;
    stored->m_fixture1 = dialog.m_fixture1;
    stored->m_fixture2 = dialog.m_fixture2;
    stored->m_fixture3 = dialog.m_fixture3;
    Changed();
}

void RecordCommands::OnRemoveRecord()
{
    CVarnoqObject* header = SelectedOpenHeader();
    if (!header || !RequestEditUnlock(*m_document.Open(), m_host.HostWindow()))
        return;
    m_document.Open()->RemoveHeader(header->GetName());
    Changed();
}

void RecordCommands::OnRemoveAllMeasurements()
{
    CVarnoqObject* header = SelectedOpenHeader();
    if (!header)
        return;
    // Every time, with No as the default: Enter must never empty a header.
    if (AfxMessageBox(VarnoqString(kAskRemoveAll), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    // Asked after the question, so answering No never brings up the password dialog.
    if (!RequestEditUnlock(*m_document.Open(), m_host.HostWindow()))
        return;
    header->RemoveAllMeasurements();
    // The header's three dates go with the data; 0.0 is the zero point of COleDateTime, 30
    // December 1899.
    header->m_date1.m_dt = header->m_date2.m_dt = header->m_date3.m_dt = 0.0;
    Changed();
}

// Reorders the stored records without altering their contents, so it asks for no unlock, yet it
// still marks the database modified.
void RecordCommands::OnSort(unsigned command)
{
    CVarnoqObject* header = SelectedOpenHeader();
    if (!header)
        return;
    header->SortMeasurements(command);
    Changed();
}

void RecordCommands::OnBatchPrintingSetup()
{
    CVarnoqObject* header = SelectedOpenHeader();
    if (!header || !RequestEditUnlock(*m_document.Open(), m_host.HostWindow()))
        return;
    CBatchPrintDlg dialog(m_host.HostWindow());
    dialog.m_group = Format("Feat. ID : %s", header->GetName().c_str());
    dialog.FromFlags(header->m_flags.m_flags);
    if (dialog.DoModal() != IDOK)
        return;
    if (!dialog.m_applyToAll) {
        header->m_flags.m_flags = dialog.ToFlags(header->m_flags.m_flags);
    } else {
        const CObList& headers = *m_document.Open()->GetHeaders();
        for (POSITION pos = headers.GetHeadPosition(); pos;) {
            auto* each = static_cast<CVarnoqObject*>(headers.GetNext(pos));
            // Each header's own flags go in, so only the chart bits become alike and the remaining
            // bits stay as that header had them.
            each->m_flags.m_flags = dialog.ToFlags(each->m_flags.m_flags);
        }
    }
    Changed();
}
