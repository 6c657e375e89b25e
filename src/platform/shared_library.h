// A shared library loaded by its file name from one given folder: never through the
// loader's search path or the working directory.
#pragma once
#include <string>

class CSharedLibrary {
public:
    CSharedLibrary() = default;
    /// Unloads the library when loaded.
    ~CSharedLibrary();
    CSharedLibrary(const CSharedLibrary&) = delete;
    CSharedLibrary& operator=(const CSharedLibrary&) = delete;

    /// Loads folder/fileName; the folder must be absolute and the name a plain file name.
    /// False, with the reason in error, otherwise or when the library cannot be loaded.
    bool Load(const std::string& folder, const std::string& fileName, std::string& error);
    /// The address of an exported name; null when absent or nothing is loaded.
    [[nodiscard]] void* Resolve(const char* name) const;
    void Unload();
    [[nodiscard]] bool IsLoaded() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr;
};
