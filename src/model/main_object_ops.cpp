// Operations on the feature list as a whole: lookups by number, id, label and sub-id,
// the report-header entries, linked library blocks, and the extent of all features.
#include "model/main_object.h"
#include "model/creation_code.h"

#include "kernel/vector3d.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_subtypes.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/record_list.h"
#include "model/step_table.h"
#include "model/view_attrib.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Sub-ids of the program steps that open and close a linked library block. FindLibraryRange
// matches the opening step by label but takes the next closing step whatever its label.
constexpr int kLibraryStart = 502;
constexpr int kLibraryEnd = 503;

// Returns the element at pos and moves pos on to the next one, so a caller that needs the
// element's own position must save it first. The cast is unchecked because the list holds feature
// records only; callers still test the result for null.
ent_tp* Feature(const CObList* list, POSITION& pos)
{
    return static_cast<ent_tp*>(list->GetNext(pos));
}

// Accepts null, so it can stand first in a condition and guard the SubIdOf call behind it.
bool IsProgramEntry(const ent_tp* f)
{
    return f && f->m_kind == Kind::ProgramStep;
}

// Needs a non-null program step, since it reads the step part of the geometry block; callers
// establish this with IsProgramEntry.
int SubIdOf(const ent_tp* f)
{
    return f->m_geometry.step.subId;
}

// Windows-1252 upper case, as the program's string class upper-cases.
std::string UpperCase(std::string text)
{
    // Works on unsigned values because plain char may be signed, which would make the codes above
    // 0x7F negative. Letters from 0xE0 sit 32 above their capitals (0xE4 becomes 0xC4), and 0xF7
    // is left out because it is the division sign. The three letters at 0x9A, 0x9C and 0x9E sit
    // only 16 above theirs, and 0xFF has its capital at 0x9F.
    for (char& ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c = static_cast<unsigned char>(c - 32);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            c = static_cast<unsigned char>(c - 16);
        else if (c == 0xFF)
            c = 0x9F;
        ch = static_cast<char>(c);
    }
    return text;
}

// "IN/Cart", "MM/Polar" ...: units and coordinate mode of the global format word.
std::string UnitsAndModeText()
{
    const std::uint32_t word = g_formatFlags.GetWord();
    return LoadString((word & Bitflags::kMetric) ? 1226 : 1064) + "/" +
           LoadString((word & Bitflags::kPolar) ? 1067 : 1066);
}

