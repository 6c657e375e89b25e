// File > Import > Ascii (command 10002, Shift+2): every polyline of a text file becomes a
// scanned-cloud feature of the program, or, while a measure command runs, hits of that
// command. Polylines the file gets wrong are left out whole and named to the operator.
#pragma once
#include "model/command_ids.h"
#include "platform/ui/command_area.h"
#include "shell/import/ascii_import_host.h"

#include <string>
#include <string_view>

class FeatureStore;
class IHitSource;
class ent_tp;

/// Moves the hits into a new polyline feature (type 2, subtype 521, 'C', axis '5', plane
/// '4') numbered after the program's highest number, in the current PCS, and adds it to
/// the store. Sets the "from hits" bit of `g_formatFlags`. Null when there are no hits.
ent_tp* AddPolylineFeature(FeatureStore& store, IHitSource& hits);

class IMeasuredCommand;
class IRunProgress;
class IStatusLine;

class AsciiImport : public ICommandArea {
public:
    /// The imported points become hits of the measured command: while a command is being
    /// measured they stay its hits, else each polyline's hits make its feature.
    AsciiImport(IAsciiImportHost& host, IStatusLine& status, IMeasuredCommand& measured, IRunProgress& run)
        : m_host(host), m_status(status), m_measured(measured), m_run(run)
    {
    }

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Asks for the file and imports it; a file that cannot be read is reported.
    void OnImportAscii();
    /// Imports the text (the file's contents) and returns the number of polylines counted.
    int ReadPolylines(std::string_view text, std::string_view keyword);

    /// The message shown after the last import, empty when every polyline went in.
    [[nodiscard]] const std::string& GetLastReport() const { return m_lastReport; }

private:
    IAsciiImportHost& m_host;
    IStatusLine& m_status;
    IMeasuredCommand& m_measured;
    IRunProgress& m_run;
    std::string m_lastReport;
};
