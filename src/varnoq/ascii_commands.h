// The export and import commands of the File menu: the working database (or the selected
// header) to an ASCII file, and measurements from a text file into the selected header.
#pragma once
#include <string>

class IVarnoqHost;
class VarnoqDocument;

class AsciiCommands {
public:
    static constexpr unsigned kExportDatabase = 32773;
    static constexpr unsigned kExportSelectedRecord = 32774;
    static constexpr unsigned kImportData = 32775;
    static constexpr unsigned kConfigureExportFields = 32778;
    static constexpr unsigned kSubgroupImport = 32819;

    AsciiCommands(VarnoqDocument& document, IVarnoqHost& host);

    /// Every header of the working database to a chosen ".ASC" file.
    void ExportDatabase();
    /// The selected header alone.
    void ExportSelectedRecord();
    /// Behind the edit lock: one measurement per line into the selected header. A line
    /// that does not read names itself in the message and nothing is imported.
    void ImportData();
    /// As ImportData, every number of every line a measurement with the zero date.
    void OnSubgroupImport();
    void OnConfigureExportFields();

    /// The number of values the last import added; -1 when it added none for a reason.
    [[nodiscard]] int LastImportCount() const { return m_lastImport; }

private:
    void Export(const std::string& onlyName);
    void Import(bool subgroupMode);

    VarnoqDocument& m_document;
    IVarnoqHost& m_host;
    int m_lastImport = -1;
};