// The program file's name without folder and extension; either separator counts.
std::string ProgramTitle(const std::string& path)
{
    // The folder goes first, so a dot in a folder name cannot cut the title: "jobs.v2/plate" gives
    // "plate". Only the last extension is dropped, so "a.b.prg" gives "a.b".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Builds a program step that the caller owns until it releases it into the list. Feature number 0
// keeps header entries out of FindByLabel, which looks only at numbers above 0.
std::unique_ptr<ent_tp> NewHeaderEntry(int subId, const std::string& label)
{
    auto record = std::make_unique<ent_tp>();
    record->m_formatFlags = g_formatFlags;
    record->m_featureNumber = 0;
    record->m_kind = Kind::ProgramStep;
    record->m_geometry.step.subId = static_cast<std::int16_t>(subId);
    record->m_label = label;
    return record;
}

// Current sub-id of a header entry of an older file; 0 when it is not one.
int CurrentHeaderSubId(int oldSubId)
{
    // Older files numbered the header entries downwards from -1.
    struct OldHeader {
        int oldSubId;
        StepId step;
    };
    // Sub-ids -4 to -7 have no row, so steps carrying them count as ordinary ones and stay where
    // they are.
    static constexpr OldHeader kOldHeaders[] = {
        {-1, StepId::kHeaderDrawing}, {-2, StepId::kHeaderPartName}, {-3, StepId::kHeaderUnits},
        {-8, StepId::kHeaderSerial},  {-9, StepId::kHeaderOperator}, {-10, StepId::kHeaderDate},
        {-11, StepId::kHeaderNote},   {-12, StepId::kHeaderFileName},
    };
    for (const OldHeader& h : kOldHeaders)
        if (h.oldSubId == oldSubId)
            return ToInt(h.step);
    return 0;
}

// The box is laid out as minimum and maximum of x, then y, then z. Both limits of an axis are
// tested separately, without else, because the first point has to set both: from the start values
// 1000000 and -1000000, x = 3 must give 3 and 3.
void Widen(double p[6], double x, double y, double z)
{
    if (x <= p[0]) p[0] = x;
    if (x >= p[1]) p[1] = x;
    if (y <= p[2]) p[2] = y;
    if (y >= p[3]) p[3] = y;
    if (z <= p[4]) p[4] = z;
    if (z >= p[5]) p[5] = z;
}

// Two opposite corners of the enclosing cube are enough, since Widen treats each axis by itself.
void WidenSphere(double box[6], const double c[3], double r)
{
    Widen(box, c[0] - r, c[1] - r, c[2] - r);
    Widen(box, c[0] + r, c[1] + r, c[2] + r);
}

// Contribution of one feature to the box; false when it adds nothing.
bool WidenByFeature(double box[6], const ent_tp& f)
{
    const GeometryBlock& g = f.m_geometry;
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
        Widen(box, g.point.position[0], g.point.position[1], g.point.position[2]);
        return true;
    case FeatureKind::kLine:
        // A scanned polyline takes its extent from its hits and not from the line's end points.
        // With fewer than two hits it adds nothing and does not count as contributing.
        if (f.m_subtype == subtype::kScannedPolyline) {
            if (!f.m_hitList || f.m_hitList->GetCount() <= 1)
                return false;
            for (POSITION pos = f.m_hitList->GetHeadPosition(); pos;) {
                if (const auto* hit = dynamic_cast<const hit_tp*>(f.m_hitList->GetNext(pos)))
                    Widen(box, hit->m_position[0], hit->m_position[1], hit->m_position[2]);
            }
            return true;
        }
        // A constructed line has no extent of its own; counting it would leave the box
        // inverted when nothing else contributes.
        if (CreationOf(f) == CreationCode::kConstructed)
            return false;
        Widen(box, g.line.start[0], g.line.start[1], g.line.start[2]);
        Widen(box, g.line.end[0], g.line.end[1], g.line.end[2]);
        return true;
    case FeatureKind::kCircle: {
        const double* c = g.circle.centre;
        const double r = g.circle.radius;
        // The circle is flat, so the axis across its plane gets no radius: x for code 'B', y for
        // 'C', and z for any other code. A 'B' circle at (1, 2, 3) with radius 0.5 widens x to 1
        // only, y to 1.5 and 2.5, z to 2.5 and 3.5.
        if (f.m_planeCode == 'B') {
            Widen(box, c[0], c[1] - r, c[2] - r);
            Widen(box, c[0], c[1] + r, c[2] + r);
        } else if (f.m_planeCode == 'C') {
            Widen(box, c[0] - r, c[1], c[2] - r);
            Widen(box, c[0] + r, c[1], c[2] + r);
        } else {
            Widen(box, c[0] - r, c[1] - r, c[2]);
            Widen(box, c[0] + r, c[1] + r, c[2]);
        }
        return true;
    }
    case FeatureKind::kPlane: {
        // A plane has no bounds, so a small square around a centre stands in for it. The centre is
        // the stored plane point unless there are hits; then their mean, projected onto the plane,
        // is used so that the square lies where the plane was measured.
        IwVector3d centre(g.plane.point);
        const IwVector3d normal(g.plane.normal);
        if (f.m_hitList && !f.m_hitList->IsEmpty()) {
            IwVector3d mean;
            int count = 0;
            for (POSITION pos = f.m_hitList->GetHeadPosition(); pos;) {
                if (const auto* hit = dynamic_cast<const hit_tp*>(f.m_hitList->GetNext(pos))) {
                    mean = mean + IwVector3d(hit->m_position);
                    ++count;
                }
            }
            // A list whose elements are all something other than hits leaves count at 0, and the
            // mean would divide by it.
            if (count > 0)
                (void)iwgu_PointProjectToPlane(mean * (1.0 / count), IwVector3d(g.plane.point), normal, centre);
        }
        IwVector3d axis, u, v;
        // Without a usable normal there are no directions to span the square, so the plane adds
        // nothing.
        if (normal.MakeUnitOrthoVectors(nullptr, axis, u, v) != IW_SUCCESS)
            return false;
        // The corners lie half of u and half of v to either side of the centre, which with unit
        // vectors makes a square one inch wide.
        for (double su : {-0.5, 0.5}) {
            for (double sv : {-0.5, 0.5}) {
                const IwVector3d corner = centre + u * su + v * sv;
                Widen(box, corner.x, corner.y, corner.z);
            }
        }
        return true;
    }
    case FeatureKind::kCylinder:
        // Spheres at both axis ends enclose the cylinder at any tilt without working out the end
        // discs. The box can be too long by the radius: an axis from z = 0 to z = 4 with radius 1
        // gives z from -1 to 5.
        WidenSphere(box, g.cylinder.axisPoint1, g.cylinder.radius);
        WidenSphere(box, g.cylinder.axisPoint2, g.cylinder.radius);
        return true;
    case FeatureKind::kCone:
        WidenSphere(box, g.cone.axisPoint1, g.cone.radius1);
        WidenSphere(box, g.cone.axisPoint2, g.cone.radius1);
        return true;
    case FeatureKind::kSphere:
        WidenSphere(box, g.sphere.centre, g.sphere.radius);
        return true;
    case FeatureKind::kPointCloud: {
        const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
        // The extent comes from two stored vectors, so the points of the cloud need not be walked.
        // They may be opposite corners in either order, as Widen tests both limits for each.
        for (std::int32_t id : {5643, 5644}) {
            const IwVector3d p = bag.GetVector(id);
            Widen(box, p.x, p.y, p.z);
        }
        return true;
    }
    case FeatureKind::kIntersect4: {
        // Of this kind only oval slots have an extent here, given by two vectors in the attribute
        // bag.
        if (CreationOf(f) != CreationCode::kOvalSlot)
            return false;
        const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
        for (std::int32_t id : {925, 926}) {
            const IwVector3d p = bag.GetVector(id);
            Widen(box, p.x, p.y, p.z);
        }
        return true;
    }
    // These kinds are named and there is no default label, so a compiler that warns about
    // unhandled enumerators can point to a newly added kind.
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kThreadLocation:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return false;
}

} // namespace

