/*
 * Points the base context's implementation at this object's own operation list, so drawing calls
 * append there, and unhooks it before that list is destroyed.
 */
#include "platform/ui/recording_dc.h"

#include "platform/ui/gdi_internal.h"

CRecordingDC::CRecordingDC(int dpi, CSize pixels)
{
    m_impl->dpiX = m_impl->dpiY = dpi;
    m_impl->deviceSize = pixels;
    m_impl->recorder = &m_ops;
}

CRecordingDC::~CRecordingDC()
{
    m_impl->recorder = nullptr;
}

std::vector<std::string> CRecordingDC::Texts() const
{
    std::vector<std::string> texts;
    for (const DrawOp& op : m_ops)
        if (op.kind == DrawOp::Kind::Text)
            texts.push_back(op.text);
    return texts;
}
