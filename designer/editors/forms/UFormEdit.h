#pragma once

#include "SurfaceEditor.h"

#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QMenu;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class TfrmAction;
struct TFieldRow;
struct TFormProps;

// The form editor: one designed form on the design surface, its pages, its controls and the
// form's own properties, written back to the design in one transaction.
class TfrmFormEdit : public TSurfaceEditor {
    Q_OBJECT

public:
    explicit TfrmFormEdit(TEditHost host, QWidget* parent = nullptr);

    // TEditor
    bool CloseQuery() override;
    void Save() override { SaveForm(); }
    void Translate() override; // the action editor's page too

    void LoadForm();
    void SaveForm();

    int FormId() const { return fHost.ObjectId; }
    TDesignSurface* CurrentPage() const { return Surface(); }
    QList<TDesignSurface*> Pages() const;
    QList<TControlField*> Controls() const; // of every page, page after page, in stacking order
    TfrmAction* ActionEditor() const; // made at the first visit of the actions tab

    // Commands (also run by their actions).
    void AddField(TDesignFieldType type) override;
    void ShowGenVar(); // the design's global variables window
    void HideField();
    void ShowField();
    void ToggleField();
    void ChangeType(TDesignFieldType type);
    void MoveToPage(int page);
    void TabsAdd();
    void TabsDelete();
    void TabsUp();
    void TabsDown();

    // Components, by their names.
    QTabWidget* pcMain; // the visual tab and the actions tab
    QWidget *tsVisual, *tsAction;
    QScrollArea* sbForm;
    QTabWidget* pcForm;
    QWidget *tsForm, *tsTabs;
    QSpinBox *spFormWidth, *spFormHeight;
    QCheckBox *ckVisible, *ckEnabled, *ckReadOnly, *ckRequired, *ckUpperCase, *ckUnique,
        *ckUseSysCurrencyString, *ckUseIntegrity;
    QLineEdit *edtDefValue, *edtCurrencyString, *edtTabs;
    QWidget *pnList, *pnValues, *pnRelationList, *pnCurrencyString, *pnDefValue, *pnViews;
    QRadioButton *rbFixedList, *rbAutoList, *rbRelationList, *rbProfilList;
    QPlainTextEdit* edtValues;
    QComboBox *cbxForm, *cbxFormField, *cbxViewsField, *cbxTabsPos;
    QListWidget *lvViews, *lbxTabs;
    QTimer* TimerViews;
    QToolButton* btnChangePage;
    QMenu* ppChangePage;
    QWidget* pnToolsActions;
    QCheckBox* ckFVisible;
    QWidget *pnFixedControls, *pnFieldControls;
    QToolButton* btnChangeType;
    QMenu* ppChangeType;

    QAction *actAddEdit, *actAddNumeric, *actAddCurrency, *actAddPassword, *actAddComboBox, *actAddDate,
        *actAddImage, *actAddFixedImage, *actAddCheckbox, *actAddRadioButton, *actAddRate, *actAddPageControl,
        *actAddShape, *actAddLabel, *actAddButton, *actAddView;
    QAction *actHideField, *actShowField, *actToggleField;
    QAction *actTabsAdd, *actTabsDelete, *actTabsUp, *actTabsDown;
    QAction *actActionHelp, *actShowGenVar, *actDebug, *actZoomInit, *actZoomIn, *actZoomOut,
        *actActionsImport, *actActionsExport, *actHelp;

private:
    // Building the window (UFormEdit.cpp, FormEditTools.cpp).
    void CreateComponents() override;
    QWidget* CreateFormProperties();
    QWidget* CreateTabsPage();
    QWidget* CreateGeneralPage();
    void CreatePageActions();
    void CreateActions() override;
    void CreateToolPanels() override;

    // Loading and saving (FormEditLoadSave.cpp).
    TDesignSurface* AddPage(const QString& title);
    TControlField* NewControl(TDesignSurface* page);
    void ApplyRow(TControlField* control, const TFieldRow& row);
    TFieldRow RowOf(TControlField* control, int order, int tabOrder, int page) const;
    TFormProps Props() const;

    // Controls (FormEditFields.cpp).
    bool PlaceNewField(TDesignFieldType type, const QString& label, const QString& name);
    void SetFieldShown(TControlField* control, bool shown);
    bool MayDelete(TControlField* control) override;
    void ShowEntryState(QListWidgetItem* entry, const TControlField* control) override;

    // Property panel (FormEditProperties.cpp).
    void ShowObjectProperties() override;
    void ShowOwnPages(bool shown) override;
    void FillOwnProperties(TControlField* control, bool another) override;
    void ApplyOwnProperties(TControlField* control) override;
    void LayoutGeneral(TControlField* control);
    void FillFormList();
    void cbxFormChange();
    void FillViewsPanel(TControlField* view);

    // Pages (FormEditPages.cpp).
    void pcFormChange();
    void lbxTabsClick();
    void edtTabsChange();
    void cbxTabsPosChange();
    void MovePage(int from, int to);
    void ppChangePagePopup();
    void pcMainChange();

    // The actions tab (FormEditActions.cpp).
    QAction* ActionEditorCommand(const char* name, void (TfrmAction::*run)());
    void ShowActionTab();
    void TakeActions(); // the workspace and script from the action editor, when it answers
    void ParkHelpers(QWidget* page); // sizer, panel, target, grid and group off a page that goes

    // Form properties and tools (UFormEdit.cpp, FormEditTools.cpp).
    void FormPropertiesChange();
    void GrowSurface(int height) override;
    void ppChangeTypePopup();
    void LendTools() override;
    QString IconSizeWarning() const override;
    void UpdateOwnActions(bool onControl, bool entry) override;

    QString fXmlAction, fJsAction;
    QPointer<TfrmAction> fActionEditor;
    int fTabsPos = 0;
};
