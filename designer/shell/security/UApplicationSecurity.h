#pragma once

#include "ErrorDisplay.h"
#include "SecuritySettings.h"
#include "SecurityTables.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QWidget;
class TDBGridEx;
namespace zdb {
class TDBNavigator;
}

// How a built application is protected: the login switch, the administrator and the users'
// form (applied as one), then the profiles and their rights, edited directly in the design.
class TfrmApplicationSecurity : public QDialog {
    Q_OBJECT
public:
    // `showHelp` opens the manual at a topic.
    TfrmApplicationSecurity(
        zdb::TConnection& design, std::function<void(const QString&)> showHelp, QWidget* parent = nullptr);
    ~TfrmApplicationSecurity() override;

    bool Modified() const { return fModified; }
    TSecurityTables& Tables() { return fTables; }

    QTabWidget* pcMain;
    QWidget *tsSecurity, *tsSecurityProfils, *tsSecurityObjects;
    QCheckBox* ckSecurityActive;
    QGroupBox *gbAdmin, *gbDefine;
    QLineEdit *edtUserdAdmin, *edtPwdAdmin, *edtPwdAdminVerif;
    QLabel *imgOk, *imgNok;
    QLabel* lbPagesHint; // what opens the profiles and rights pages, while they are closed
    QComboBox *cbxSecurityUserForm, *cbxSecurityUserField, *cbxSecurityPwdField, *cbxSecurityProfilField;
    QPushButton* btnClearUserForm;
    TDBGridEx *dbgProfils, *dbgProfil, *dbgForms, *dbgViews, *dbgReports, *dbgQStats;
    zdb::TDBNavigator *navProfils, *navForms, *navViews, *navReports;
    QSplitter* spObjects;
    QTabWidget* pcObjects;
    QWidget *tsSecurityForm, *tsSecurityView, *tsSecurityReport, *tsSecurityQStat;
    QPushButton *btnApply, *btnCancel, *btnClose, *btnHelp;

    void btnApplyClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    QWidget* CreateSecurityPage();
    QWidget* CreateProfilesPage();
    QWidget* CreateObjectsPage();
    QWidget* GridPage(const char* name, TDBGridEx* grid, zdb::TDBNavigator* navigator);
    TDBGridEx* Grid(const char* name, zdb::TDataSource& source);
    zdb::TDBNavigator* Navigator(const char* name, zdb::TDataSource& source);
    void WireChanges();
    void SetUpColumns();

    void FormShow();
    void Load();
    void FillFieldLists();
    TSecuritySettings Current() const;
    void ControlsChanged();
    void cbxSecurityUserFormChange();
    void UpdateState();
    void pcMainChange();
    bool FormCloseQuery();
    void ShowDataError(const std::exception& error);

    zdb::TConnection& fDesign;
    std::function<void(const QString&)> fShowHelp;
    TErrorDisplay fErrors;
    TSecurityTables fTables;
    TSecuritySettings fStored;
    bool fModified = false;
    bool fLoaded = false;
};

// actApplicationSecurity: the security window over the open design, shown modally.
void ShowApplicationSecurity(
    QWidget* parent, zdb::TConnection& design, std::function<void(const QString&)> showHelp);