ent_tp* MainObject::FindByNumber(std::int32_t number) const
{
    const POSITION pos = FindPositionByNumber(number);
    return pos ? static_cast<ent_tp*>(m_featureList->GetAt(pos)) : nullptr;
}

POSITION MainObject::FindPositionByNumber(std::int32_t number) const
{
    if (!m_featureList)
        return nullptr;
    for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
        // Saved because Feature moves pos past the element it returns.
        const POSITION here = pos;
        const ent_tp* f = Feature(m_featureList, pos);
        if (f && f->m_featureNumber == number)
            return here;
    }
    return nullptr;
}

// Unlike GetNumberById this does not turn id 0 away, so it returns the first record whose unique
// id is 0 if there is one.
ent_tp* MainObject::FindById(std::uint32_t id) const
{
    if (!m_featureList)
        return nullptr;
    for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
        ent_tp* f = Feature(m_featureList, pos);
        if (f && f->m_uniqueId == id)
            return f;
    }
    return nullptr;
}

const CObList* FeaturesOf(const MainObject* program)
{
    return program ? program->m_featureList : nullptr;
}

int MainObject::GetNumberById(std::uint32_t id) const
{
    // Tested before the search, because FindById would match a record that carries id 0.
    if (id == 0)
        return -1;
    const ent_tp* f = FindById(id);
    return f ? f->m_featureNumber : -1;
}

int MainObject::GetIdByNumber(std::int32_t number) const
{
    const ent_tp* f = FindByNumber(number);
    return f ? static_cast<int>(f->m_uniqueId) : -1;
}

ent_tp* MainObject::FindByLabel(const std::string& text) const
{
    if (text.empty() || !m_featureList)
        return nullptr;
    const std::string wanted = UpperCase(text);
    for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
        ent_tp* f = Feature(m_featureList, pos);
        // Records numbered 0 or below are passed over, which leaves out the header entries made
        // here. The match may lie anywhere in the label: "cir" finds "Small Circle".
        if (f && f->m_featureNumber > 0 && UpperCase(f->m_label).find(wanted) != std::string::npos)
            return f;
    }
    return nullptr;
}

ent_tp* MainObject::FindProgramEntry(int subId) const
{
    if (!m_featureList)
        return nullptr;
    for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
        ent_tp* f = Feature(m_featureList, pos);
        if (IsProgramEntry(f) && SubIdOf(f) == subId)
            return f;
    }
    return nullptr;
}

ent_tp* MainObject::GetLibraryLink(int n) const
{
    if (!m_featureList || n < 0)
        return nullptr;
    for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
        ent_tp* f = Feature(m_featureList, pos);
        // The count drops only at link steps, since the tests before it stop the evaluation for
        // other records. With n = 1 the first link lowers n to 0 and the second one is returned.
        if (IsProgramEntry(f) && SubIdOf(f) == kLibraryStart && n-- == 0)
            return f;
    }
    return nullptr;
}

