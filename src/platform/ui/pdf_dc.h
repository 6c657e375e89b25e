// A device context onto the pages of a PDF file, the stand-in for a printer: the same
// drawing code that paints a window prints a page. Written to a new temporary file in the
// target's folder, every write checked, and renamed over the target when the document ends.
#pragma once
#include "platform/ui/dc.h"

#include <memory>
#include <string>

/// The paper sizes a document can be printed on.
enum class PaperSize { Letter, Legal, A4 };

/// Width and height of the paper standing upright, in hundredths of an inch (A4 rounded to
/// the nearest hundredth).
[[nodiscard]] CSize PaperHundredths(PaperSize paper);

class CPdfDC : public CDC {
public:
    /// Page units per inch of the drawing.
    static constexpr int kUnitsPerInch = 300;

    CPdfDC();
    ~CPdfDC() override;

    /// The document's title in the file's information (Windows-1252); set before StartDoc.
    /// The creator is the program's name (AfxGetAppName).
    void SetTitle(const std::string& title) { m_title = title; }
    /// Starts the document and its first page on the paper, upright or turned;
    /// false when the file cannot be made.
    BOOL StartDoc(const std::string& path, bool landscape = false, PaperSize paper = PaperSize::Letter);
    /// Ends the current page and starts another.
    BOOL NewPage();
    /// Finishes the file, flushes it to disk and puts it in place of the target; false
    /// when any write, the flush or the rename fails, and the target is then as it was.
    BOOL EndDoc();
    /// Why StartDoc or EndDoc failed, naming the file and the system's reason.
    [[nodiscard]] const std::string& GetError() const { return m_error; }
    /// The whole page in page units, from (0, 0).
    [[nodiscard]] CRect PageRect() const;

private:
    struct Pdf;
    std::unique_ptr<Pdf> m_pdf;
    std::string m_error;
    std::string m_title;
};
