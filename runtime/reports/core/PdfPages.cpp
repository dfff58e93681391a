#include "PdfPages.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>

QByteArray PdfPages(const QByteArray& pdf, const QList<TPageSpan>& spans, bool lastFirst)
{
    QPDF source;
    source.setSuppressWarnings(true);
    source.processMemoryFile("report", pdf.constData(), size_t(pdf.size()));
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source).getAllPages();
    std::vector<size_t> taken;
    for (const TPageSpan& span : spans.isEmpty() ? QList<TPageSpan> { { 1, int(pages.size()) } } : spans)
        for (int page = std::max(span.First, 1); page <= std::min<qsizetype>(span.Last, pages.size()); ++page)
            taken.push_back(size_t(page - 1));
    if (lastFirst)
        std::reverse(taken.begin(), taken.end());
    QPDF target;
    target.emptyPDF();
    QPDFPageDocumentHelper targetPages(target);
    for (const size_t page : taken)
        targetPages.addPage(pages[page], false);
    QPDFWriter writer(target);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()), qsizetype(bytes->getSize()));
}
