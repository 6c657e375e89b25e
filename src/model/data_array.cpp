/*
 * Keeps a feature's optional values in one owning pointer array, where an attribute carries an id,
 * a sub-id, three values and a text. Lookups are linear scans through AttribAt, which answers null
 * for a stored view, so attributes and views can share the array without disturbing each other.
 * SetTriple, SetScalar, SetInt and SetText change the first match in place and append only when
 * there is none, while AddScalar appends regardless and so builds lists. Pointers handed out by
 * the lookups still belong to the bag and dangle once the element is removed, the bag is assigned
 * to, or new contents are loaded.
 */
#include "model/data_array.h"

#include "model/attribute_ids.h"
#include "model/data_attrib.h"
#include "model/profile_band_hook.h"
#include "model/view_attrib.h"
#include "platform/archive.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <cmath>

// VERSIONABLE_SCHEMA goes with the GetObjectSchema call in Serialize, which takes up the schema
// number on loading. The number is then discarded, as one layout is read whatever it says.
IMPLEMENT_SERIAL(CDataArray, CObArray, 0 | VERSIONABLE_SCHEMA)

namespace {
constexpr unsigned kStrParentheses = 769;
constexpr std::int32_t kMaxPrecision = 8;
// Applied only on the way out to a metric reader and undone on the way back; the bag itself keeps
// the unscaled value.
constexpr double kMmPerInch = 25.4;

// The string-table pattern with its one "%s" replaced; the table text is never used as
// a printf format.
std::string Substitute(const std::string& pattern, const std::string& value)
{
    // Only the first "%s" is replaced: "( %s )" with "4,7" gives "( 4,7 )". A pattern without one
    // comes back unchanged, and the value is then dropped. Percent signs inside the value are
    // copied as they are.
    const auto at = pattern.find("%s");
    if (at == std::string::npos)
        return pattern;
    return pattern.substr(0, at) + value + pattern.substr(at + 2);
}
} // namespace

// The base starts empty instead of being copied, because copying its pointers would leave two bags
// deleting the same elements. The assignment then makes new attributes.
CDataArray::CDataArray(const CDataArray& other) : CObArray()
{
    *this = other;
}

CDataArray& CDataArray::operator=(const CDataArray& source)
{
    // Without this test DeleteAll would destroy the source before anything is copied from it.
    if (&source == this)
        return *this;
    DeleteAll();
    for (int i = 0; i < source.GetSize(); ++i)
        if (const CDataAttrib* a = source.AttribAt(i))
            Add(new CDataAttrib(*a));
    return *this;
}

CDataArray::~CDataArray()
{
    DeleteAll();
}

const CDataArray& CDataArray::OrEmpty(const CDataArray* bag)
{
    // One shared instance that outlives its callers, so the reference stays valid; being const, it
    // cannot pick up attributes by mistake.
    static const CDataArray empty;
    return bag ? *bag : empty;
}

void CDataArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CObArray::Serialize(ar);
        return;
    }
    (void)ar.GetObjectSchema();
    // The old elements must be deleted while the array still holds their pointers, before the base
    // class reads the new ones.
    DeleteAll();
    CObArray::Serialize(ar);
    // What the bag's operations rely on: attributes and stored views only.
    for (int i = 0; i < GetSize(); ++i) {
        const CObject* e = m_data[static_cast<size_t>(i)];
        if (e && (e->IsKindOf(RUNTIME_CLASS(CDataAttrib)) || e->IsKindOf(RUNTIME_CLASS(CViewAttrib))))
            continue;
        // The class name is copied into a string now because the element it comes from is freed
        // before the message is built.
        const std::string what = e ? e->GetRuntimeClass()->m_lpszClassName : "absent object";
        // A foreign element may be a container holding further objects: free it whole.
        for (CObject* element : m_data)
            DeleteArchivedObject(element);
        // Emptied before the failure is raised, otherwise the destructor would delete the same
        // elements a second time.
        m_data.clear();
        ar.Fail(CArchiveException::badClass, Format("element %d of an attribute bag is a %s", i, what.c_str()));
    }
}

void CDataArray::DeleteAll()
{
    for (CObject* e : m_data)
        delete e;
    m_data.clear();
}

// Find passes on the -1 of an unsuccessful search, so "not found" depends on GetAt answering such
// an index with null. The class test makes the cast valid, since the array also holds stored
// views.
CDataAttrib* CDataArray::AttribAt(int index) const
{
    CObject* e = GetAt(index);
    return e && e->IsKindOf(RUNTIME_CLASS(CDataAttrib)) ? static_cast<CDataAttrib*>(e) : nullptr;
}

int CDataArray::IndexOf(std::int32_t id) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (const CDataAttrib* a = AttribAt(i); a && a->m_id == id)
            return i;
    return -1;
}

