// Where the printed report's pages go: a PDF file, a printer, preview images, or a
// recording in tests. The renderer asks the device for its context and for page breaks.
#pragma once
#include <string>

class CDC;

class IReportDevice {
public:
    virtual ~IReportDevice() = default;
    /// The context the pages are drawn on; its resolution and size are the page's.
    [[nodiscard]] virtual CDC& GetDC() = 0;
    /// Starts the document; false when it cannot be made.
    virtual bool StartDoc(const std::string& title) = 0;
    /// Starts a page after the previous one ended (the first page included).
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    /// Finishes the document; false when it could not be written.
    virtual bool EndDoc() = 0;
    /// Drops a document that failed part way; nothing is left behind.
    virtual void AbortDoc() = 0;
    /// The reason of the last failure, for the operator's message.
    [[nodiscard]] virtual std::string GetError() const { return {}; }
};
