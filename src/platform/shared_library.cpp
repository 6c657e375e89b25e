/*
 * Wraps dlopen, dlsym and dlclose around one handle: each load drops the earlier library first, so
 * a refused or failed load leaves nothing loaded.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

CSharedLibrary::~CSharedLibrary()
{
    Unload();
}

bool CSharedLibrary::Load(const std::string& folder, const std::string& fileName, std::string& error)
{
    Unload();
    if (folder.empty() || folder.front() != '/') {
        error = "the library folder is not an absolute path";
        return false;
    }
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") {
        error = "the library is not named by a plain file name";
        return false;
    }
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + fileName;
    ::dlerror();
    // RTLD_NOW makes an undefined function fail here, with a reason, instead of at a later call;
    // RTLD_LOCAL keeps the library's names out of the lookup of libraries loaded afterwards.
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = ::dlerror();
        error = reason ? reason : "the library could not be loaded";
        return false;
    }
    return true;
}

void* CSharedLibrary::Resolve(const char* name) const
{
    return m_handle && name ? ::dlsym(m_handle, name) : nullptr;
}

void CSharedLibrary::Unload()
{
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
}