// Searches in two stages that share one position, so the closing step is looked for only behind
// the opening one. The name must match the label exactly, including case. Without an opening step
// no output is written; without a closing step last keeps the caller's value.
bool MainObject::FindLibraryRange(const std::string& name, int& before, int& first, int& last) const
{
    if (!m_featureList)
        return false;
    POSITION pos = m_featureList->GetHeadPosition();
    bool started = false;
    while (pos && !started) {
        const ent_tp* f = Feature(m_featureList, pos);
        if (IsProgramEntry(f) && SubIdOf(f) == kLibraryStart && f->m_label == name) {
            first = f->m_featureNumber;
            // Computed from the link step's number, not read from the record in front of it.
            before = first - 1;
            started = true;
        }
    }
    if (!started)
        return false;
    while (pos) {
        const ent_tp* f = Feature(m_featureList, pos);
        if (IsProgramEntry(f) && SubIdOf(f) == kLibraryEnd) {
            last = f->m_featureNumber;
            return true;
        }
    }
    return false;
}

void MainObject::DeleteFeatureRange(int first, int last)
{
    if (!m_featureList || m_featureList->IsEmpty())
        return;
    // The first record is protected by its position, so it stays even when its number falls in the
    // range. It carries the attribute bag with the program's CAD file name and views, and header
    // entries are inserted behind it.
    const POSITION head = m_featureList->GetHeadPosition();
    // One removal per pass, walking from the tail, until a pass removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        for (POSITION pos = m_featureList->GetTailPosition(); pos && pos != head;) {
            const POSITION here = pos;
            ent_tp* f = static_cast<ent_tp*>(m_featureList->GetPrev(pos));
            if (f && f->m_featureNumber >= first && f->m_featureNumber <= last) {
                // The walk starts again from the tail after each deletion, so the saved neighbour
                // position is not used once the list has changed. Each pass that continues has
                // removed a record, so the loop ends; a range such as 5 to 3 matches nothing and
                // ends after one pass.
                DeleteFeatureRecord(m_featureList, &f, here);
                removed = true;
                break;
            }
        }
    }
}

bool MainObject::HasSpcTags() const
{
    if (!m_featureList)
        return false;
    for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
        const ent_tp* f = Feature(m_featureList, pos);
        if (f && f->m_spcFlags.GetWord() != 0)
            return true;
    }
    return false;
}

int MainObject::CountExportItems() const
{
    if (!m_featureList)
        return 0;
    int count = 0;
    for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
        const ent_tp* f = Feature(m_featureList, pos);
        if (!f)
            continue;
        const int hits = f->m_hitList ? f->m_hitList->GetCount() : 0;
        // A point, a cloud of 200 hits and a cone with a positive formCode add up to 1 + 200 + 2 =
        // 203. A scanned polyline counts its hits, while any other line counts once.
        switch (f->KindOf()) {
        case FeatureKind::kPoint:
        case FeatureKind::kCircle:
        case FeatureKind::kPlane:
        case FeatureKind::kCylinder:
        case FeatureKind::kSphere:
        case FeatureKind::kIntersect4: count += 1; break;
        case FeatureKind::kLine: count += f->m_subtype == subtype::kScannedPolyline ? hits : 1; break;
        case FeatureKind::kPointCloud: count += hits; break;
        case FeatureKind::kCone: count += f->m_geometry.cone.formCode > 0 ? 2 : 1; break;
        case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kThreadLocation:
        case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
        case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
        case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone: break;
        }
    }
    return count;
}

// Offers each program step to the header, which decides by sub-id whether to take the label; the
// result is ignored because steps that are not header entries are expected here.
void MainObject::LoadHeaderTexts(ReportHeaderTexts& header) const
{
    if (!m_featureList)
        return;
    for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
        const ent_tp* f = Feature(m_featureList, pos);
        if (IsProgramEntry(f))
            (void)header.TakeEntry(SubIdOf(f), f->m_label);
    }
}

