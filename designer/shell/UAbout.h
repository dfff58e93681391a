#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;

// The about box: the product picture, the version history and the licence of the language.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // `langsFolder` holds the English history shown when the language has none.
    explicit TfrmAbout(const QString& langsFolder, QWidget* parent = nullptr);

    bool ShowHistory = false; // opens on the history page

    QTabWidget* PageControl;
    QWidget *tsGene, *tsHisto, *tsLicense;
    QTextBrowser *mHisto, *mLicense;
    QLabel* lbVersion;
    QPushButton* sBitBtn1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString fLangsFolder;
};

// Shows the about box modally, on its history page when `showHistory`.
void ShowAbout(QWidget* parent, bool showHistory);
