/*
 * Carries out a print request on a written PDF as TJobWork: the constructor loads the file, keeps
 * only the pages asked for and opens the target (a QSaveFile or a job of the print service). Each
 * WorkFor then passes on 64 KB pieces until its time runs out, and Finish commits the file or ends
 * the service's job. Worked and Total count pieces for the progress bar.
 */
#include "PdfPrint.h"

#include "Errors.h"
#include "PrintLibraries.h"
#include "ULang.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

TPrintOptions PrintServiceOptions(const TPrintRequest& request)
{
    TPrintOptions options;
    if (!request.Media.isEmpty())
        options.emplaceBack("media", request.Media.toUtf8());
    // Collate is sent only when there is more than one copy.
    if (request.Copies > 1) {
        options.emplaceBack("copies", QByteArray::number(request.Copies));
        options.emplaceBack("Collate", request.Collate ? "True" : "False");
    }
    switch (request.Sides) {
    case TPrintRequest::TSides::OneSided:
        options.emplaceBack("sides", "one-sided");
        break;
    case TPrintRequest::TSides::LongEdge:
        options.emplaceBack("sides", "two-sided-long-edge");
        break;
    case TPrintRequest::TSides::ShortEdge:
        options.emplaceBack("sides", "two-sided-short-edge");
        break;
    }
    if (request.Landscape)
        options.emplaceBack("landscape", QByteArray());
    // The dialog's options come in name, value pairs; an odd last name has no value and is
    // skipped, so with 3 items only the first pair is sent.
    for (qsizetype i = 0; i + 1 < request.DialogOptions.size(); i += 2)
        options.emplaceBack(request.DialogOptions[i].toUtf8(), request.DialogOptions[i + 1].toUtf8());
    return options;
}

TPdfPrint::TPdfPrint(const QString& pdfFileName, const TPrintRequest& request)
    : fRequest(request)
{
    QFile pdf(pdfFileName);
    if (!pdf.open(QIODevice::ReadOnly))
        throw EZidoError(PrintFailedText(), pdf.errorString());
    fBytes = pdf.readAll();
    // The PDF is rewritten only when pages or a reversed order were asked for; otherwise its bytes
    // go out as read.
    if (!request.Pages.isEmpty() || request.LastFirst) {
        try {
            fBytes = PdfPages(fBytes, request.Pages, request.LastFirst);
        } catch (const EZidoError&) {
            throw; // the PDF library cannot be had: told already
        } catch (const std::exception& error) {
            throw EZidoError(PrintFailedText(), QString::fromLocal8Bit(error.what()));
        }
    }
    if (request.FileName.isEmpty()) {
        fService = std::make_unique<TPrintServiceJob>(
            request.PrinterName, request.Title, PrintServiceOptions(request));
        return;
    }
    fFile = std::make_unique<QSaveFile>(request.FileName);
    if (!fFile->open(QIODevice::WriteOnly))
        FileFailed(fFile->errorString());
}

// A file not committed goes; a job not finished is cancelled.
TPdfPrint::~TPdfPrint() = default;

void TPdfPrint::WorkFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    do {
        // The last piece is whatever remains, so a 150,000-byte file goes as 65,536, 65,536 and
        // 18,928 bytes.
        const qsizetype size = std::min(PieceSize, fBytes.size() - fSent);
        if (fService)
            fService->Write(fBytes.constData() + fSent, size);
        else if (fFile->write(fBytes.constData() + fSent, size) != size)
            FileFailed(fFile->errorString());
        fSent += size;
    } while (!Done() && !clock.hasExpired(milliseconds));
}

void TPdfPrint::Finish()
{
    if (fService)
        fService->Finish();
    else if (!fFile->commit())
        FileFailed(fFile->errorString());
}

int TPdfPrint::Worked() const
{
    // Rounded up, so a partly sent piece counts as one: 150,000 bytes make a Total of 3.
    return int((fSent + PieceSize - 1) / PieceSize);
}

int TPdfPrint::Total() const
{
    return int((fBytes.size() + PieceSize - 1) / PieceSize);
}

void TPdfPrint::FileFailed(const QString& reason) const
{
    throw EZidoError(Language.SectionText(QStringLiteral("frmReport"), QStringLiteral("msgReportNotWritten"))
                         .arg(QDir::toNativeSeparators(fRequest.FileName)),
        reason);
}