int CDataArray::IndexOf(std::int32_t id, std::int32_t subId) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (const CDataAttrib* a = AttribAt(i); a && a->m_id == id && a->m_subId == subId)
            return i;
    return -1;
}

CDataAttrib* CDataArray::Find(std::int32_t id) const
{
    return AttribAt(IndexOf(id));
}

CDataAttrib* CDataArray::Find(std::int32_t id, std::int32_t subId) const
{
    return AttribAt(IndexOf(id, subId));
}

// Frees the object and closes the gap. Later elements move down by one, so an index obtained
// earlier is no longer good after this call.
void CDataArray::RemoveElement(int index)
{
    delete GetAt(index);
    RemoveAt(index);
}

// Only the values of an existing attribute change; its text stays. The sub-id is part of the key
// here, so one id can hold several triples.
int CDataArray::SetTriple(std::int32_t id, std::int32_t subId, double v1, double v2, double v3)
{
    const int index = IndexOf(id, subId);
    if (index < 0)
        return Add(new CDataAttrib(id, subId, v1, v2, v3));
    CDataAttrib* a = AttribAt(index);
    a->m_values[0] = v1;
    a->m_values[1] = v2;
    a->m_values[2] = v3;
    return index;
}

bool CDataArray::GetTriple(std::int32_t id, std::int32_t subId, double out[3]) const
{
    return GetTripleScaled(id, subId, false, true, out);
}

bool CDataArray::GetTripleScaled(std::int32_t id, std::int32_t subId, bool metric, bool raw, double out[3]) const
{
    const CDataAttrib* a = Find(id, subId);
    if (!a) {
        out[0] = out[1] = out[2] = 0.0;
        return false;
    }
    // Raw wins over metric. The two factors multiply: a stored 0.5 asked for as a metric diameter
    // gives 0.5 * 25.4 * 2 = 25.4. The doubling applies even to raw reads, and to all three
    // values.
    double factor = metric && !raw ? kMmPerInch : 1.0;
    if (subId == attr::kDiameter)
        factor *= 2.0;
    for (int k = 0; k < 3; ++k)
        out[k] = a->m_values[k] * factor;
    return true;
}

void CDataArray::SetTripleById(std::int32_t id, double v1, double v2, double v3)
{
    CDataAttrib* a = Find(id);
    if (!a) {
        Add(new CDataAttrib(id, 0, v1, v2, v3));
        return;
    }
    a->m_values[0] = v1;
    a->m_values[1] = v2;
    a->m_values[2] = v3;
}

IwVector3d CDataArray::GetVector(std::int32_t id) const
{
    const CDataAttrib* a = Find(id);
    return a ? IwVector3d(a->m_values) : IwVector3d();
}

void CDataArray::SetScalar(std::int32_t id, double value)
{
    if (CDataAttrib* a = Find(id))
        a->m_values[0] = value;
    else
        Add(new CDataAttrib(id, 0, value));
}

double CDataArray::GetScalar(std::int32_t id) const
{
    const CDataAttrib* a = Find(id);
    return a ? a->m_values[0] : 0.0;
}

// Unlike SetScalar it never looks for an existing attribute, so repeated calls form a list that
// CountId counts and GetNthScalar reads in the order added.
void CDataArray::AddScalar(std::int32_t id, double value)
{
    Add(new CDataAttrib(id, 0, value));
}

double CDataArray::GetNthScalar(std::int32_t id, int n, double def) const
{
    if (n < 1)
        return def;
    // The countdown comes last in the condition, so it runs only for attributes with the id. With
    // n = 2 the first match lowers it to 1 and the second to 0, which is the one returned.
    for (int i = 0; i < GetSize(); ++i)
        if (const CDataAttrib* a = AttribAt(i); a && a->m_id == id && --n == 0)
            return a->m_values[0];
    return def;
}

// The integer takes the place of the sub-id, so storing a new one also changes which (id, sub-id)
// searches find this attribute. The values are not touched.
void CDataArray::SetInt(std::int32_t id, std::int32_t value)
{
    if (CDataAttrib* a = Find(id))
        a->m_subId = value;
    else
        Add(new CDataAttrib(id, value));
}

std::int32_t CDataArray::GetInt(std::int32_t id) const
{
    const CDataAttrib* a = Find(id);
    return a ? a->m_subId : 0;
}

void CDataArray::SetText(std::int32_t id, const std::string& text)
{
    CDataAttrib* a = Find(id);
    if (!a) {
        a = new CDataAttrib(id, 0);
        Add(a);
    }
    a->m_text = text;
}

std::string CDataArray::GetText(std::int32_t id, unsigned defaultStringId) const
{
    // An attribute that is present with an empty text returns that empty text; the default is for
    // absence only.
    if (const CDataAttrib* a = Find(id))
        return a->m_text;
    return defaultStringId ? LoadString(defaultStringId) : std::string();
}

