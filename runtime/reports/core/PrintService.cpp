/*
 * Sends one PDF document to a printer of the print service over a connection of its own. The
 * constructor splits the printer name, opens the connection, creates the job and starts the
 * document. Write then streams pieces of the document and Finish ends it. Release closes the
 * connection and cancels any job that Finish did not complete, whether it is called from the
 * destructor or from a constructor that raises. Every refusal goes through Failed, which raises
 * with the service's last error.
 */
#include "PrintService.h"

#include "Errors.h"
#include "PrintLibraries.h"

#include <cups/cups.h>
#include <utility>

#define CUPS(f) ZIDO_LIBRARY_FUNCTION(CupsLibrary(), f)

// A printer given as "Office/duplex" becomes printer "Office" and instance "duplex"; a name
// without a slash has an empty instance.
TPrintServiceJob::TPrintServiceJob(const QString& printer, const QString& title, const TPrintOptions& options)
    : fPrinter(printer.section(u'/', 0, 0).toUtf8())
    , fInstance(printer.section(u'/', 1).toUtf8())
{
    try {
        Start(title, options);
    } catch (...) {
        Release();
        throw;
    }
}

void TPrintServiceJob::Start(const QString& title, const TPrintOptions& options)
{
    // a connection of its own, which a cancel drops in the middle of the document
    fHttp = CUPS(httpConnect2)(
        CUPS(cupsServer)(), CUPS(ippPort)(), nullptr, AF_UNSPEC, CUPS(cupsEncryption)(), 1, 30000, nullptr);
    if (!fHttp)
        Failed();
    int count = 0;
    cups_option_t* list = nullptr;
    // The printer's saved options go into the list first; the caller's options are added after
    // them and replace any option of the same name.
    if (cups_dest_t* dest = CUPS(cupsGetNamedDest)(
            fHttp, fPrinter.constData(), fInstance.isEmpty() ? nullptr : fInstance.constData())) {
        for (int i = 0; i < dest->num_options; ++i)
            count = CUPS(cupsAddOption)(dest->options[i].name, dest->options[i].value, count, &list);
        CUPS(cupsFreeDests)(1, dest);
    }
    for (const auto& [name, value] : options)
        count = CUPS(cupsAddOption)(name.constData(), value.constData(), count, &list);
    const QByteArray name = title.toUtf8();
    fJob = CUPS(cupsCreateJob)(fHttp, fPrinter.constData(), name.constData(), count, list);
    // The list is freed once the job has been created with it, whether or not creation succeeded.
    CUPS(cupsFreeOptions)(count, list);
    if (fJob == 0
        || CUPS(cupsStartDocument)(fHttp, fPrinter.constData(), fJob, name.constData(), CUPS_FORMAT_PDF, 1)
            != HTTP_STATUS_CONTINUE)
        Failed();
}

TPrintServiceJob::~TPrintServiceJob()
{
    Release();
}

void TPrintServiceJob::Release()
{
    if (fHttp)
        CUPS(httpClose)(std::exchange(fHttp, nullptr));
    // The connection is closed before the cancel, which goes over the default connection;
    // fFinished keeps a completed document from being cancelled.
    if (fJob != 0 && !fFinished)
        CUPS(cupsCancelJob2)(CUPS_HTTP_DEFAULT, fPrinter.constData(), std::exchange(fJob, 0), 0);
}

void TPrintServiceJob::Write(const char* data, qsizetype size)
{
    if (CUPS(cupsWriteRequestData)(fHttp, data, size_t(size)) != HTTP_STATUS_CONTINUE)
        Failed();
}

void TPrintServiceJob::Finish()
{
    if (CUPS(cupsFinishDocument)(fHttp, fPrinter.constData()) != IPP_STATUS_OK)
        Failed();
    // This is set only after the service accepts the end, so a failed Finish still leaves the job
    // for Release to cancel.
    fFinished = true;
}

void TPrintServiceJob::Failed() const
{
    throw EZidoError(PrintFailedText(), QString::fromUtf8(CUPS(cupsLastErrorString)()));
}
