#pragma once

#include "ReportDefinition.h"
#include "UMDIChild.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QPdfDocument;
class QPdfView;
class QTimer;
class QToolButton;
class TfrmMain;
class TReportJob;

// A report's window: once first shown it asks the view's parameters, prints the report's rows
// into a PDF of the temporary folder in slices between the events, with its progress and a
// Cancel that closes the window and leaves no file, and shows the PDF in its viewer (pages,
// zoom, save a copy, print); an empty result shows "msgReportEmpty" instead. Print sends that
// PDF as it is to the printer or the file chosen, in slices with its progress and a Cancel.
// Closing or deleting it deletes the file.
class TfrmReport : public TfrmMDIChild {
    Q_OBJECT
public:
    TfrmReport(TfrmMain& main, int reportId);
    ~TfrmReport() override;

    const int ReportId;
    const QString PdfFileName;
    // the build has run: the PDF shows, or the result was empty, cancelled or failed
    bool Built() const { return fBuilt; }
    bool Printing() const; // the PDF is being written
    bool Sending() const; // the PDF is being sent to a printer or a file

    QLabel* lbStatus;
    QWidget* pnlProgress;
    QProgressBar* pbProgress;
    QPushButton* btnCancel;
    QToolButton *btnZoomOut, *btnZoomIn, *btnFitWidth, *btnFitPage, *btnSave, *btnPrint;
    QLabel* lbPage;
    QPdfView* Viewer;
    QPdfDocument* Document;
    QTimer* TimerClose;
    QTimer* TimerPages;

    void SaveCopy(const QString& fileName) const;
    void Print();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool BuildPdf();
    void PrintFinished(bool written);
    void SendFinished();
    void btnCancelClick();
    void ShowPdf();
    void ReadPageSizes();
    void FormActivate();
    void Zoom(double factor);
    void ZoomIn();
    void ZoomOut();
    void FitWidth();
    void FitPage();
    void UpdatePage();
    void btnSaveClick();
    void ReleaseFile();

    TfrmMain& fMain;
    TReportJob* fJob = nullptr;
    TReportJob* fSend = nullptr;
    int fPagesRead = 0;
    bool fShown = false, fBuilt = false;
};

// Reports open in TfrmReport windows.
void RegisterReportWindows(TfrmMain& main);
