#pragma once

#include "PdfPages.h"
#include "PrintService.h"
#include "ReportJob.h"

#include <QSaveFile>
#include <QStringList>
#include <memory>

// What the print dialog asked for.
struct TPrintRequest {
    enum class TSides { OneSided, LongEdge, ShortEdge };

    QString FileName; // not empty: the pages go into this PDF file
    QString PrinterName; // otherwise to this printer of the print service
    QString Title;
    QList<TPageSpan> Pages; // none: every page
    bool LastFirst = false;
    int Copies = 1;
    bool Collate = false;
    TSides Sides = TSides::OneSided;
    bool Landscape = false;
    QString Media; // the paper's name ("A4"), empty: the printer's
    QStringList DialogOptions; // the print service's options set in the dialog: name, value...
};

// The print service's options of a request (the pages and their order are taken from the PDF
// itself).
TPrintOptions PrintServiceOptions(const TPrintRequest& request);

// Prints a written PDF as the vector document it is, a piece at a time: its bytes, or those
// of the pages asked for, go into the file or to the printer unchanged. A print to a file
// replaces the file only once whole; a print dropped before Finish leaves no file and no job.
class TPdfPrint : public TJobWork {
public:
    static constexpr qsizetype PieceSize = 64 * 1024;

    // Raises EZidoError when the PDF cannot be read or the target refuses.
    TPdfPrint(const QString& pdfFileName, const TPrintRequest& request);
    ~TPdfPrint() override;

    bool Done() const override { return fSent >= fBytes.size(); }
    void WorkFor(int milliseconds) override;
    void Finish() override;
    int Worked() const override; // in pieces
    int Total() const override;

private:
    [[noreturn]] void FileFailed(const QString& reason) const;

    const TPrintRequest fRequest;
    QByteArray fBytes;
    qsizetype fSent = 0;
    std::unique_ptr<QSaveFile> fFile;
    std::unique_ptr<TPrintServiceJob> fService;
};
