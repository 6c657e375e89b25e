// The one CAD model of the program: read from IGES files, moved, mirrored and reverted to
// its backup. The model is published through GetCadModel (model/cad_model.h) for the
// graphic window and the reports; machine coordinates, inches.
#pragma once
#include "kernel/brep.h"
#include "kernel/iges_io.h"

#include <memory>
#include <string>

class CadModelStore {
public:
    /// The backup goes into folder (created on demand); empty uses the program's data
    /// folder.
    explicit CadModelStore(std::string backupFolder = {});
    /// Drops the model (and unpublishes it) and removes the backup file.
    ~CadModelStore();
    CadModelStore(const CadModelStore&) = delete;
    CadModelStore& operator=(const CadModelStore&) = delete;

    [[nodiscard]] const IwBrep* GetModel() const { return m_model.get(); }
    [[nodiscard]] bool HasModel() const { return m_model != nullptr; }

    /// Reads the file. Its shapes arrive in inches by the file's own unit; replace drops
    /// the model first, otherwise they are merged into it. Then writes the backup. On a
    /// failure the model is unchanged. info receives the translator's account.
    IwStatus Import(const std::string& path, bool replace, HwIgesImport* info = nullptr,
                    const HwIgesReadOptions& options = {});
    /// Moves (rotates) or mirrors the model; IW_SUCCESS and nothing done without one.
    IwStatus Transform(const IwAxis2Placement& placement);
    IwStatus Mirror(const IwAxis2Placement& placement);
    /// The model as the last import left it, read back from the backup. Without a model
    /// nothing happens (IW_SUCCESS); a backup that cannot be read keeps the model.
    IwStatus Revert();
    /// Drops the model.
    void Clear();

    /// The backup file: a unique name in the backup folder, readable by the user only;
    /// empty before the first import.
    [[nodiscard]] const std::string& GetBackupPath() const { return m_backupPath; }
    /// The unit flag of the file last imported (0 before any).
    [[nodiscard]] int GetLastUnitFlag() const { return m_lastUnitFlag; }

    /// The sum of the translations the Origin alignment applied, machine inches.
    IwVector3d m_offset{0, 0, 0};

private:
    void Publish();
    IwStatus WriteBackup();

    std::string m_backupFolder;
    std::string m_backupPath;
    std::unique_ptr<IwBrep> m_model;
    int m_lastUnitFlag = 0;
};
