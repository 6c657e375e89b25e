/*
 * Turns the tagged characteristics of a feature list into comma-separated records and appends them
 * to a history file. AppendSpcFile drives the work: it leaves early when no live feature has a
 * tag, lets the file's first line settle layout and options, has SpcRecords build the text and
 * writes header and records in one append. SpcRecords takes label and value pairs from
 * SpcCharacteristics, so what a tag bit means is decided there and how a line looks is decided in
 * SpcRecords. Decimals come from the global display settings at the time of the call, so a change
 * between two runs shows in the values written.
 */
#include "statsout/spc_file.h"

#include "model/report_header_texts.h"
#include "model/reported_value.h"
#include "model/creation_code.h"
#include "model/characteristic_index.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/report_bits.h"
#include "model/settings_globals.h"
#include "model/size_mode.h"
#include "model/text_format.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr char kSystem[] = "SYSTEM SETTINGS";
// String table id of the folder used when the profile names none.
constexpr unsigned kDefaultSpcFolder = 7;

// Uses -1 as the mark of a missing key, so a stored 0 gives false even where the fallback is true,
// and a stored -1 counts as missing. Other values give true.
bool ProfileFlag(const char* key, bool fallback)
{
    const int value = GetProfileInt(kSystem, key, -1);
    return value == -1 ? fallback : value != 0;
}

// A field of the comma-separated records: quoted when it holds a separator of the layout
// or a quote, so that a description with a comma stays one field and one that starts with
// a quote keeps it.
std::string Field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled: 5" bore becomes "5"" bore".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

SpcOptions SpcOptionsFromProfile()
{
    SpcOptions o;
    // NewFileLayout reads 0 as M01, 1 as M02 and other values as M03, so a missing key means one
    // line per run.
    o.format = GetProfileInt(kSystem, "SPC Output Format", 1);
    o.programName = ProfileFlag("SPC Opt001", true);
    o.serial = ProfileFlag("SPC Opt002", true);
    o.date = ProfileFlag("SPC Opt003", true);
    o.fixtures = ProfileFlag("SPC Opt004", false);
    o.valuesOnly = ProfileFlag("SPC Opt005", false);
    return o;
}

SpcRunTexts CurrentSpcRunTexts(const std::string& programFileName, const ReportHeaderTexts& header)
{
    SpcRunTexts t;
    // The format pads to 32 columns and cuts at 32; the next line takes the padding off again, so
    // only the cut remains. PART7.PDX gains 23 blanks and loses them. Leading blanks of the name
    // itself go too, and a name of blanks only becomes empty.
    std::string name = Format("%32.32s", programFileName.c_str());
    name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    t.programName = name;
    t.date = FormatCurrentDateTime(2);
    t.serial = header.SerialNumber();
    t.fixture1 = header.FixtureText(7);
    t.fixture2 = header.FixtureText(8);
    t.fixture3 = header.FixtureText(9);
    return t;
}

