// The export writers: features as IGES geometry in a chosen PCS, DXF and ASCII point
// files, and the fitted data clouds appended to a text file. Files are written whole to
// a temporary file and renamed; any failure is reported as such.
#include "cad/cad_commands.h"

#include "cad/cad_host.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "cad/export_selector.h"
#include "cad/point_exports.h"
#include "kernel/bspline_curve.h"
#include "kernel/bspline_surface.h"
#include "kernel/context.h"
#include "kernel/iges_io.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/main_object.h"
#include "model/text_format.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The m_subtype value that makes a line feature export its single hits as points instead of one
// curve.
constexpr std::int32_t kScannedPolyline = 521;

// Adds one feature's export geometry; the builders decide what a kind gives.
void AddFeatureGeometry(const ent_tp& f, IwContext& context, short pcs, HwIgesWriter& writer)
{
    // A builder that does not succeed adds nothing and raises no message; the export carries on
    // with the next piece of geometry.
    auto addPoint = [&] {
        IwVector3d p;
        if (f.BuildPointGeometry(context, p, pcs) == IW_SUCCESS)
            writer.AddPoint(p);
    };
    auto addCurve = [&] {
        std::unique_ptr<IwBSplineCurve> curve;
        // Both tests are needed, since the pointer is dereferenced for the writer and success
        // alone is not taken as proof that a curve was made.
        if (f.BuildCurveGeometry(context, curve, pcs) == IW_SUCCESS && curve)
            writer.AddCurve(*curve);
    };
    auto addSurface = [&] {
        std::unique_ptr<IwBSplineSurface> surface;
        if (f.BuildSurfaceGeometry(context, surface, pcs) == IW_SUCCESS && surface)
            writer.AddSurface(*surface);
    };
    // Hits are stored in machine coordinates, so each one is converted to the export PCS here. The
    // other helpers pass pcs to the feature's builder instead.
    auto addHits = [&] {
        if (!f.m_hitList)
            return;
        // GetNext returns the current item and moves pos on, which is why the loop header has no
        // step. List items that are not hit_tp are passed over.
        for (POSITION pos = f.m_hitList->GetHeadPosition(); pos;)
            if (auto* h = dynamic_cast<hit_tp*>(f.m_hitList->GetNext(pos))) {
                double p[3];
                MachineToPcs(p, h->m_position, pcs, true);
                writer.AddPoint(IwVector3d(p));
            }
    };
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
    case FeatureKind::kIntersect4:
        addPoint();
        break;
    case FeatureKind::kPointCloud:
        addHits();
        break;
    case FeatureKind::kLine:
        if (f.m_subtype == kScannedPolyline)
            addHits();
        else
            addCurve();
        break;
    case FeatureKind::kCircle:
        addCurve();
        break;
    case FeatureKind::kPlane:
    case FeatureKind::kCylinder:
    case FeatureKind::kSphere:
        addSurface();
        break;
    case FeatureKind::kCone: {
        // The form code picks the output: 3 gives a point alone, 0 or less gives a curve and a
        // surface, and other values such as 1 or 2 give just the curve.
        const int mode = f.m_geometry.cone.formCode;
        if (mode == 3) {
            addPoint();
        } else {
            addCurve();
            if (mode <= 0)
                addSurface();
        }
        break;
    }
    // These kinds add nothing to the file. They are named one by one rather than under a default,
    // so a compiler that checks enum switches can point out a newly added kind.
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kThreadLocation:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
}

