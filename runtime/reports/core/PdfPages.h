#pragma once

#include <QByteArray>
#include <QList>

// Pages First to Last, counted from 1.
struct TPageSpan {
    int First = 1;
    int Last = 1;
};

// A PDF of the pages `spans` of `pdf` (every page when there is none), in their order or the
// last first, as the vector pages they are (fonts and pictures shared, not drawn again); pages
// past the end are left out. Raises std::exception on a PDF that cannot be read.
QByteArray PdfPages(const QByteArray& pdf, const QList<TPageSpan>& spans, bool lastFirst = false);
