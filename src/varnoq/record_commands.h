// The Data menu: new and edited headers, measurements entered, edited and deleted, whole
// records removed, and the sorts. Edits change the open database, then the working copy
// and the views are rebuilt. Changing or deleting stored data needs the edit lock.
#pragma once

class IVarnoqHost;
class VarnoqDocument;
class CVarnoqObject;

class RecordCommands {
public:
    static constexpr unsigned kRemoveAllMeasurements = 32780;
    static constexpr unsigned kEnterNewHeader = 32781;
    static constexpr unsigned kEditHeader = 32782;
    static constexpr unsigned kEnterNewDataPoints = 32783;
    static constexpr unsigned kEditDataPoint = 32784;
    static constexpr unsigned kRemoveRecord = 32785;
    static constexpr unsigned kSortOnDate = 32776;
    static constexpr unsigned kSortOnOperator = 32777;
    static constexpr unsigned kSortOnLocatorIndex = 32814;
    static constexpr unsigned kBatchPrintingSetup = 32822;

    RecordCommands(VarnoqDocument& document, IVarnoqHost& host);

    /// The header dialog for a new header, appended to the open database (made when none).
    void OnEnterNewHeader();
    /// Behind the edit lock: the selected header in the header dialog.
    void OnEditHeader();
    /// Data entry for the selected header until Cancel; each OK adds a measurement with
    /// the next run index.
    void OnEnterNewDataPoints();
    /// The selected measurement in the data entry dialog; changes of value, time,
    /// operator or serial number and a delete need the edit lock.
    void OnEditDataPoint();
    /// Behind the edit lock: removes the selected header with its measurements and links.
    void OnRemoveRecord();
    /// Behind the edit lock: removes every measurement of the selected header.
    void OnRemoveAllMeasurements();
    /// Sorts the selected header's measurements (32776, 32777, 32814).
    void OnSort(unsigned command);
    /// Behind the edit lock: the selected header's batch-print charts (flag bits 2 to 9),
    /// or with "Apply to All" every header's.
    void OnBatchPrintingSetup();

private:
    CVarnoqObject* SelectedOpenHeader() const;
    void Changed();

    VarnoqDocument& m_document;
    IVarnoqHost& m_host;
};