// Creating and updating share no steps. In the update path the entries of older files are
// converted before the key is looked at, so a call that returns false may still have changed the
// list. The running flag matters only for an update.
bool MainObject::CreateHeaderEntries(int key, const std::string& text, bool update, const std::string& programPath,
                                     bool running)
{
    if (!update) {
        const ReportHeaderTexts& header = g_globalData.Header();
        if (!m_featureList || m_featureList->IsEmpty())
            return true;  // nowhere to put them
        // In their final order; each is then inserted right behind the first record,
        // last one first.
        std::vector<std::unique_ptr<ent_tp>> entries;
        // All records are made before the list is touched. If memory runs out part way, the vector
        // frees those already made and the list is unchanged.
        try {
            entries.push_back(NewHeaderEntry(1061, header.DrawingNumber()));
            entries.push_back(NewHeaderEntry(1062, header.PartName()));
            entries.push_back(NewHeaderEntry(1063, UnitsAndModeText()));
            entries.push_back(NewHeaderEntry(1072, header.SerialNumber()));
            entries.push_back(NewHeaderEntry(1073, header.Operator()));
            entries.push_back(NewHeaderEntry(1074, header.InspectionDate()));
            entries.push_back(NewHeaderEntry(1075, std::string()));
            entries.push_back(NewHeaderEntry(2301, std::string()));
            entries.push_back(NewHeaderEntry(2302, std::string()));
            entries.push_back(NewHeaderEntry(2303, std::string()));
            entries.push_back(NewHeaderEntry(1648, ProgramTitle(programPath)));
        } catch (const std::bad_alloc&) {
            return false;
        }
        const POSITION first = m_featureList->GetHeadPosition();
        // Each insertion pushes the earlier ones back, so going from last to first leaves them in
        // the order of the vector. From release on, the list holds the record.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            m_featureList->InsertAfter(first, it->release());
        return true;
    }

    // Entries of older files take the current sub-ids and move behind the first record.
    if (m_featureList && !m_featureList->IsEmpty()) {
        const POSITION first = m_featureList->GetHeadPosition();
        // Positions are gathered first and moved afterwards, so the search does not run over a
        // list that is being rearranged. It starts at the second record because the first is the
        // anchor the others are placed behind.
        std::vector<POSITION> old;
        POSITION pos = first;
        m_featureList->GetNext(pos);
        while (pos) {
            const POSITION here = pos;
            const ent_tp* f = Feature(m_featureList, pos);
            if (IsProgramEntry(f) && CurrentHeaderSubId(SubIdOf(f)) != 0)
                old.push_back(here);
        }
        for (POSITION here : old) {
            auto* f = static_cast<ent_tp*>(m_featureList->GetAt(here));
            // Takes the record out of the list without deleting it; f carries it to its new place.
            m_featureList->RemoveAt(here);
            // The old drawing entry kept its text in the step's fixed array, which may be full
            // without a terminator, hence the bounded length. This has to come before the sub-id
            // is replaced, as the test depends on the old value.
            if (SubIdOf(f) == -1)
                f->m_label = std::string(f->m_geometry.step.text, strnlen(f->m_geometry.step.text, sizeof f->m_geometry.step.text));
            f->m_geometry.step.subId = static_cast<std::int16_t>(CurrentHeaderSubId(SubIdOf(f)));
            m_featureList->InsertAfter(first, f);
        }
    }

    // Units, serial number and file name may change while a program runs; the other eight header
    // entries are refused then. A key outside the eleven is refused at any time, so this cannot
    // relabel an ordinary program step.
    switch (key) {
    case 1063:
    case 1072:
    case 1648:
        break;
    case 1061: case 1062: case 1073: case 1074: case 1075: case 2301: case 2302: case 2303:
        if (running)
            return false;
        break;
    default:
        return false;
    }
    ent_tp* entry = FindProgramEntry(key);
    if (!entry)
        return false;
    entry->m_label = text;
    entry->m_formatFlags.MarkNotPrinted(true);
    return true;
}

bool MainObject::RefreshUnitsEntry()
{
    // Key 1063 is accepted during a run too, so the running flag need not be passed. As an update,
    // this also converts header entries of older files.
    return CreateHeaderEntries(1063, UnitsAndModeText(), true);
}

void MainObject::AddProgramEntry(int subId, const std::string& text, const std::string& programPath)
{
    if (!m_featureList || m_featureList->IsEmpty())
        return;
    std::string label;
    // Date, units and file name are taken from the current program state, and the text argument is
    // ignored for them; any other sub-id uses the text as given.
    switch (static_cast<StepId>(subId)) {
    case StepId::kHeaderDate: label = g_globalData.Header().InspectionDate(); break;
    case StepId::kHeaderUnits: label = UnitsAndModeText(); break;
    case StepId::kHeaderFileName: label = ProgramTitle(programPath); break;
    default: label = text; break;
    }
    std::unique_ptr<ent_tp> entry;
    try {
        entry = NewHeaderEntry(subId, label);
    } catch (const std::bad_alloc&) {
        return;
    }
    entry->m_formatFlags.MarkNotPrinted(true);
    m_featureList->InsertAfter(m_featureList->GetHeadPosition(), entry.release());
}