// Tests the tag bits one after the other and adds a label and value for each one set, so the
// sequence of the tests is the column order of an M02 line. A set bit can still give nothing, as
// the size tag does for one kind below; callers must expect an empty result.
std::vector<SpcCharacteristic> SpcCharacteristics(const ent_tp& f)
{
    std::vector<SpcCharacteristic> out;
    const SPCflags& bits = f.m_spcFlags;
    const bool metric = f.m_formatFlags.IsBitSet(formatbit::kMetric);
    // Keeps the column inside the precision tables, which are indexed with it on the next line.
    const int preset = std::clamp(g_globalData.Display().ToleranceColumn(), 0, kTolerancePresets - 1);
    // Lengths get one decimal more than the preset: a precision of 3 writes 38.1000. Angles
    // written through cv use a fixed 4.
    const int p = (metric ? g_metricPrecision : g_inchPrecision)[preset] + 1;
    const double unit = f.GetUnitScale();
    // The width of 5 pads only short values: 1.25 with two decimals gets one leading blank, while
    // 1.250 already fills it.
    auto cv = [&f](int index, int decimals) { return Format("%5.*lf", decimals, ReportedValue(f, index, false, false)); };
    auto add = [&out](const char* label, std::string value) {
        // Labels are exactly four characters, right-aligned and cut: X gets three blanks in front,
        // Polr fits and Width becomes Widt.
        out.push_back({Format("%4.4s", label), std::move(value)});
    };
    // A cone reported at its apex shows the apex's polar angles, as a point does.
    const bool apex = f.m_kind == Kind::Cone && f.m_geometry.cone.formCode == kConeFormApex;
    const bool polarPoint = (f.m_kind == Kind::Point || f.m_kind == Kind::Sphere || apex) &&
                            f.m_formatFlags.IsBitSet(formatbit::kPolar);

    if (bits.IsBitSet(charbit::kX))
        add("X", cv(charindex::kX, p));
    if (bits.IsBitSet(charbit::kY))
        add("Y", cv(charindex::kY, p));
    if (bits.IsBitSet(charbit::kZ))
        add("Z", cv(charindex::kZ, p));
    if (bits.IsBitSet(charbit::kSize)) {
        // An Intersect4 feature reports a width in place of a diameter, and no size at all when
        // its creation code is kIntersect4.
        if (f.m_kind == Kind::Intersect4) {
            if (CreationOf(f) != CreationCode::kIntersect4)
                add("Width", Format("%.*lf", p, f.GetCharacteristicValue(charindex::kWidth, true, true)));
        } else if (f.m_kind == Kind::ProgramStep) {
            // A program step keeps its result in the first location slot, so it is scaled here by
            // hand and does not go through ReportedValue.
            add("Dia", Format("%.*lf", p, f.m_location[0] * unit));
        } else if (IsRadiusForm(SizeModeOf(f))) {
            add("Rad", cv(charindex::kRadius, p));
        } else {
            add("Dia", cv(charindex::kDiameter, p));
        }
    }
    if (bits.IsBitSet(charbit::kIncludedAngle))
        add("Inc", cv(charindex::kIncludedAngle, 4));
    // One tag bit covers three meanings: the polar angle of a point, sphere or apex cone, the
    // value of an angle feature, and the XY angle of the other kinds. The angle feature takes the
    // display precision in place of the fixed 4 decimals.
    if (bits.IsBitSet(charbit::kAngleXy)) {
        if (polarPoint)
            add("PXY", cv(charindex::kPolarAngleXy, 4));
        else if (f.m_kind == Kind::Angle)
            add("Ang", Format("%.*lf", g_globalData.Display().Precision(), f.GetCharacteristicValue(charindex::kAngle, false, true)));
        else
            add("AXY", cv(charindex::kAngleXy, 4));
    }
    if (bits.IsBitSet(charbit::kAngleYz))
        add(polarPoint ? "PYZ" : "AYZ", cv(polarPoint ? charindex::kPolarAngleYz : charindex::kAngleYz, 4));
    if (bits.IsBitSet(charbit::kAngleZx))
        add(polarPoint ? "PZX" : "AZX", cv(polarPoint ? charindex::kPolarAngleZx : charindex::kAngleZx, 4));
    if (bits.IsBitSet(charbit::kPolarRadius))
        add("Polr", cv(charindex::kPolarRadius, p));
    if (bits.IsBitSet(charbit::kPolarAngle))
        add("Pola", cv(charindex::kPolarAngle, 4));
    if (bits.IsBitSet(charbit::kForm))
        add("Gtol", cv(charindex::kFormResult, p));
    if (bits.IsBitSet(charbit::kTruePosition))
        add("Tpos", f.FormatTruePosition());
    if (bits.IsBitSet(charbit::kTruePositionAngle))
        add("GDTA", f.FormatTruePositionAngle());
    return out;
}

std::string SpcRecords(SpcLayout layout, const SpcOptions& o, const SpcRunTexts& t, const SpcStudy& study,
                       const CObList* features)
{
    std::string text;
    // Nine columns, right-aligned and cut: SN-42 gets four blanks in front. Field comes after the
    // cut, so its quotes do not count towards the nine.
    const std::string serial = Field(Format("%9.9s", t.serial.c_str()));
    std::string context; // M02: the run's fields, written before the first feature's values
    bool contextPending = true;
    if (o.programName) context += Field(t.programName) + ",";
    // The date is added without Field, so the comma between its date and time parts makes them two
    // columns.
    if (o.date) context += t.date + ",";
    if (o.serial) context += serial + ",";
    if (o.fixtures) context += Field(t.fixture1) + "," + Field(t.fixture2) + "," + Field(t.fixture3) + ",";
    // M03 ignores the setting, since a bare value would lose the operator, trial and part it
    // belongs to.
    const bool valuesOnly = o.valuesOnly && layout != SpcLayout::kM03;
    for (POSITION pos = features ? features->GetHeadPosition() : nullptr; pos;) {
        // GetNext moves pos on before the checks, so the continue statements below cannot stall
        // the loop. Entries that are not an ent_tp give null and are skipped.
        const auto* f = dynamic_cast<const ent_tp*>(features->GetNext(pos));
        if (!f || f->m_formatFlags.IsBitSet(formatbit::kDeleted) || f->m_spcFlags.GetWord() == 0)
            continue;
        const std::vector<SpcCharacteristic> values = SpcCharacteristics(*f);
        // Without this, a tagged feature that yields no value would leave a number and description
        // with nothing after them on an M02 line.
        if (values.empty())
            continue;
        // At least four digits: 12 gives 0012, and a larger number is not cut.
        const std::string number = Format("%4.4d", f->m_featureNumber);
        const std::string description =
            Field(Format("%16s", f->GetDescription(features, true, false, -1, false, false).c_str()));
        if (valuesOnly) {
            for (const SpcCharacteristic& v : values)
                text += v.value + "\n";
            continue;
        }
        switch (layout) {
        case SpcLayout::kM01:
            for (const SpcCharacteristic& v : values)
                text += number + "," + description + "," + v.label + "," + t.date + "," + Field(t.programName) + "," +
                        serial + "," + v.value + "\n";
            break;
        case SpcLayout::kM03:
            for (const SpcCharacteristic& v : values)
                text += number + "," + description + "," + v.label + "," + t.date + "," + serial + "," +
                        Field(study.op) + Format(",%d,%d,", study.trial, study.part) + v.value + "\n";
            break;
        case SpcLayout::kM02:
            // Waits for the first feature that gives values, so a run without any leaves the text
            // empty and no lone context.
            if (contextPending)
                text += context;
            contextPending = false;
            text += number + "," + description;
            for (const SpcCharacteristic& v : values)
                text += "," + v.value;
            // Separates this feature from the next on the same line. Feature 12 with two values
            // adds 0012, its description and the two values, then this separator.
            text += ", ";
            break;
        }
    }
    // Ends the run's single line. The other forms end each line as they go, and an empty text must
    // stay empty.
    if (layout == SpcLayout::kM02 && !valuesOnly && !text.empty())
        text += "\n";
    return text;
}

