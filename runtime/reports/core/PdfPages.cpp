/*
 * Builds a new PDF from chosen pages of one held in memory, through the qpdf C interface. A source
 * and a target document are each created silenced and freed on leaving. The requested spans are
 * flattened into page indexes, clamped to the document and reversed when asked, then each page is
 * added to the target. Every call's outcome goes through Check, which turns a recorded error into
 * std::runtime_error.
 */
#include "PdfPages.h"

#include "PrintLibraries.h"

#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#define QPDF(f) ZIDO_LIBRARY_FUNCTION(QpdfLibrary(), f)

namespace {

// A document of the library, its errors kept for us rather than printed.
using TDocument = std::unique_ptr<_qpdf_data, void (*)(qpdf_data)>;

TDocument NewDocument()
{
    // The deleter hands qpdf_cleanup the address of its own copy of the handle.
    TDocument document(QPDF(qpdf_init)(), [](qpdf_data data) { QPDF(qpdf_cleanup)(&data); });
    QPDF(qpdf_silence_errors)(document.get());
    QPDF(qpdf_set_suppress_warnings)(document.get(), QPDF_TRUE);
    return document;
}

// Raises the document's last error when `code` tells one.
void Check(qpdf_data document, QPDF_ERROR_CODE code)
{
    // A failure can show either in the returned code or only as an error the document has
    // recorded, so both are tested.
    if (!(code & QPDF_ERRORS) && !QPDF(qpdf_has_error)(document))
        return;
    const qpdf_error error = QPDF(qpdf_get_error)(document);
    throw std::runtime_error(error ? QPDF(qpdf_get_error_full_text)(document, error) : "PDF error");
}

} // namespace

QByteArray PdfPages(const QByteArray& pdf, const QList<TPageSpan>& spans, bool lastFirst)
{
    const TDocument source = NewDocument();
    Check(source.get(),
        QPDF(qpdf_read_memory)(
            source.get(), "report", pdf.constData(), static_cast<unsigned long long>(pdf.size()), nullptr));
    const int count = QPDF(qpdf_get_num_pages)(source.get());
    Check(source.get(), count < 0 ? QPDF_ERRORS : 0);
    std::vector<size_t> taken;
    // Spans are clamped to the document: with 10 pages, {8, 15} takes pages 8 to 10 (indexes 7 to
    // 9) and {0, 2} takes pages 1 and 2.
    for (const TPageSpan& span : spans.isEmpty() ? QList<TPageSpan> { { 1, count } } : spans)
        for (int page = std::max(span.First, 1); page <= std::min(span.Last, count); ++page)
            taken.push_back(size_t(page - 1));
    // The whole list of pages is reversed, not each span, so 1–2 and 5 print as 5, 2, 1.
    if (lastFirst)
        std::reverse(taken.begin(), taken.end());
    const TDocument target = NewDocument();
    Check(target.get(), QPDF(qpdf_empty_pdf)(target.get()));
    for (const size_t page : taken) {
        const qpdf_oh object = QPDF(qpdf_get_page_n)(source.get(), page);
        // qpdf_get_page_n returns no code, so only the recorded error is tested.
        Check(source.get(), 0);
        Check(target.get(), QPDF(qpdf_add_page)(target.get(), source.get(), object, QPDF_FALSE));
    }
    Check(target.get(), QPDF(qpdf_init_write_memory)(target.get()));
    Check(target.get(), QPDF(qpdf_write)(target.get()));
    // The buffer belongs to the target, so its bytes are copied into the QByteArray before the
    // target is freed.
    return QByteArray(reinterpret_cast<const char*>(QPDF(qpdf_get_buffer)(target.get())),
        qsizetype(QPDF(qpdf_get_buffer_length)(target.get())));
}