void MainObject::GetBoundingBox(double& minX, double& maxX, double& minY, double& maxY, double& minZ,
                                double& maxZ) const
{
    // Starts inverted, each minimum above its maximum, so that the first contribution replaces
    // both. A single point (2, 3, 4) gives 2 to 2, 3 to 3 and 4 to 4.
    double box[6] = {1000000.0, -1000000.0, 1000000.0, -1000000.0, 1000000.0, -1000000.0};
    int contributing = 0;
    if (m_featureList) {
        for (POSITION pos = m_featureList->GetHeadPosition(); pos;) {
            const ent_tp* f = Feature(m_featureList, pos);
            // Recalled features are skipped before their geometry is looked at. Only features that
            // report a contribution are counted, which decides below whether the box holds real
            // values.
            if (f && CreationOf(*f) != CreationCode::kRecalled && WidenByFeature(box, *f))
                ++contributing;
        }
    }
    // Otherwise the inverted start values would reach the caller as an extent.
    if (contributing == 0) {
        for (int axis = 0; axis < 3; ++axis) {
            box[2 * axis] = -1.0;
            box[2 * axis + 1] = 1.0;
        }
    }
    minX = box[0];
    maxX = box[1];
    minY = box[2];
    maxY = box[3];
    minZ = box[4];
    maxZ = box[5];
}

std::string MainObject::GetCadFileName() const
{
    if (!m_featureList || m_featureList->IsEmpty())
        return {};
    const auto* first = static_cast<const ent_tp*>(m_featureList->GetHead());
    return first ? CDataArray::OrEmpty(first->m_attributes).GetText(attr::kCadFileName, 0) : std::string();
}

int MainObject::AccessHeaderValue(int operation, int value)
{
    if (!m_featureList || m_featureList->IsEmpty())
        return 0;
    auto* first = static_cast<ent_tp*>(m_featureList->GetHead());
    if (!first)
        return 0;
    // Makes the bag on first use. Only the two set operations call it, so reading or removing a
    // value does not add an empty bag to the record.
    auto bag = [first]() -> CDataArray& {
        if (!first->m_attributes)
            first->m_attributes = new CDataArray;
        return *first->m_attributes;
    };
    switch (operation) {
    case 1024: bag().SetInt(attr::kStoredViewCount, value); return 0;
    case 1025: return CDataArray::OrEmpty(first->m_attributes).GetInt(attr::kStoredViewCount);
    case 1026: bag().SetInt(attr::kStoredViewKey, value); return 0;
    case 1027: return CDataArray::OrEmpty(first->m_attributes).GetInt(attr::kStoredViewKey);
    case 1028: return first->m_attributes ? first->m_attributes->RemoveViewAttrib(value) : -1;
    default: return 0;
    }
}

// Takes over the view on each path: without a first record to hold it the view is deleted here,
// otherwise it passes to that record's bag. Callers must not delete it themselves.
int MainObject::AddViewAttrib(CViewAttrib* view)
{
    if (!m_featureList || m_featureList->IsEmpty()) {
        delete view;
        return m_featureList ? 0 : -1;
    }
    auto* first = static_cast<ent_tp*>(m_featureList->GetHead());
    if (!first->m_attributes)
        first->m_attributes = new CDataArray;
    return first->m_attributes->AddViewAttrib(view);
}

// Looks only in the first record's bag and does not make one, so a program without stored views
// stays unchanged.
CViewAttrib* MainObject::GetViewAttrib(std::int32_t key) const
{
    if (!m_featureList || m_featureList->IsEmpty())
        return nullptr;
    const auto* first = static_cast<const ent_tp*>(m_featureList->GetHead());
    return first->m_attributes ? first->m_attributes->FindViewAttrib(key) : nullptr;
}

// The result tells only whether there is a list: it is 1 even when the list is empty, the bag is
// absent or no view has the key.
int MainObject::RenameViewAttrib(std::int32_t key, const std::string& name)
{
    if (!m_featureList)
        return 0;
    if (!m_featureList->IsEmpty()) {
        auto* first = static_cast<ent_tp*>(m_featureList->GetHead());
        if (first->m_attributes)
            (void)first->m_attributes->SetViewAttribText(key, name);
    }
    return 1;
}