bool CDataArray::HasId(std::int32_t id) const
{
    return IndexOf(id) >= 0;
}

std::int32_t CDataArray::HasPair(std::int32_t id, std::int32_t subId) const
{
    return IndexOf(id, subId) >= 0 ? subId : 0;
}

void CDataArray::AddPair(std::int32_t id, std::int32_t subId)
{
    if (IndexOf(id, subId) < 0)
        Add(new CDataAttrib(id, subId));
}

int CDataArray::CountId(std::int32_t id) const
{
    int count = 0;
    for (int i = 0; i < GetSize(); ++i)
        if (const CDataAttrib* a = AttribAt(i); a && a->m_id == id)
            ++count;
    return count;
}

int CDataArray::RemoveId(std::int32_t id)
{
    int removed = 0;
    // Runs backwards because a removal moves later elements down. Going forwards with matches at 2
    // and 3, removing 2 would put the other match at 2 while the loop went on to 3 and missed it.
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (const CDataAttrib* a = AttribAt(i); a && a->m_id == id) {
            RemoveElement(i);
            ++removed;
        }
    }
    m_data.shrink_to_fit();
    return removed;
}

bool CDataArray::RemovePair(std::int32_t id, std::int32_t subId)
{
    const int index = IndexOf(id, subId);
    if (index >= 0)
        RemoveElement(index);
    m_data.shrink_to_fit();
    return index >= 0;
}

void CDataArray::SetPrecision(std::int32_t precision)
{
    // Both ends go to the upper limit: -1 and 9 are each stored as 8, not brought to the nearer
    // bound.
    if (precision > kMaxPrecision || precision < 0)
        precision = kMaxPrecision;
    SetInt(attr::kPrecision, precision);
}

std::int32_t CDataArray::GetPrecision(std::int32_t def) const
{
    const CDataAttrib* a = Find(attr::kPrecision);
    return a && a->m_subId != 0 ? a->m_subId : def;
}

int CDataArray::GetPctActive() const
{
    // Find is used instead of GetInt because GetInt answers 0 for an absent attribute, and callers
    // here must be able to tell absence from a stored setting that is not on.
    const CDataAttrib* a = Find(attr::kProcessControl);
    if (!a)
        return -1;
    return a->m_subId == attr::kProcessControlOn ? 1 : 0;
}

void CDataArray::SetPctActive(std::int32_t subId)
{
    SetInt(attr::kProcessControl, subId);
}

// The shift is added to the stored double, and a negative n moves the references down.
void CDataArray::OffsetRefs(int n)
{
    for (int i = 0; i < GetSize(); ++i)
        if (CDataAttrib* a = AttribAt(i); a && a->m_id == attr::kReferencedFeature)
            a->m_values[0] += n;
}

std::string CDataArray::FormatRefList(unsigned captionId, std::int32_t id, int maximum, bool parentheses,
                                      const FeatureNumberById& numberById) const
{
    const std::string caption = captionId ? LoadString(captionId) : std::string();
    std::string list;
    int counted = 0;
    for (int i = 0; i < GetSize(); ++i) {
        const CDataAttrib* a = AttribAt(i);
        if (!a || a->m_id != id)
            continue;
        // Value 1 holds a unique id; anything outside the id range (or not a number)
        // names no feature.
        const double v = std::trunc(a->m_values[0]);
        // The test is written so that NaN fails it too, and it must precede the cast, as
        // converting a double outside the 32-bit range is undefined. With no lookup function every
        // entry is skipped and only the caption can remain.
        if (!(v >= 0.0 && v <= 4294967295.0) || !numberById)
            continue;
        const int number = numberById(static_cast<std::uint32_t>(v));
        if (number <= 0)
            continue;
        // Counted after the skips, so unresolved references use up none of the maximum. With a
        // maximum of 2 and the numbers 4, 7 and 9 the list reads "4,7...", with no comma before
        // the dots.
        if (++counted > maximum) {
            list += "...";
            break;
        }
        list += Format(counted == 1 ? "%d" : ",%d", number);
    }
    std::string result;
    if (!caption.empty() && !list.empty())
        result = caption + " " + list;
    else if (!caption.empty())
        result = caption;
    else
        result = list;
    // An empty result is left alone, so that no bare pair of parentheses appears.
    if (!result.empty() && parentheses)
        result = Substitute(LoadString(kStrParentheses), result);
    return result;
}

