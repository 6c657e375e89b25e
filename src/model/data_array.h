// The attribute bag of a feature record: an owning array of keyed attributes
// (CDataAttrib) and, in the program's first record, stored views. Values that only
// some features need live here so that the record's fixed layout never changes.
#pragma once
#include "kernel/vector3d.h"
#include "platform/ob_array.h"

#include <cstdint>
#include <functional>
#include <string>

class CDataAttrib;
class CViewAttrib;

class CDataArray : public CObArray {
    DECLARE_SERIAL(CDataArray)

public:
    CDataArray() = default;
    /// A copy of the attributes of `other` (stored views are not copied).
    CDataArray(const CDataArray& other);
    /// Deletes every own element, then appends a copy of every attribute of `source`
    /// in order; stored views are not copied. Self-assignment changes nothing.
    CDataArray& operator=(const CDataArray& source);
    /// Deletes every element.
    ~CDataArray() override;

    /// A bag may be absent: lookups through OrEmpty(bag) then report absence. Callers
    /// create the bag before storing into it.
    [[nodiscard]] static const CDataArray& OrEmpty(const CDataArray* bag);

    /// Count, then each element as an object reference. Loading replaces the contents
    /// and refuses (badClass) any element that is not an attribute or a stored view.
    void Serialize(CArchive& ar) override;

    /// Deletes every element and empties the array.
    void DeleteAll();

    // Lookups and stores. "First" is the first attribute in array order with the id
    // (and sub-id where one is given); elements of other classes are skipped.

    /// Sets the values of the first (id, sub-id) attribute or appends one; its index.
    int SetTriple(std::int32_t id, std::int32_t subId, double v1, double v2, double v3);
    /// Copies the values of the (id, sub-id) attribute into out, doubled when the sub-id
    /// asked for is 1088 ("Diameter"). False with out zeroed when absent.
    bool GetTriple(std::int32_t id, std::int32_t subId, double out[3]) const;
    /// As GetTriple, times 25.4 when `metric` and not `raw`.
    bool GetTripleScaled(std::int32_t id, std::int32_t subId, bool metric, bool raw, double out[3]) const;
    /// Sets the values of the first attribute with the id, or appends one (sub-id 0).
    void SetTripleById(std::int32_t id, double v1, double v2, double v3);
    /// The three values of the first attribute with the id as a kernel vector; the
    /// zero vector when absent.
    [[nodiscard]] IwVector3d GetVector(std::int32_t id) const;

    /// Sets value 1 of the first attribute with the id (values 2, 3 kept), or appends
    /// {id, 0, value, 0, 0}.
    void SetScalar(std::int32_t id, double value);
    /// Value 1 of the first attribute with the id; 0.0 when absent.
    [[nodiscard]] double GetScalar(std::int32_t id) const;
    /// Always appends {id, 0, value, 0, 0}: attributes kept as lists.
    void AddScalar(std::int32_t id, double value);
    /// Value 1 of the n-th (1-based) attribute with the id; `def` when there is none.
    [[nodiscard]] double GetNthScalar(std::int32_t id, int n, double def) const;

    /// Stores the integer as the sub-id of the first attribute with the id, or appends one.
    void SetInt(std::int32_t id, std::int32_t value);
    /// Sub-id of the first attribute with the id; 0 when absent.
    [[nodiscard]] std::int32_t GetInt(std::int32_t id) const;
    /// Sets the text of the first attribute with the id, or appends one.
    void SetText(std::int32_t id, const std::string& text);
    /// Text of the first attribute with the id; when absent the string-table text of
    /// `defaultStringId`, or empty for 0.
    [[nodiscard]] std::string GetText(std::int32_t id, unsigned defaultStringId) const;

    [[nodiscard]] bool HasId(std::int32_t id) const;
    /// The sub-id when an (id, sub-id) attribute exists, else 0 (so a pair stored with
    /// sub-id 0 reads as absent).
    [[nodiscard]] std::int32_t HasPair(std::int32_t id, std::int32_t subId) const;
    /// Appends {id, sub-id} unless such an attribute exists.
    void AddPair(std::int32_t id, std::int32_t subId);
    [[nodiscard]] int CountId(std::int32_t id) const;
    [[nodiscard]] int CountOf(std::int32_t id) const { return CountId(id); }
    /// Deletes every attribute with the id; how many were deleted.
    int RemoveId(std::int32_t id);
    /// Deletes the first (id, sub-id) attribute; false when there is none.
    bool RemovePair(std::int32_t id, std::int32_t subId);

    /// Decimal precision (attribute 761); values above 8 or below 0 are stored as 8.
    void SetPrecision(std::int32_t precision);
    /// The stored precision; `def` when absent or 0.
    [[nodiscard]] std::int32_t GetPrecision(std::int32_t def) const;
    /// Process-control tolerancing (attribute 600): -1 absent, 1 on (592), else 0.
    [[nodiscard]] int GetPctActive() const;
    void SetPctActive(std::int32_t subId);

    /// Adds n to value 1 of every reference attribute (1268).
    void OffsetRefs(int n);

    /// Feature number of a unique id, or a value below 1 when no feature has it.
    using FeatureNumberById = std::function<int(std::uint32_t id)>;
    /// "caption n1,n2,..." for the features referenced (by unique id in value 1) by the
    /// attributes with the id; unnumbered features are skipped, "..." replaces the
    /// entries past `maximum`; wrapped in "( %s )" (string 769) when asked.
    [[nodiscard]] std::string FormatRefList(unsigned captionId, std::int32_t id, int maximum, bool parentheses,
                                            const FeatureNumberById& numberById) const;

    /// Graphic-view vectors of a stored feature: attribute 10000 (sub-id = display
    /// mode) takes the first, 10002 the second, 10003 the third; each set or appended.
    void SetMeasureVectors(std::int32_t displayMode, const double first[3], const double second[3],
                           const double third[3]);
    /// The values of 10000, 10002, 10003; zeros for those absent.
    void GetMeasureVectors(double first[3], double second[3], double third[3]) const;

    /// Lets the operator edit the profile band and display switches of a scanned cloud
    /// (attributes 461, 59161, 980 and the six presence flags) through the installed
    /// editor; bands are shown times 25.4 when `metric`. True when confirmed; on cancel,
    /// or with no editor installed, nothing changes.
    bool EditProfileBand(bool metric);

    // Stored views of the program's first record.

    /// The first stored view with the key, or null.
    [[nodiscard]] CViewAttrib* FindViewAttrib(std::int32_t key) const;
    /// Appends the view (the bag takes it over); its index.
    int AddViewAttrib(CViewAttrib* view);
    /// Renames the view with the key; the key, or -1 when there is none.
    std::int32_t SetViewAttribText(std::int32_t key, const std::string& name);
    /// Deletes the view with the key; 1 when found, else -1.
    int RemoveViewAttrib(std::int32_t key);

private:
    [[nodiscard]] CDataAttrib* AttribAt(int index) const;
    [[nodiscard]] int IndexOf(std::int32_t id) const;
    [[nodiscard]] int IndexOf(std::int32_t id, std::int32_t subId) const;
    [[nodiscard]] CDataAttrib* Find(std::int32_t id) const;
    [[nodiscard]] CDataAttrib* Find(std::int32_t id, std::int32_t subId) const;
    void RemoveElement(int index);
};
