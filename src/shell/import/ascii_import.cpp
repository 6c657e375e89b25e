/*
 * Imports polylines from a text file the operator chooses. OnImportAscii refuses during a
 * machine-fed scan, reads the file and hands its text to ReadPolylines, which parses it and feeds
 * the points as hits into m_measured. With a command active the hits stay there for it; with none,
 * each polyline becomes a feature of its own through AddPolylineFeature and the hits are cleared.
 * Polylines that cannot be taken are gathered into one report, shown at the end, and do not stop
 * the rest.
 */
#include "shell/import/ascii_import.h"

#include "model/feature_subtypes.h"
#include "model/services/measured_command.h"
#include "model/services/status_line.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/hit_source.h"
#include "model/hit_tp.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/services/run_progress.h"
#include "platform/exceptions.h"
#include "platform/file_error_text.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "shell/import/polyline_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

constexpr char kPolylineHitCode = 53;           // the approach code of an imported point
constexpr unsigned kCounting = 520;           // "Counting No. of Entities.."
constexpr unsigned kBuilding = 523;           // "Building Entity - %s (%d of %d)"
constexpr std::size_t kErrorsListed = 12;     // more are summed up in one line

constexpr std::int32_t kPointByPointScan = cmd::kAnalogueScanning;  // a scan driven point by point
constexpr std::int32_t kRadialSurfaceScan = cmd::kRadialSurfaceScan; // the radial surface scan

// Scans whose points the machine feeds by itself: a file's points never belong to them.
bool IsMachineFedScan(std::int32_t command)
{
    switch (command) {
    case kPointByPointScan:
    case cmd::kSelvane:
    case kRadialSurfaceScan:
    case cmd::kPerformSurfaceTracing:
    case cmd::kSp600ScanComplete:
        return true;
    default:
        return false;
    }
}

std::string ErrorReport(const PolylineFile& file)
{
    if (file.errors.empty())
        return {};
    std::string text = Format("%d of %d polylines were not imported:\n", static_cast<int>(file.errors.size()),
                              file.counted);
    for (std::size_t i = 0; i < file.errors.size() && i < kErrorsListed; ++i)
        text += Format("\nline %d: %s", file.errors[i].line, file.errors[i].text.c_str());
    // With 15 errors the first 12 are listed and the last line says "... and 3 more"; with exactly
    // 12 there is no such line.
    if (file.errors.size() > kErrorsListed)
        text += Format("\n... and %d more", static_cast<int>(file.errors.size() - kErrorsListed));
    return text;
}

} // namespace

ent_tp* AddPolylineFeature(FeatureStore& store, IHitSource& hits)
{
    // Leaving before the record is made means that an empty source uses up no feature number.
    if (hits.Hits().empty())
        return nullptr;
    g_globalData.Format().SetFromHits(true);
    auto* record = new ent_tp;
    store.AssignFeatureId(*record);
    record->m_featureNumber = store.TakeNextFeatureNumber();
    record->m_kind = Kind::Line;
    record->m_subtype = subtype::kScannedPolyline;
    record->m_creationCode = 'C';
    record->m_axisCode = '5';
    record->m_planeCode = '4';
    record->m_directionCode = 0;
    record->m_formatFlags = g_formatFlags;
    record->m_pcsNumber = Pcs().Current();
    record->m_referenceNumber = 0;
    record->m_linked = g_linkedInsert ? 1 : 0;
    record->m_toleranceGroup = g_toleranceGroup;
    TakeHits(record, &hits);
    // The count is narrowed to 16 bits, so a caller must not pass more than 32767 hits;
    // ReadPolylines turns longer polylines away beforehand.
    record->m_hitCount = static_cast<std::int16_t>(record->m_hitList ? record->m_hitList->GetCount() : 0);
    return store.AddFeature(record);
}

bool AsciiImport::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id != cmd::kImportAscii)
        return false;
    enabled = !m_run.Context().IsRunning();
    return true;
}

bool AsciiImport::OnCommand(unsigned id)
{
    if (id != cmd::kImportAscii)
        return false;
    OnImportAscii();
    return true;
}