void CDataArray::SetMeasureVectors(std::int32_t displayMode, const double first[3], const double second[3],
                                   const double third[3])
{
    // Written out instead of using SetTripleById, which would leave the sub-id of an existing
    // attribute alone and so keep a stale display mode.
    if (CDataAttrib* a = Find(attr::kViewVector1)) {
        a->m_subId = displayMode;
        a->m_values[0] = first[0];
        a->m_values[1] = first[1];
        a->m_values[2] = first[2];
    } else {
        Add(new CDataAttrib(attr::kViewVector1, displayMode, first[0], first[1], first[2]));
    }
    SetTripleById(attr::kViewVector2, second[0], second[1], second[2]);
    SetTripleById(attr::kViewVector3, third[0], third[1], third[2]);
}

// The display mode is not returned; it stays readable as the sub-id of the first vector's
// attribute.
void CDataArray::GetMeasureVectors(double first[3], double second[3], double third[3]) const
{
    const std::int32_t ids[] = {attr::kViewVector1, attr::kViewVector2, attr::kViewVector3};
    double* outs[] = {first, second, third};
    for (int k = 0; k < 3; ++k) {
        GetVector(ids[k]).CopyTo(outs[k]);
    }
}

bool CDataArray::EditProfileBand(bool metric)
{
    const ProfileBandEditor editor = GetProfileBandEditor();
    if (!editor)
        return false;

    ProfileBandSettings s;
    double band[3];
    // Read raw because the unit factor is applied below; asking for metric values here would scale
    // the band twice. When nothing is stored, the defaults take the same path, so a metric editor
    // starts at 0.0254 and -0.0254.
    if (!GetTripleScaled(attr::kProfileZone, attr::kProfileZone, metric, true, band)) {
        band[0] = 0.001;
        band[1] = -0.001;
        band[2] = 200.0;
    }
    const double unit = metric ? kMmPerInch : 1.0;
    s.upperBand = band[0] * unit;
    s.lowerBand = band[1] * unit;
    // The whisker length is passed through unscaled in both directions, unlike the two band
    // limits.
    s.whiskerLength = band[2];
    s.controlTolerance = GetScalar(attr::kToleranceBand);
    s.clipping = GetScalar(attr::kClipping);
    s.displayAnalysis = HasId(attr::kBuildVectors);
    s.showDisks = HasId(attr::kShowDisks);
    s.useClipping = HasId(attr::kUseClipping);
    s.showWhiskers = HasId(attr::kShowWhiskers);
    s.displayOnlyOot = HasId(attr::kShowOutOfTolerance);
    s.reportVectorPoints = HasId(attr::kReportVectorPoints);

    // Up to here only the local settings have been filled, so returning now leaves the bag as it
    // was.
    if (!editor(s))
        return false;

    // Divides by the same unit that multiplied the band above, so the stored figures do not depend
    // on the units shown.
    SetTriple(attr::kProfileZone, attr::kProfileZone, s.upperBand / unit, s.lowerBand / unit, s.whiskerLength);
    SetScalar(attr::kToleranceBand, s.controlTolerance);
    SetScalar(attr::kClipping, s.clipping);
    const std::pair<std::int32_t, bool> flags[] = {
        {attr::kBuildVectors, s.displayAnalysis}, {attr::kShowDisks, s.showDisks},     {attr::kUseClipping, s.useClipping},
        {attr::kShowWhiskers, s.showWhiskers},    {attr::kShowOutOfTolerance, s.displayOnlyOot}, {attr::kReportVectorPoints, s.reportVectorPoints},
    };
    // A switch is on when its attribute exists, whatever its value. Switching on reuses an
    // existing attribute, so none is added twice, and switching off removes duplicates as well.
    for (const auto& [id, on] : flags) {
        if (on)
            SetScalar(id, 0.0);
        else
            RemoveId(id);
    }
    return true;
}

CViewAttrib* CDataArray::FindViewAttrib(std::int32_t key) const
{
    for (CObject* e : m_data)
        if (e && e->IsKindOf(RUNTIME_CLASS(CViewAttrib)) && static_cast<CViewAttrib*>(e)->m_key == key)
            return static_cast<CViewAttrib*>(e);
    return nullptr;
}

// Null is turned away so that no empty slot enters the array. After a successful call the caller
// must not delete the view.
int CDataArray::AddViewAttrib(CViewAttrib* view)
{
    return view ? Add(view) : -1;
}

std::int32_t CDataArray::SetViewAttribText(std::int32_t key, const std::string& name)
{
    CViewAttrib* view = FindViewAttrib(key);
    if (!view)
        return -1;
    view->m_name = name;
    return key;
}

int CDataArray::RemoveViewAttrib(std::int32_t key)
{
    for (int i = 0; i < GetSize(); ++i) {
        CObject* e = GetAt(i);
        if (e && e->IsKindOf(RUNTIME_CLASS(CViewAttrib)) && static_cast<CViewAttrib*>(e)->m_key == key) {
            // The loop ends right after the removal, so only the first view with the key goes and
            // the shifted indexes are not used.
            RemoveElement(i);
            return 1;
        }
    }
    return -1;
}
