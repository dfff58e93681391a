#pragma once

#include "ApplicationSettings.h"
#include "ErrorDisplay.h"
#include "UJetConnection.h"

#include <QDialog>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TFormSkinPreview;
class TSkinManager;

struct TSetupOptions {
    QString ProgramFolder; // where Targets/ lies: the designer's own folder
    TDeveloperSettings Developer; // shows ckHvPub to the developer
    std::function<void(const QString& topic)> ShowHelp; // the main window's help; none: no Help
};

// The settings of the open design: the common parameters, the targets to build (several in
// multi-target mode, else one) and each target's page. Loads when shown; OK saves, closing a
// modified window asks first.
class TfrmApplicationSetup : public QDialog {
    Q_OBJECT
public:
    // `skins`: the program's skin manager, whose folder gives the skins of the Windows target.
    TfrmApplicationSetup(zdb::TConnection& design, const TSkinManager& skins, TSetupOptions options,
        QWidget* parent = nullptr);
    ~TfrmApplicationSetup() override;

    bool Modified() const { return fModified; }
    // Loads a picture file into one of the five pictures, as its select action does after
    // its dialog; an unreadable file raises and changes nothing.
    void LoadPictureFile(TSetupPicture picture, const QString& fileName);
    void ErasePicture(TSetupPicture picture);
    const TPictureData& Picture(TSetupPicture picture) const { return fSettings.Pictures[picture]; }
    QWidget* TargetSelector(int index) const; // none for a target that is not offered

    QWidget* pnCommon;
    QLineEdit *edtTitle, *edtVersion, *edtAuthor, *edtPath;
    QPlainTextEdit* edtDescription;
    QCheckBox *cbMultiTarget, *ckHvPub;
    QGroupBox* gbTarget;
    QTabWidget* pcApp;
    QWidget *tsWindows, *tsPHP, *tsJSC, *tsAndroid, *tsLinux, *tsMac;
    QTabWidget* pcWindow;
    QWidget *tsWinGene, *tsWinLicense;
    QComboBox* cbxWinSkin;
    QWidget* pnWinSkinPreview;
    QCheckBox *cbWinSkinSelectable, *ckWinSetup, *ckWinDebug, *ckWinDefLicense;
    QLineEdit* edtWinPath;
    QPlainTextEdit* mWinLicense;
    QLineEdit *edtPHPDBHost, *edtPHPDB, *edtPHPDBUser, *edtPHPDBPwd, *edtPHPPath;
    QComboBox *cbxPHPTheme, *cbxJSCTheme;
    QLabel *imgPHPTheme, *imgJSCTheme;
    QLineEdit *edtJSCPath, *edtAndroidPath, *edtLinuxPath, *edtMacPath;
    std::array<QLabel*, spCount> Images {}; // imgIcon, imgWinSplash, imgAndroidSplash...
    std::array<QAction*, spCount> SelectActions {}, EraseActions {};
    QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    QWidget* CreateCommonPanel();
    QWidget* CreateWindowsPage();
    QWidget* CreatePHPPage();
    QWidget* CreateJscPage();
    QWidget* CreateSplashPage(const char* name, TSetupPicture picture, QLineEdit*& path);
    QWidget* PictureBox(TSetupPicture picture, const char* name, int width, int height);
    QWidget* FolderEdit(QLineEdit*& edit, const char* name);
    void WireChanges();

    void FormShow();
    void LoadParams();
    void ShowParams();
    void SaveParams();
    bool FormCloseQuery();
    void btnOkClick();
    void DoChange();
    void RebuildTargets(bool atLoad);
    void TargetClick(int index);
    void cbxWinSkinChange();
    void ShowTheme(QComboBox* list, QLabel* picture, const char* folder);
    void ckWinSetupClick(bool atLoad);
    void SelectPicture(TSetupPicture picture);
    void ShowPicture(TSetupPicture picture);

    zdb::TConnection& fDesign;
    TSetupOptions fOptions;
    TErrorDisplay fErrors;
    TApplicationSettings fSettings;
    TFormSkinPreview* fPreview;
    std::array<QWidget*, kTargetCount> fSelectors {};
    bool fModified = false;
    bool fUpdating = false;
    bool fLoaded = false;
};

// actApplicationSetup: the settings window over the open design, shown modally.
void ShowApplicationSetup(QWidget* parent, zdb::TConnection& design, const TSkinManager& skins,
    std::function<void(const QString& topic)> showHelp);
