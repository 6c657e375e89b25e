// The feature list of one inspection (part program): the records in program order, which
// it owns, and the modified flag.
#pragma once
#include "platform/object.h"

#include <cstdint>
#include <string>

class CObList;
class CViewAttrib;
class ReportHeaderTexts;
class ent_tp;
struct CObListPosition;
using POSITION = CObListPosition*;

class MainObject;
/// The feature list of the program; null for no program or an empty one.
[[nodiscard]] const CObList* FeaturesOf(const MainObject* program);

class MainObject : public CObject {
    DECLARE_SERIAL(MainObject)

public:
    /// Creates the empty feature list and clears the modified flag.
    MainObject();
    ~MainObject() override;
    MainObject(const MainObject&) = delete;
    MainObject& operator=(const MainObject&) = delete;

    /// Stores the feature list as one object reference (the absent tag without a list).
    /// Loading deletes all features first, then takes the list read; the list and every
    /// element must be feature records, else the load fails (badClass).
    void Serialize(CArchive& ar) override;

    /// Deletes every record with all it owns, then the list; the list is absent afterwards.
    void DeleteAllFeatures();

    // Lookups (main_object_ops.cpp). "First" is first in list order; a missing list
    // finds nothing.

    /// The first feature with the number; null when none.
    [[nodiscard]] ent_tp* FindByNumber(std::int32_t number) const;
    /// Its list position; null when none.
    [[nodiscard]] POSITION FindPositionByNumber(std::int32_t number) const;
    /// The first feature with the unique id; null when none.
    [[nodiscard]] ent_tp* FindById(std::uint32_t id) const;
    /// Feature number of the unique id; -1 for id 0 and for an id no feature has.
    [[nodiscard]] int GetNumberById(std::uint32_t id) const;
    /// Unique id of the numbered feature; -1 when none.
    [[nodiscard]] int GetIdByNumber(std::int32_t number) const;
    /// The first numbered feature whose label contains the text, ignoring case; null for
    /// an empty text.
    [[nodiscard]] ent_tp* FindByLabel(const std::string& text) const;
    /// The first program step (kind 1024) with the sub-id.
    [[nodiscard]] ent_tp* FindProgramEntry(int subId) const;
    /// The n-th (from 0) library link step (sub-id 502).
    [[nodiscard]] ent_tp* GetLibraryLink(int n) const;
    /// The linked library block of that name: the numbers of its link step (first), of
    /// the step before it (before) and of its closing step (last). True only when both
    /// steps were found; the outputs of a found link step are set either way.
    bool FindLibraryRange(const std::string& name, int& before, int& first, int& last) const;
    /// Deletes every feature numbered first to last (both included) with all it owns;
    /// the first feature of the list always stays.
    void DeleteFeatureRange(int first, int last);
    /// True when any feature has SPC characteristics flagged.
    [[nodiscard]] bool HasSpcTags() const;
    /// Number of items an IGES export writes (points of clouds counted one by one).
    [[nodiscard]] int CountExportItems() const;

    // Report-header entries: program steps right after the first record whose sub-id
    // is the caption's string id and whose label holds the header text.

    /// Copies the labels of the header entries into their fields of `header`.
    void LoadHeaderTexts(ReportHeaderTexts& header) const;
    /// update false: inserts the eleven entries, made from the report header texts (a new
    /// program's, see IProgramDocument::StartNewHeader), behind the first record (programPath gives the file-name entry); false
    /// when a record cannot be made. update true: moves entries of older files to the
    /// current sub-ids, then sets the label of the entry with the key to text; false when
    /// the key may not be changed now (most of them while `running`) or has no entry.
    bool CreateHeaderEntries(int key, const std::string& text, bool update, const std::string& programPath = {},
                             bool running = false);
    /// Sets the "Dimensions" entry to the units and coordinate mode of the global format
    /// word, as after a switch between them; false when the program has no such entry.
    bool RefreshUnitsEntry();
    /// Inserts one header entry behind the first record during a run.
    void AddProgramEntry(int subId, const std::string& text, const std::string& programPath = {});

    /// Extent of all features in machine coordinates (inches); -1 to 1 on every axis
    /// when no feature contributes.
    void GetBoundingBox(double& minX, double& maxX, double& minY, double& maxY, double& minZ,
                        double& maxZ) const;

    // Values kept in the attribute bag of the first record.

    /// The CAD file name (attribute 1648); empty when absent or without features.
    [[nodiscard]] std::string GetCadFileName() const;
    /// 1024/1025 set/get the stored-view counter, 1026/1027 set/get the current view,
    /// 1028 removes the view with the key in value (1 found, -1 not). Others give 0.
    int AccessHeaderValue(int operation, int value);
    /// Appends the view to the first record's bag, which is made when absent: its index;
    /// 0 for an empty list, -1 without a list. The view is taken over, and deleted when
    /// it cannot be stored.
    int AddViewAttrib(CViewAttrib* view);
    [[nodiscard]] CViewAttrib* GetViewAttrib(std::int32_t key) const;
    /// Renames the view; 0 without a list, else 1.
    int RenameViewAttrib(std::int32_t key, const std::string& name);

    CObList* m_featureList = nullptr; ///< ent_tp records in program order
    std::int32_t m_modified = 0;      ///< 1 after a record was added since the last save
};