void AsciiImport::OnImportAscii()
{
    if (IsMachineFedScan(m_measured.Command())) {
        AfxMessageBox("A scan is under way and takes its points from the machine: end it (F5) or abandon it "
                      "(Esc), then import the file.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string path;
    if (!m_host.PromptImportFile(path))
        return;
    // Read whole, so only up to the limit of every imported text file: a wrong choice
    // (a log, an archive) is refused unread, naming the file.
    std::string text;
    // Both the size limit and a read error put their text here, so one check below ends the import
    // before any progress is shown.
    std::string refusal;
    try {
        if (const auto bytes = ReadFileBytesUpTo(path, kMaxImportFileBytes))
            text.assign(bytes->begin(), bytes->end());
        else
            refusal = ImportTooLargeText(path, kMaxImportFileBytes);
    } catch (const CFileException& e) {
        refusal = "The file could not be read:\n\n" + path + "\n" + FileErrorReasonText(e);
    }
    if (!refusal.empty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string counting = LoadString(kCounting);
    m_status.SetStatusText(counting);
    m_host.ShowProgress(counting);
    ReadPolylines(text, "POLYLINE");
    m_host.CloseProgress();
    m_host.FeaturesAdded();
    m_status.SetStatusText("");
    if (!m_lastReport.empty())
        AfxMessageBox(m_lastReport, MB_OK | MB_ICONEXCLAMATION);
}

int AsciiImport::ReadPolylines(std::string_view text, std::string_view keyword)
{
    // The import never depends on the four-point plane rule; it is off while the
    // polylines go in and back as it was afterwards.
    const bool fourPointPlane = g_optionFlags.IsBitSet(optionbit::kFourPointPlane);
    g_globalData.Options().SetFourPointPlane(false);

    PolylineFile file = ParsePolylines(text, keyword);
    std::string upper(keyword);
    // The cast matters because toupper is undefined for negative values other than EOF. Only the
    // progress lines use the upper-case form; the parser gets the keyword as given.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    m_host.SetProgressLine(Format("%s, %d", upper.c_str(), file.counted));

    // The record keeps its hit count and the program its feature numbers in 16 bits: what
    // they cannot hold is refused whole, never stored as a negative count.
    constexpr std::size_t kMostHits = INT16_MAX;
    // Points into file.polylines, which must stay unchanged until the loop below has finished;
    // adding to file.errors does not disturb it. A polyline of 32767 points is kept, one of 32768
    // goes to the errors.
    std::vector<const ParsedPolyline*> kept;
    for (const ParsedPolyline& polyline : file.polylines) {
        if (polyline.points.size() > kMostHits)
            file.errors.push_back({polyline.line, Format("%zu points; a polyline holds at most %zu",
                                                         polyline.points.size(), kMostHits)});
        else
            kept.push_back(&polyline);
    }
    int number = 0;
    // Read once for the whole file: an active command collects the points of all kept polylines
    // together, and no feature is made here.
    const bool toCommand = m_measured.Command() != 0;
    const auto tip = static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber());
    for (const ParsedPolyline* polylineIn : kept) {
        const ParsedPolyline& polyline = *polylineIn;
        // Tested for each polyline, as the features added use up numbers; once 32767 is reached,
        // every remaining polyline gets its own error. Points for an active command need no
        // feature number and pass by this test.
        if (!toCommand && m_host.GetFeatureStore().LastFeatureNumber() >= INT16_MAX) {
            file.errors.push_back({polyline.line, Format("the program holds %d features, the most it can number",
                                                         static_cast<int>(INT16_MAX))});
            continue;
        }
        ++number;
        // Refused polylines do not advance the number, though the total is left as the parser
        // counted it: of 5 with one too long, the last line reads 4 of 5.
        m_host.SetProgressLine(Format(LoadString(kBuilding).c_str(), upper.c_str(), number, file.counted));
        for (const Vec3& p : polyline.points) {
            double point[3];
            p.ToArray(point);
            m_measured.AddHit(MakeHit(point, kPolylineHitCode, tip));
        }
        if (toCommand)
            continue;
        AddPolylineFeature(m_host.GetFeatureStore(), m_measured);
        // A feature is built from the hits m_measured holds, so the next polyline has to start
        // with none.
        m_measured.ClearHits();
    }
    g_globalData.Options().SetFourPointPlane(fourPointPlane);
    // Parser errors, overlong polylines and those left without a number were appended one group
    // after the other. Sorting has to come before the report, which lists only the first 12; being
    // stable, it keeps errors of the same line in the order they were found.
    std::stable_sort(file.errors.begin(), file.errors.end(),
                     [](const PolylineError& a, const PolylineError& b) { return a.line < b.line; });
    m_lastReport = ErrorReport(file);
    return file.counted;
}
