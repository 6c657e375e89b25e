#include "varnoq/varnoq_document.h"

#include "statsout/varnoq_object.h"

CVarnoqDb& VarnoqDocument::EnsureOpen()
{
    if (!m_open) {
        m_open = std::make_unique<CVarnoqDb>();
        m_open->Headers();
    }
    return *m_open;
}

void VarnoqDocument::ReplaceOpen(std::unique_ptr<CVarnoqDb> db)
{
    m_open = std::move(db);
}

void VarnoqDocument::Free()
{
    m_working.reset();
    m_open.reset();
}

void VarnoqDocument::RebuildWorking()
{
    m_working = std::make_unique<CVarnoqDb>();
    m_working->Headers();
    if (!m_open || !m_open->GetHeaders())
        return;
    const CObList& headers = *m_open->GetHeaders();
    for (POSITION pos = headers.GetHeadPosition(); pos;) {
        auto* copy = new CVarnoqObject;
        copy->CopyAll(*static_cast<const CVarnoqObject*>(headers.GetNext(pos)));
        m_working->AddHeader(copy);
    }
}