std::string SpcFilePath(const std::string& fileName)
{
    std::string folder = ToLocalPath(GetProfileString(kSystem, "Default SPC Dir", LoadString(kDefaultSpcFolder)));
    // An empty folder gets no slash, which would turn a relative name into one at the root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + fileName;
}

SpcWriteResult AppendSpcFile(const std::string& path, const SpcOptions& options, const SpcRunTexts& texts,
                             const SpcStudy* study, const CObList* features)
{
    SpcWriteResult result;
    bool tagged = false;
    // The same test SpcRecords uses to skip features, made before the file is looked at and
    // stopped at the first hit.
    for (POSITION pos = features ? features->GetHeadPosition() : nullptr; pos && !tagged;) {
        const auto* f = dynamic_cast<const ent_tp*>(features->GetNext(pos));
        tagged = f && !f->m_formatFlags.IsBitSet(formatbit::kDeleted) && f->m_spcFlags.GetWord() != 0;
    }
    if (!tagged)
        return result;
    const std::string unable = LoadString(59149);
    // Only the first line decides: the run's records go at the end, whatever the history holds.
    std::string first;
    bool isNew = false;
    try {
        first = ReadFirstLine(path);
        std::error_code ec;
        // An empty first line alone does not make a file new: one that starts with a blank line
        // but holds more is treated as existing and refused below for want of a marker. If the
        // size cannot be read, the file also counts as existing.
        isNew = first.empty() && std::filesystem::file_size(path, ec) == 0 && !ec;
    } catch (const CFileException& e) {
        // Only a missing file may be started afresh. After any other read error its content is
        // unknown, and a header could land in the middle of a history.
        if (e.m_cause != CFileException::fileNotFound) {
            result.error = Format("%s\n%s could not be read (%s).", unable.c_str(), path.c_str(), e.what());
            return result;
        }
        isNew = true;
    }
    // Holds for a new file; an existing file replaces it, and the options, further down.
    SpcLayout layout = study ? SpcLayout::kM03 : NewFileLayout(options);
    SpcOptions inForce = options;
    std::string header;
    if (isNew) {
        header = SpcFileHeader(layout, options, study ? *study : SpcStudy{}, texts.programName);
    } else {
        const SpcExistingFile existing = CheckExistingSpcFile(first, options, study != nullptr);
        if (existing.check == SpcFileCheck::kNoLayout) {
            result.error = Format("%s\n%s does not start with an SPC layout (M01:, M02: or M03:), so nothing was "
                                  "added to it.",
                                  unable.c_str(), path.c_str());
            return result;
        }
        if (existing.check == SpcFileCheck::kOtherLayout) {
            result.error = Format("%s\n%s holds %s records; this run's %s records were not added to it.",
                                  unable.c_str(), path.c_str(), SpcLayoutName(existing.file.layout),
                                  SpcLayoutName(existing.records));
            return result;
        }
        layout = existing.records;
        // The options the file was started with win over the current ones, so the columns of an
        // M02 run match the header above it.
        inForce = existing.file.options;
    }
    const std::string records = SpcRecords(layout, inForce, texts, study ? *study : SpcStudy{}, features);
    try {
        // Header and records go in one append, so a failed write does not leave a new file with a
        // header alone.
        if (AppendFileDurably(path, header + records) == AppendedAfter::kPartialLine)
            result.note = Format("%s ended in a line without its line end, perhaps a record cut short when the "
                                 "program was stopped. The line was kept as it stood and ended; this run's records "
                                 "follow it.",
                                 path.c_str());
    } catch (const CException& e) {
        result.error = Format("%s\n%s (%s). The file on disk is unchanged.", unable.c_str(), path.c_str(), e.what());
        return result;
    }
    result.written = true;
    return result;
}
