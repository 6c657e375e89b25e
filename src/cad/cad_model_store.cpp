#include "cad/cad_model_store.h"

#include "model/cad_model.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/local_path.h"

#include <cstdio>
#include <filesystem>

CadModelStore::CadModelStore(std::string backupFolder) : m_backupFolder(std::move(backupFolder)) {}

CadModelStore::~CadModelStore()
{
    Clear();
    if (!m_backupPath.empty())
        std::remove(m_backupPath.c_str());
}

void CadModelStore::Publish()
{
    SetCadModel(m_model.get());
}

void CadModelStore::Clear()
{
    if (GetCadModel() == m_model.get())
        SetCadModel(nullptr);
    m_model.reset();
}

IwStatus CadModelStore::Import(const std::string& path, bool replace, HwIgesImport* info,
                               const HwIgesReadOptions& options)
{
    HwIgesImport import;
    const IwStatus status = hwiges_ReadIges(path, import, options);
    m_lastUnitFlag = import.unitFlag;
    if (status != IW_SUCCESS) {
        if (info)
            *info = std::move(import);
        return status;
    }
    // Only the shapes just read were scaled (by the reader); the model is never
    // scaled again as a whole.
    std::unique_ptr<IwBrep> model = replace || !m_model ? nullptr : std::move(m_model);
    for (std::unique_ptr<IwBrep>& part : import.breps) {
        if (!model) {
            model = std::move(part);
            continue;
        }
        const IwStatus merged = model->MergeBrep(*part);
        if (merged != IW_SUCCESS)
            iwos_ErrorMessage(merged, "CadModelStore::Import");
        part.reset();
    }
    m_model = std::move(model);
    Publish();
    const IwStatus backup = WriteBackup();
    if (backup != IW_SUCCESS)
        iwos_ErrorMessage(backup, "CadModelStore::WriteBackup");
    if (info)
        *info = std::move(import);
    return IW_SUCCESS;
}

IwStatus CadModelStore::WriteBackup()
{
    if (!m_model)
        return IW_SUCCESS;
    std::string folder = m_backupFolder.empty() ? ProgramDataFolder() + "cad" : m_backupFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The first backup is a fresh file of the user's own (0600), named as the program's
    // temporary files are, so that a crash leaves nothing the next start keeps; each later
    // one is written beside it under a unique name, flushed and renamed over it, so a
    // failed write leaves the last good backup.
    const bool first = m_backupPath.empty();
    if (first) {
        try {
            m_backupPath = CreateScratchFile(folder, "brepBU");
        } catch (const CFileException&) {
            return IW_ERR_GENERAL;
        }
    }
    bool written = false;
    try {
        CTempFileBeside temp(m_backupPath);
        written = m_model->WriteToFile(temp.GetPath()) == IW_SUCCESS;
        if (written)
            temp.Commit();
    } catch (const CFileException&) {
        written = false;
    }
    if (!written && first) {
        std::remove(m_backupPath.c_str());
        m_backupPath.clear();
    }
    return written ? IW_SUCCESS : IW_ERR_GENERAL;
}

IwStatus CadModelStore::Transform(const IwAxis2Placement& placement)
{
    if (!m_model)
        return IW_SUCCESS;
    const IwStatus status = m_model->Transform(placement);
    NoteCadModelChanged();
    return status;
}

IwStatus CadModelStore::Mirror(const IwAxis2Placement& placement)
{
    if (!m_model)
        return IW_SUCCESS;
    const IwStatus status = m_model->Mirror(placement);
    NoteCadModelChanged();
    return status;
}

IwStatus CadModelStore::Revert()
{
    if (!m_model)
        return IW_SUCCESS;
    if (m_backupPath.empty())
        return IW_ERR_GENERAL;
    auto restored = IwBrep::CreateEmpty();
    const IwStatus status = restored->ReadFromFile(m_backupPath);
    if (status != IW_SUCCESS)
        return status;
    m_model = std::move(restored);
    Publish();
    return IW_SUCCESS;
}
