/*
 * Shows a PDF manual through Qt PDF in its own window, deleted when closed, with pages stacked and
 * fitted to width. Open reloads only when the file name differs or the document is not ready, then
 * shows and raises the window and jumps to the page.
 */
#include "UHelp.h"

#include "ULang.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QVBoxLayout>

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmHelp");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 700);
    fDocument = new QPdfDocument(this);
    fView = new QPdfView(this);
    fView->setObjectName("pdfView");
    fView->setPageMode(QPdfView::PageMode::MultiPage);
    fView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    fView->setDocument(fDocument);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fView);
    Language.TranslateForm(this);
}

bool TfrmHelp::Open(const QString& fileName, int page)
{
    // After a failed load fFileName stays empty, so the next call tries to load again.
    if (fileName != fFileName || fDocument->status() != QPdfDocument::Status::Ready) {
        fFileName.clear();
        if (fDocument->load(fileName) != QPdfDocument::Error::None || fDocument->pageCount() < 1)
            return false;
        fFileName = fileName;
    }
    show();
    raise();
    activateWindow();
    // Once shown: the view places the pages only when it has its size.
    const int index = std::clamp(page - 1, 0, fDocument->pageCount() - 1);
    fView->pageNavigator()->jump(index, QPointF(), fView->pageNavigator()->currentZoom());
    return true;
}

int TfrmHelp::CurrentPage() const
{
    // The navigator counts from 0.
    return fView->pageNavigator()->currentPage() + 1;
}
