// What each feature kind gets from the results list, the Feature Tags rows, the statistics
// codes and the real-time SPC names, over a grid of plane codes, formats, size modes, cone
// forms, creation codes and step sub-ids. The digests were taken from the switches on the
// kind before the kind descriptors took their place, so any change of output shows here;
// a failure prints the lines of the kind that changed.
#include "model/creation_code.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_subtypes.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "results/report_controls/feature_tag_rows.h"
#include "results/report_controls/report_offset_groups.h"
#include "results/result_test_support.h"
#include "statsout/realtime_spc_record.h"
#include "statsout/statistics_update.h"

#include "support/stored_word.h"
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using resulttest::MakeFeature;

// Reduces everything the program shows about a feature kind to six numbers that can be compared
// with a table. SweepVariants lists the settings to try for a kind, SweepFeature builds a feature
// from one of them, and Lines runs one consumer over them all and joins the results into a text,
// which is hashed here. The test compares each hash with its golden value, and a disabled test
// prints a new table from the same functions. Variant names, their order and the layout of the
// signature strings are all part of the hashed text, so changing them changes digests even when
// the program's output stays the same.
std::uint32_t SweepDigest(const std::string& text)
{
    std::uint32_t h = 2166136261u; // FNV-1a
    // Bytes must be read as unsigned: a negative char would be sign-extended and flip the upper
    // bits of the hash. The multiplication is meant to wrap at 32 bits.
    for (const unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// One set of settings for a feature. Zero fields are written to the feature like any other value,
// and the name identifies the variant in the text shown on failure.
struct SweepVariant {
    std::string name;
    char plane = 0;
    bool polar = false;
    bool bilateral = false;
    char sizeMode = 0;
    // Written to both the direction code and the axis code of the feature.
    char direction = 0;
    int coneForm = 0;
    char creation = 'M';
    int subId = 0;
    int subtype = 0;
    int choice = 0;
};

// The plain grid has 12 planes with 2 polar and 2 bilateral states, 48 variants. Size modes add
// 144, directions 288 and creation codes 144, which makes 624 for a kind without extras. Cones add
// another 144, angles and stylus changes 48 each.
std::vector<SweepVariant> SweepVariants(std::int16_t kind)
{
    std::vector<SweepVariant> out;
    const char planes[] = {0, '2', '4', '6', '8', '9', 'A', 'B', 'C', '5', 'D', '3'};
    for (const char plane : planes)
        for (const bool polar : {false, true})
            for (const bool bilateral : {false, true}) {
                SweepVariant v;
                v.plane = plane;
                v.polar = polar;
                v.bilateral = bilateral;
                // Plane 0 is spelled '0', since a zero character in the name would put an
                // unprintable byte into the text. No real plane in the grid uses '0', so names
                // stay distinct.
                v.name = std::string("plane ") + (plane ? plane : '0') + (polar ? " polar" : "") +
                         (bilateral ? " bilateral" : "");
                out.push_back(v);
            }
    // Fixes the size before anything is appended. The later loops extend only the plain grid, so
    // size, direction and creation code are not combined with each other, and the loops do not run
    // into their own additions.
    const std::size_t base = out.size();
    for (std::size_t i = 0; i < base; ++i) {
        for (const char size : {'2', '4', '8'}) {
            // A copy is needed, not a reference: push_back may move the vector's storage while the
            // entry is still in use.
            SweepVariant v = out[i];
            v.sizeMode = size;
            v.name += std::string(" size ") + size;
            out.push_back(v);
        }
        for (const char direction : {'6', '9', '8', 'A', 'B', 'C'}) {
            SweepVariant v = out[i];
            v.direction = direction;
            v.name += std::string(" direction ") + direction;
            out.push_back(v);
        }
    }
    // The form code is stored only in cone geometry, so other kinds would gain nothing but
    // repeated lines.
    if (kind == Kind::Cone)
        for (std::size_t i = 0; i < base; ++i)
            for (const int form : {1, 2, 3}) {
                SweepVariant v = out[i];
                v.coneForm = form;
                v.name += " form " + std::to_string(form);
                out.push_back(v);
            }
    for (std::size_t i = 0; i < base; ++i)
        for (const CreationCode c : {CreationCode::kVectorPoint, CreationCode::kIntersect4, CreationCode::kOvalSlot}) {
            SweepVariant v = out[i];
            v.creation = static_cast<char>(c);
            v.name += std::string(" created ") + v.creation;
            out.push_back(v);
        }
    if (kind == Kind::Angle)
        for (std::size_t i = 0; i < base; ++i) {
            SweepVariant v = out[i];
            // The choice for which FormatAngleResult writes all three projected angles on planes
            // other than 'A', 'B' and 'C'.
            v.choice = 684;
            v.name += " construction 684";
            out.push_back(v);
        }
    if (kind == Kind::StylusChange)
        for (std::size_t i = 0; i < base; ++i) {
            SweepVariant v = out[i];
            v.subtype = subtype::kDefaultStylusList;
            v.name += " default list";
            out.push_back(v);
        }
    // Program steps drop the grid built above and return two variants for each entry of the step
    // table. Adding, removing or reordering steps therefore changes the digests of this kind
    // alone.
    if (kind == Kind::ProgramStep) {
        std::vector<SweepVariant> steps;
        for (const StepInfo& step : StepTable())
            for (const bool polar : {false, true}) {
                SweepVariant v;
                v.subId = ToInt(step.id);
                v.polar = polar;
                v.plane = '2';
                v.name = "step " + std::to_string(v.subId) + (polar ? " polar" : "");
                steps.push_back(v);
            }
        return steps;
    }
    return out;
}

std::unique_ptr<ent_tp> SweepFeature(std::int16_t kind, const SweepVariant& v)
{
    // The three coordinates differ in size and one is negative, so a swapped axis or a lost sign
    // changes the text.
    auto f = MakeFeature(kind, 7, v.plane, 1.25, -2.5, 0.75);
    f->m_formatFlags.SetFormat(formatbit::kPolar, v.polar);
    f->m_formatFlags.SetFormat(formatbit::kBilateral, v.bilateral);
    f->m_directionCode = v.direction;
    f->m_axisCode = v.direction;
    f->m_creationCode = v.creation;
    f->m_subtype = static_cast<std::int16_t>(v.subtype);
    f->m_constructionChoice = static_cast<std::int16_t>(v.choice);
    // Sets all 32 bits, so that no SPC output is missing merely because its flag is clear.
    f->m_spcFlags = testsupport::StoredWord<SPCflags>(0xFFFFFFFFu);
    // Only the geometry member that belongs to the kind is written. Kinds absent from the chain
    // below keep the geometry MakeFeature gave them.
    auto& g = f->m_geometry;
    if (kind == Kind::ProgramStep) {
        g.step.subId = static_cast<std::int16_t>(v.subId);
        g.step.value = 1.5;
        // The size limit cuts a text that is too long and still ends it with a zero.
        std::snprintf(g.step.text, sizeof g.step.text, "%s", "step text");
    } else if (kind == Kind::Circle || kind == Kind::ThreadLocation) {
        g.circle.sizeMode = v.sizeMode;
        g.circle.radius = 0.5;
    } else if (kind == Kind::Cylinder) {
        g.cylinder.sizeMode = v.sizeMode;
        g.cylinder.radius = 0.5;
        g.cylinder.axisPoint2[2] = 1.0;
    } else if (kind == Kind::Cone) {
        g.cone.sizeMode = v.sizeMode;
        g.cone.formCode = static_cast<std::int16_t>(v.coneForm);
        g.cone.axisPoint2[2] = 1.0;
    } else if (kind == Kind::Sphere) {
        g.sphere.sizeMode = v.sizeMode;
        g.sphere.radius = 0.5;
    } else if (kind == Kind::Plane) {
        // 0.6 and 0.8 give a normal of length 1, as 0.36 + 0.64 = 1, tilted so that it lies along
        // neither axis.
        g.plane.normal[1] = 0.6;
        g.plane.normal[2] = 0.8;
    } else if (kind == Kind::Line) {
        g.line.end[0] = 1.0;
        g.line.end[1] = 1.0;
    } else if (kind == Kind::Distance) {
        // A 3-4-5 triangle, so the polar radius is 5 and the XY angle 53.13 degrees.
        g.distance.vector[0] = 3.0;
        g.distance.vector[1] = 4.0;
    }
    return f;
}

// Caption and taggable state are written even when no row is present, so a kind without rows still
// has a signature.
std::string TagSignature(const TagRowSet& s)
{
    std::string out = s.taggable ? "taggable" : "not taggable";
    out += " [" + s.caption + "]";
    for (int row = 0; row < kTagRowCount; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // Absent rows are skipped but the rest keep their row number, so a row that moves to
        // another place changes the digest.
        if (!s.present[r])
            continue;
        out += " " + std::to_string(row) + ":" + s.label[r] + "=" + std::to_string(s.characteristic[r]);
        if (s.realTimeCode[r])
            out += std::string("/") + s.realTimeCode[r];
    }
    return out;
}

// Gives an empty string when no group applies. A group at index 1 with characteristic 9, slots 4
// and 5, a length and mark bit 8 becomes " 1:9/4,5 length bit 8".
std::string OffsetSignature(const OffsetGroups& groups)
{
    std::string out;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const OffsetGroupInfo& g = groups[i];
        if (!g.applies)
            continue;
        out += " " + std::to_string(i) + ":" + std::to_string(g.characteristic) + "/" + std::to_string(g.slots[0]) +
               "," + std::to_string(g.slots[1]) + (g.isLength ? " length" : "") + (g.asDms ? " dms" : "") + " bit " +
               std::to_string(g.markBit);
    }
    return out;
}

class KindPresentationSweep : public resulttest::ResultsTestBase {
protected:
    /// One line per variant: what the consumer gives for the kind.
    std::string Lines(std::int16_t kind, int consumer)
    {
        std::string out;
        for (const SweepVariant& v : SweepVariants(kind)) {
            // Every variant needs a new feature, because applying the tag defaults is expected to
            // alter the print flags that are then read back.
            auto f = SweepFeature(kind, v);
            out += v.name + " -> ";
            switch (consumer) { // the order of the golden columns
            case 0: out += TagSignature(BuildTagRows(*f, nullptr)); break;
            case 1: out += StatisticsCodes(*f); break;
            case 4: out += OffsetSignature(GetOffsetGroups(*f)); break;
            case 5: {
                // Apply Tags with every default on but the angles: the keys asked and the word.
                std::string keys;
                // The callback notes each key in the order it is asked for and refuses those
                // containing "Ang", so the digest covers both the questions and the effect of a
                // yes or no. The call stands in its own statement because keys and the print flags
                // are read afterwards.
                const bool applied = ApplyTagDefaults(*f, BuildTagRows(*f, nullptr), [&](const char* key) {
                    keys += std::string(key) + ";";
                    return std::string(key).find("Ang") == std::string::npos;
                });
                out += (applied ? "applied " : "not applied ") + keys + " " + std::to_string(f->m_printFlags.GetWord());
                break;
            }
            case 2:
                for (const RealTimeSpcItem& item : RealTimeSpcItems(*f))
                    out += item.name + "=" + item.value + " ";
                break;
            default:
                // The list is taken once with all sixteen low filter bits on and once with none,
                // which covers formatters that return early when their filter is off, as
                // FormatLineResult does.
                for (const std::uint32_t filter : {0xFFFFu, 0u}) {
                    g_reportFilter = testsupport::StoredWord<ReportFlags>(filter);
                    for (const resulttest::ListLine& line : Show(*f))
                        out += "|" + line.text;
                    // Marks the end of a pass, so a line that moves from one filter setting to the
                    // other cannot leave the text unchanged.
                    out += " #";
                }
                // The filter is a global that outlives this call; without the reset, later
                // consumers and tests would run with it at 0.
                g_reportFilter = testsupport::StoredWord<ReportFlags>(0xFFFFu);
                break;
            }
            out += "\n";
        }
        return out;
    }
};

// Rows are matched with kinds by position, and the names beside them are only comments. Kinds
// without extra variants share the same variant list, so equal output gives them equal digests, as
// the repeated values show.
TEST_F(KindPresentationSweep, EveryKindGivesWhatTheKindSwitchesGave)
{
    // Digests of the tag rows, statistics codes, real-time SPC items, list lines, report
    // offset groups and Apply Tags, in the order of FeatureKinds().
    const std::uint32_t golden[][6] = {
        {0xd3d72af3u, 0x10d4c6c1u, 0x21d70d1fu, 0xc180c1c9u, 0x091c8629u, 0x62c51061u}, // point
        {0x2510cb85u, 0x526c1949u, 0xbd062c45u, 0x2791c935u, 0x2bc1acc5u, 0xe0d09f35u}, // line
        {0x4fbb6e71u, 0x8efe91e9u, 0x9f9ba2b5u, 0x79cb39d8u, 0x6bec4c61u, 0x7e7c1f51u}, // circle
        {0x8ca79ffdu, 0xac9145adu, 0xe8492141u, 0x5249914du, 0x9107d909u, 0x3e44f0e9u}, // plane
        {0xcf89cce5u, 0x17355a5du, 0x5b65bf99u, 0xccdead3eu, 0xc3f76695u, 0xc0394141u}, // cylinder
        {0xd97bbd29u, 0x336a7fbfu, 0x90890ac3u, 0xb717c149u, 0x8963be1du, 0x506e1d09u}, // cone
        {0x0631daf5u, 0x8ab2e52bu, 0xca00b21du, 0x91a72653u, 0x894e4735u, 0x1fdfac91u}, // sphere
        {0xf711c8e1u, 0xabd089a5u, 0xe47781edu, 0x9cdcca9du, 0xbb1db5edu, 0xe7623e8du}, // angle
        {0x33b74997u, 0x10d4c6c1u, 0x55631725u, 0x6b387ad1u, 0x0a9ec29du, 0x1ec57505u}, // distance
        {0xf907a1f1u, 0x50d9c1ddu, 0x50d9c1ddu, 0x11268f05u, 0x50d9c1ddu, 0x1ec57505u}, // point cloud
        {0xb003699fu, 0x50d9c1ddu, 0x34249093u, 0xf2329f75u, 0x6bec4c61u, 0x1ec57505u}, // thread location
        {0xf907a1f1u, 0x50d9c1ddu, 0x50d9c1ddu, 0xd0a7aa71u, 0x50d9c1ddu, 0x1ec57505u}, // planar profile step
        {0xf907a1f1u, 0x50d9c1ddu, 0x50d9c1ddu, 0x58709761u, 0x50d9c1ddu, 0x1ec57505u}, // circular profile step
        {0xf907a1f1u, 0x50d9c1ddu, 0x50d9c1ddu, 0xb6bccd2du, 0x50d9c1ddu, 0x1ec57505u}, // CAD transform step
        {0x9efc9e29u, 0xb58a55b9u, 0xd1b19dc3u, 0x81d12c13u, 0x6ae54fbbu, 0x99f04be9u}, // program step
        {0x18676b65u, 0xd2baeda5u, 0xd2baeda5u, 0x851f4461u, 0xd2baeda5u, 0x08b28995u}, // stylus change
        {0x5e174781u, 0x50d9c1ddu, 0x50d9c1ddu, 0xe2fde113u, 0x50d9c1ddu, 0x360d8be9u}, // four-point intersect
        {0xf907a1f1u, 0x50d9c1ddu, 0x50d9c1ddu, 0x9d14f77du, 0x50d9c1ddu, 0x1ec57505u}, // PCS state
        {0xf907a1f1u, 0x50d9c1ddu, 0x50d9c1ddu, 0x9d14f77du, 0x50d9c1ddu, 0x1ec57505u}, // version
    };
    // Must stop the test on a mismatch, since the loop below uses the golden row number as an
    // index into FeatureKinds().
    ASSERT_EQ(std::size(golden), FeatureKinds().size());
    // Names for the failure trace, in the order of the golden columns and of the case numbers in
    // Lines.
    const char* const consumer[] = {"tag rows", "statistics codes", "real-time SPC items", "results list",
                                    "report offset groups", "Apply Tags"};
    for (std::size_t k = 0; k < std::size(golden); ++k) {
        const FeatureKindInfo& kind = FeatureKinds()[k];
        SCOPED_TRACE(kind.name);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(consumer[i]);
            const std::string lines = Lines(kind.kind, i);
            // The digest alone cannot tell which variant differs, so the full text is printed to
            // be compared with the output from before the change.
            EXPECT_EQ(SweepDigest(lines), golden[k][i]) << lines;
        }
    }
}

/// Prints the rows of the golden table from the code as it is; run by hand with
/// --gtest_also_run_disabled_tests when a kind's output changes on purpose.
TEST_F(KindPresentationSweep, DISABLED_PrintGoldenRows)
{
    // Uses the same Lines call and column order as the comparison, so the printed rows have the
    // shape of the golden table and can replace it directly.
    for (const FeatureKindInfo& kind : FeatureKinds()) {
        std::printf("        {");
        for (int i = 0; i < 6; ++i)
            std::printf("%s0x%08" PRIx32 "u", i ? ", " : "", SweepDigest(Lines(kind.kind, i)));
        std::printf("}, // %s\n", kind.name);
    }
}

} // namespace
