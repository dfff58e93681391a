#pragma once

#include <QWidget>

class QPdfDocument;
class QPdfView;

// The manual in a window of our own, at a page.
class TfrmHelp : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget* parent = nullptr);

    // Loads the file (again, when it is another one) and shows the window at the page (from 1;
    // 0 the first); false, and nothing shown, when the file cannot be read as a PDF.
    bool Open(const QString& fileName, int page);
    int CurrentPage() const; // from 1
    QString FileName() const { return fFileName; }

private:
    QPdfDocument* fDocument;
    QPdfView* fView;
    QString fFileName;
};