// Turns any exception from the write into false, so that callers can show their own message. The
// IGES export does not use it because it wants the text of the exception.
bool WriteWhole(const std::string& path, const std::string& text)
{
    try {
        WriteFileAtomically(path, text);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// Returns 1 once the file is written, and -1 when the operator cancels the prompt or the export
// fails. The geometry is gathered in the writer first and touches the disk only after it has been
// turned into text.
int CadCommands::ExportFeaturesAsCad(const std::vector<int>& selection, short exportPcs)
{
    std::string path;
    if (!m_dialogs.PromptFileName(false, path, 'I'))
        return -1;
    const MainObject* program = m_document.GetStore().Program();
    IwContext context;
    HwIgesWriter writer;
    if (program && program->m_featureList) {
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
            auto* f = dynamic_cast<ent_tp*>(program->m_featureList->GetNext(pos));
            // Features that are null after the cast or not chosen by the selection are skipped
            // before any geometry is built.
            if (f && IsSelectedForExport(*f, selection))
                AddFeatureGeometry(*f, context, exportPcs, writer);
        }
    }
    std::string text;
    // An empty reason means success: it is filled either by a translator failure or by the file
    // exception, and the test below depends on it.
    std::string reason;
    if (writer.WriteText(text) != IW_SUCCESS) {
        reason = "the translator refused the geometry";
    } else {
        // The write is tried only after the translation succeeded, so refused geometry does not
        // replace an existing file.
        try {
            WriteFileAtomically(path, text);
        } catch (const CFileException& e) {
            reason = e.what();
        }
    }
    if (!reason.empty()) {
        AfxMessageBox("Did not write a successful IGES file\n" + path + "\n(" + reason + ")", MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    return 1;
}

// With givenPath the dialog is skipped and the file goes straight to that path; a null pointer
// asks the operator. Returns 1 on success and -1 on cancel, failure or a program without point
// features.
int CadCommands::ExportDxfPoints(const std::string* givenPath, const std::vector<int>& selection)
{
    const MainObject* program = m_document.GetStore().Program();
    // The count covers the whole program, not the selection, and runs before the dialog so that
    // the operator is not asked for a name when there is nothing to export.
    if (!program || CountPointExportFeatures(*program) == 0) {
        AfxMessageBox(1242u, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    std::string path;
    if (givenPath) {
        path = *givenPath;
    } else {
        CFileDialog dialog(FALSE, "DXF", "*.DXF", OFN_HIDEREADONLY, "TEXT FILES(*.TXT)|*.TXT|DIGITIZED FILES(*.DXF)|*.DXF||",
                           m_dialogs.GetMainWindow());
        // Filter indexes start at 1, so 2 preselects the DXF entry, the second pair in the filter
        // string.
        dialog.m_ofn.nFilterIndex = 2;
        dialog.m_ofn.lpstrTitle = LoadString(59147);
        if (dialog.DoModal() != IDOK || dialog.GetPathName().empty())
            return -1;
        path = dialog.GetPathName();
    }
    if (!WriteWhole(path, DxfPointsText(*program, selection))) {
        AfxMessageBox(59148u, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    return 1;
}

int CadCommands::ExportAsciiPoints(const std::vector<int>& selection, int precision)
{
    const MainObject* program = m_document.GetStore().Program();
    // Without a program there is nothing to write, and this counts as success: no dialog, no
    // message, result 1.
    if (!program)
        return 1;
    CFileDialog dialog(FALSE, "ASC", "*.ASC", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "TEXT FILES(*.TXT)|*.TXT|ASCII FILES(*.ASC)|*.ASC||", m_dialogs.GetMainWindow());
    dialog.m_ofn.nFilterIndex = 2;
    dialog.m_ofn.lpstrTitle = LoadString(10007);
    // The start folder comes from the profile, with string 10 as the fallback when the entry is
    // absent, and is then converted to a local path.
    dialog.m_ofn.lpstrInitialDir = ToLocalPath(GetProfileString("SYSTEM SETTINGS", "Default CAD Export Dir", LoadString(10)));
    if (dialog.DoModal() != IDOK || dialog.GetPathName().empty())
        return -1;
    if (!WriteWhole(dialog.GetPathName(), AsciiPointsText(*program, selection, precision))) {
        AfxMessageBox(59149u, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    return 1;
}

void CadCommands::OnExport()
{
    // The selector receives this object along with the store. It lives on the stack, which
    // suffices because DoModal returns only after the dialog has closed.
    CExportSelector selector(*this, m_document.GetStore(), m_dialogs.GetMainWindow());
    selector.DoModal();
}

void CadCommands::OnExportFittedDataClouds()
{
    FeatureStore& store = m_document.GetStore();
    MainObject* program = store.Program();
    if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
        return;
    // The first feature's attributes hold the report path for the whole program, so an empty list
    // or a first item of another type ends the export here.
    auto* first = dynamic_cast<ent_tp*>(program->m_featureList->GetHead());
    if (!first)
        return;
    // The format %9.9s pads the serial number on the left and also cuts it to nine characters:
    // "A123" gets five leading spaces, and a twelve-character number loses its last three.
    const std::string header = FormatCurrentDateTime(2) + ", " + Format("%9.9s", m_document.HeaderTexts().SerialNumber().c_str()) + ", " +
                               m_document.GetProgramFileName();
    // The report's path has an attribute of its own; the CAD file name keeps its own.
    std::string path;
    // A running program takes the path stored earlier and opens no file dialog; otherwise the
    // operator picks the file and the choice is stored for later runs.
    if (IsRunning()) {
        path = first->m_attributes ? first->m_attributes->GetText(attr::kReportPointsPath, 0) : std::string();
        if (path.empty())
            return;
        // The path comes from the program file: outside the CAD folders the operator
        // confirms it once; No skips the export and the run goes on.
        if (!IsInCadFolders(path) && path != m_confirmedCloudPath) {
            if (AfxMessageBox(Format("The program writes its fitted data clouds to\n%s\noutside the CAD folders.\n"
                                     "Write there?",
                                     path.c_str()),
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            // One path is remembered, so a different path outside the CAD folders asks again and
            // then takes its place.
            m_confirmedCloudPath = path;
        }
    } else {
        const std::string stored = first->m_attributes ? first->m_attributes->GetText(attr::kReportPointsPath, 0) : "";
        // Splits the stored path to prefill the dialog: /data/run/cloud.txt gives the name
        // cloud.txt and the folder /data/run.
        const std::filesystem::path p(stored);
        CFileDialog dialog(FALSE, "txt", stored.empty() ? "*.txt" : p.filename().string().c_str(),
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "ASCII text (*.txt)|*.txt||", m_dialogs.GetMainWindow());
        if (!stored.empty())
            dialog.m_ofn.lpstrInitialDir = p.parent_path().string();
        if (dialog.DoModal() != IDOK || dialog.GetPathName().empty())
            return;
        path = dialog.GetPathName();
        // A feature may have no attribute array yet, so one is created before SetText goes through
        // the pointer.
        if (!first->m_attributes)
            first->m_attributes = new CDataArray;
        // This is the value the running branch reads. It is stored before the write, so the choice
        // stays even if writing fails.
        first->m_attributes->SetText(attr::kReportPointsPath, path);
    }
    // The file grows with each export: the new rows are appended and the whole file is
    // replaced, so a failed write leaves the old rows intact.
    std::string text;
    {
        // Binary mode keeps the old bytes unchanged, line ends included, as they are written back.
        // With no file there yet, text stays empty and the export starts a new one.
        std::ifstream in(path, std::ios::binary);
        if (in)
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The new rows must follow the old text, because text replaces the whole file in the next
    // step.
    text += FittedCloudsText(*program, header);
    if (!WriteWhole(path, text))
        AfxMessageBox(59171u, MB_OK | MB_ICONEXCLAMATION);
}
