// A device context onto a system printer, beside the PDF context: the report's drawing
// code prints through either. The printers are the ones the print system knows; where
// there is none the caller says so and offers the PDF file instead.
#pragma once
#include "platform/ui/dc.h"

#include <memory>
#include <string>
#include <vector>

/// The printers the print system offers, the default one first; empty when none is set up.
[[nodiscard]] std::vector<std::string> GetPrinterNames();

class CPrinterDC : public CDC {
public:
    CPrinterDC();
    ~CPrinterDC() override;

    /// Starts a job of copies on the named printer with the document name (the job's title)
    /// and its first page; the page is the printer's paper, drawn from its corner. With
    /// printToFile the job goes into that file instead (the print system's "print to
    /// file"). False, with GetError, when the printer is unknown or refuses the job.
    BOOL StartDoc(const std::string& printer, const std::string& docName, int copies = 1,
                  const std::string& printToFile = {});
    /// Ends the current page and starts another.
    BOOL NewPage();
    /// Hands the job to the printer; false when it could not be finished.
    BOOL EndDoc();
    /// Drops the job: nothing is printed.
    void AbortDoc();
    [[nodiscard]] const std::string& GetError() const { return m_error; }

private:
    struct Job;
    std::unique_ptr<Job> m_job;
    std::string m_error;
};
