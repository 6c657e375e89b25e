/*
 * Turns a stylus database into bytes and back. Both directions go through the same sequence: a
 * count, the tips with a class tag before each, the reference sphere, then the master and active
 * tip numbers. Nothing in the bytes names a field, so WriteTip and ReadTip must keep the same
 * order and widths. Parsing collects everything in local variables and changes the database only
 * after the last check has passed.
 */
#include "probes/stylus_db_file.h"

#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/archive.h"
#include "platform/text.h"

#include <memory>
#include <set>

namespace {

constexpr std::uint16_t kNewClassTag = 0xFFFF;
// In MFC's archive format a class seen before is referred to by its index with the high bit set;
// the first class has index 1, hence 0x8001.
constexpr std::uint16_t kFirstClassRef = 0x8001;
constexpr char kClassName[] = "Stylus_tp";
// The fewest bytes one archived tip takes: a class reference and the fields with an empty label.
constexpr std::size_t kMinTipBytes = 2 + 116;

void WriteTip(CArchive& ar, const Stylus_tp& t)
{
    ar << t.m_diameter << t.m_reserved1;
    for (double c : t.m_centre)
        ar << c;
    ar << t.m_angleA << t.m_angleB << t.m_rack << t.m_bay << t.m_reserved2 << t.m_headIndexed << t.m_reserved3
       << t.m_reserved4 << t.m_reserved5;
    for (double r : t.m_reserved6)
        ar << r;
    ar << t.m_label << t.m_tipNumber << t.m_probeType << t.m_reserved7;
}

void ReadTip(CArchive& ar, Stylus_tp& t)
{
    ar >> t.m_diameter >> t.m_reserved1;
    for (double& c : t.m_centre)
        ar >> c;
    ar >> t.m_angleA >> t.m_angleB >> t.m_rack >> t.m_bay >> t.m_reserved2 >> t.m_headIndexed >> t.m_reserved3 >>
        t.m_reserved4 >> t.m_reserved5;
    for (double& r : t.m_reserved6)
        ar >> r;
    ar >> t.m_label >> t.m_tipNumber >> t.m_probeType >> t.m_reserved7;
}

std::string At(std::size_t offset)
{
    return Format("at byte %zu", offset);
}

} // namespace

std::vector<std::uint8_t> StylusDbBytes(const StylusDb& db)
{
    CArchive ar;
    ar.WriteCount(static_cast<std::size_t>(db.GetCount()));
    bool first = true;
    for (POSITION pos = db.GetHeadPosition(); pos;) {
        const auto* tip = static_cast<const Stylus_tp*>(db.GetNext(pos));
        // The first tip carries the full class record: 0xFFFF, schema 1, length 9 and the nine
        // letters of the name without the terminating zero. Later tips carry just 0x8001, and an
        // empty list writes no class record.
        if (first) {
            ar << kNewClassTag << std::uint16_t{1} << static_cast<std::uint16_t>(sizeof kClassName - 1);
            ar.Write(kClassName, sizeof kClassName - 1);
            first = false;
        } else {
            ar << kFirstClassRef;
        }
        WriteTip(ar, *tip);
    }
    ar << db.m_refSphere.m_diameter;
    for (double c : db.m_refSphere.m_centre)
        ar << c;
    ar << db.m_refSphere.m_id;
    ar << static_cast<std::int32_t>(db.m_masterTip ? db.m_masterTip->m_tipNumber : -1);
    ar << static_cast<std::int32_t>(db.m_activeTip ? db.m_activeTip->m_tipNumber : -1);
    return ar.TakeBuffer();
}

StylusDbParseResult ParseStylusDb(std::span<const std::uint8_t> bytes, StylusDb& db)
{
    // Owned here until the whole file is accepted, so an early return or an exception frees the
    // tips read so far.
    std::vector<std::unique_ptr<Stylus_tp>> tips;
    RefSphere_tp sphere;
    std::int32_t master = -1;
    std::int32_t active = -1;
    CArchive ar(bytes);
    try {
        const std::size_t count = ar.ReadCount(kMinTipBytes);
        bool classKnown = false;
        std::set<std::int32_t> numbers;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t start = ar.Position();
            std::uint16_t tag = 0;
            ar >> tag;
            if (tag == kNewClassTag) {
                if (classKnown)
                    return {Format("tip %zu %s: a second class record", i + 1, At(start).c_str())};
                std::uint16_t schema = 0;
                std::uint16_t length = 0;
                ar >> schema >> length;
                std::string name(length, '\0');
                ar.Read(name.data(), length);
                if (name != kClassName)
                    return {Format("tip %zu %s: class \"%s\", expected \"%s\"", i + 1, At(start).c_str(), name.c_str(),
                                   kClassName)};
                classKnown = true;
            } else if (tag != kFirstClassRef || !classKnown) {
                return {Format("tip %zu %s: tag 0x%04X, expected a tip", i + 1, At(start).c_str(), tag)};
            }
            auto tip = std::make_unique<Stylus_tp>();
            ReadTip(ar, *tip);
            // Numbers must be unique because the master and active tips are looked up by number.
            if (!numbers.insert(tip->m_tipNumber).second)
                return {Format("tip %zu %s: tip number %d twice", i + 1, At(start).c_str(), tip->m_tipNumber)};
            tips.push_back(std::move(tip));
        }
        ar >> sphere.m_diameter;
        for (double& c : sphere.m_centre)
            ar >> c;
        ar >> sphere.m_id >> master >> active;
        if (ar.Remaining() != 0)
            return {Format("%zu bytes after the end %s", ar.Remaining(), At(ar.Position()).c_str())};
    } catch (const CArchiveException& e) {
        return {e.Detail()};
    }

    // Accepted: the list is replaced as one step.
    Stylus_tp* qualify = db.m_qualifyTip && !db.Find(db.m_qualifyTip) ? db.m_qualifyTip : nullptr;
    // Cleared before the old list goes and set again at the end. A qualify tip that was in the
    // list is not kept, since its pointer would outlive the tip.
    db.m_qualifyTip = nullptr;
    db.Clear();
    delete db.RemoveHead();
    bool hasZero = false;
    for (auto& tip : tips) {
        hasZero = hasZero || tip->m_tipNumber == 0;
        // The list takes over ownership from here on.
        db.AddTail(tip.release());
    }
    if (!hasZero)
        db.AddHead(new Stylus_tp(0, Stylus_tp::kUndefined));
    db.m_refSphere = sphere;
    // Looked up only now, because FindTip needs the new tips in the list; a negative number stands
    // for none.
    db.m_masterTip = master < 0 ? nullptr : db.FindTip(master);
    db.m_activeTip = active < 0 ? nullptr : db.FindTip(active);
    db.m_qualifyTip = qualify;
    return {};
}
