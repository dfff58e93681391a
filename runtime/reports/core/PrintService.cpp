#include "PrintService.h"

#include "Errors.h"
#include "ULang.h"

#include <cups/cups.h>
#include <utility>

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
    fHttp = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!fHttp)
        Failed();
    int count = 0;
    cups_option_t* list = nullptr;
    if (cups_dest_t* dest = cupsGetNamedDest(
            fHttp, fPrinter.constData(), fInstance.isEmpty() ? nullptr : fInstance.constData())) {
        for (int i = 0; i < dest->num_options; ++i)
            count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &list);
        cupsFreeDests(1, dest);
    }
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &list);
    const QByteArray name = title.toUtf8();
    fJob = cupsCreateJob(fHttp, fPrinter.constData(), name.constData(), count, list);
    cupsFreeOptions(count, list);
    if (fJob == 0
        || cupsStartDocument(fHttp, fPrinter.constData(), fJob, name.constData(), CUPS_FORMAT_PDF, 1)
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
        httpClose(std::exchange(fHttp, nullptr));
    if (fJob != 0 && !fFinished)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, fPrinter.constData(), std::exchange(fJob, 0), 0);
}

void TPrintServiceJob::Write(const char* data, qsizetype size)
{
    if (cupsWriteRequestData(fHttp, data, size_t(size)) != HTTP_STATUS_CONTINUE)
        Failed();
}

void TPrintServiceJob::Finish()
{
    if (cupsFinishDocument(fHttp, fPrinter.constData()) != IPP_STATUS_OK)
        Failed();
    fFinished = true;
}

void TPrintServiceJob::Failed() const
{
    throw EZidoError(Language.SectionText(QStringLiteral("frmReport"), QStringLiteral("msgPrintFailed")),
        QString::fromUtf8(cupsLastErrorString()));
}
