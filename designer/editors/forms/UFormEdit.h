#pragma once

#include "Editor.h"
#include "EditHost.h"
#include "TDesignSurface.h"
#include "UControlField.h"
#include "UFieldTypes.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QListWidgetItem;
class QMenu;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class TGrid;
class TMultisel;
class TObjectSizer;
class TfrmAction;
struct TFieldRow;
struct TFormProps;

// The form editor: one designed form on the design surface, its pages, its controls and the
// form's own properties, written back to the design in one transaction.
class TfrmFormEdit : public TEditor {
    Q_OBJECT

public:
    explicit TfrmFormEdit(TEditHost host, QWidget* parent = nullptr);
    ~TfrmFormEdit() override;

    // TEditor
    bool CloseQuery() override;
    void Activate() override;
    void Save() override { SaveForm(); }

    void LoadForm();
    void SaveForm();

    int FormId() const { return fHost.ObjectId; }
    bool Modified() const { return fModified; }
    TDesignSurface* CurrentPage() const { return fCurrentPage; }
    QList<TDesignSurface*> Pages() const;
    QList<TControlField*> Controls() const; // of every page, page after page, in stacking order
    TControlField* FramedControl() const;   // the one control the sizer frames
    TfrmAction* ActionEditor() const;       // made at the first visit of the actions tab

    // Asks for the label of a new field (title, prompt, text in and out); a dialog unless replaced.
    std::function<bool(const QString& title, const QString& prompt, QString& text)> AskLabel;
    // The picture file to load (empty: cancelled); a dialog unless replaced.
    std::function<QString()> AskPictureFileName;

    // Commands (also run by their actions).
    void AddField(TDesignFieldType type);
    void ShowGenVar(); // the design's global variables window
    void DeleteField();
    void HideField();
    void ShowField();
    void ToggleField();
    void ToggleLock();
    void SendToBack();
    void BringToFront();
    void StepField(bool forward);
    void ChangeType(TDesignFieldType type);
    void SelectControl(TControlField* control);
    void ResetSelection();
    void UpdateActions(); // the enabling rules of the commands
    void PropertiesChange(); // writes the property panel back into the listed control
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
    QListWidget* lvFields;
    QTabWidget* pcProperties;
    QWidget *tsGeometry, *tsInformation, *tsGeneral, *tsForm, *tsTabs;
    QSpinBox *spFormWidth, *spFormHeight, *spLeft, *spTop, *spWidth, *spHeight;
    QCheckBox *ckLocked, *ckVisible, *ckEnabled, *ckReadOnly, *ckRequired, *ckUpperCase, *ckUnique,
        *ckUseSysCurrencyString, *ckStretch, *ckProportional, *ckCenter, *ckUseIntegrity;
    QLabel* imgFieldType;
    QLineEdit *edtName, *edtCaption, *edtDefValue, *edtCurrencyString, *edtTabs;
    QWidget *pnCaption, *pnList, *pnValues, *pnRelationList, *pnCurrencyString, *pnDefValue, *pnFixedImage, *pnViews;
    QRadioButton *rbFixedList, *rbAutoList, *rbRelationList, *rbProfilList;
    QPlainTextEdit* edtValues;
    QToolButton *btnSelectImage, *btnEraseImage;
    QComboBox *cbxForm, *cbxFormField, *cbxViewsField, *cbxTabsPos;
    QListWidget *lvViews, *lbxTabs;
    QTimer* TimerViews;
    QToolButton* btnChangePage;
    QMenu* ppChangePage;
    QWidget* pnToolsActions;
    QComboBox* cbxCategory;
    QCheckBox* ckFVisible;
    QLabel* imgIcon;
    QToolButton *btnSelectIcon, *btnEraseIcon;
    QWidget *pnToolsCreate, *pnToolsOrganize, *pnFixedControls, *pnFieldControls;
    QFrame* pnTools; // floating beside the framed control
    QWidget* ZAC;    // the keyboard target
    QToolButton* btnChangeType;
    QMenu* ppChangeType;
    TObjectSizer* ObjectSizer;
    TGrid* Grid;
    TMultisel* Multisel;
    QTimer *TimerDetach, *TimerShowFormProperties;

    QList<QAction*> actsFields; // one per field type the editor adds
    QAction *actAddEdit, *actAddNumeric, *actAddCurrency, *actAddPassword, *actAddComboBox, *actAddDate,
        *actAddImage, *actAddFixedImage, *actAddCheckbox, *actAddRadioButton, *actAddRate, *actAddPageControl,
        *actAddShape, *actAddLabel, *actAddButton, *actAddView;
    QAction *actDeleteField, *actSendToBack, *actBringToFront, *actHideField, *actShowField, *actToggleField,
        *actToggleLock, *actBackward, *actForward;
    QAction *actAlignBottom, *actAlignCenter, *actAlignLeft, *actAlignMidle, *actAlignRight, *actAlignTop,
        *actAlignWH, *actAlignWV, *actSpacedHAlign, *actSpacedVAlign, *actSelectAll, *actSelect;
    QAction *actTabsAdd, *actTabsDelete, *actTabsUp, *actTabsDown;
    QAction *actActionHelp, *actShowGenVar, *actDebug, *actZoomInit, *actZoomIn, *actZoomOut, *actActionsImport,
        *actActionsExport, *actHelp; // help and variables wait for the manual and their editor

private:
    // Building the window (UFormEdit.cpp, FormEditTools.cpp).
    void CreateComponents();
    QWidget* CreateFormProperties();
    QWidget* CreateTabsPage();
    QWidget* CreateGeometryPage();
    QWidget* CreateGeneralPage();
    void CreatePageActions();
    void CreateActions();
    void CreateToolPanels();
    QAction* FieldAction(TDesignFieldType type) const;

    // Loading and saving (FormEditLoadSave.cpp).
    TDesignSurface* AddPage(const QString& title);
    TControlField* NewControl(TDesignSurface* page);
    void ApplyRow(TControlField* control, const TFieldRow& row);
    TFieldRow RowOf(TControlField* control, int order, int tabOrder, int page) const;
    TFormProps Props() const;
    void SetIcon(const TPictureData& icon);

    // Controls (FormEditFields.cpp).
    bool PlaceNewField(TDesignFieldType type, const QString& label, const QString& name);
    void SelectFieldPicture(TControlField* control);
    void ForgetControl(const TControlField* control);
    void SetFieldShown(TControlField* control, bool shown);

    // Selection (FormEditSelection.cpp).
    void pcFormChange();
    void RefreshFieldList();
    QListWidgetItem* ItemOf(const TControlField* control) const;
    TControlField* SelectedEntryControl() const;
    void FocusKeyboardTarget();
    bool TargetFocused() const;
    void ObjectSizerAttach();
    void ObjectSizerDetach();
    void ObjectSizerEndDrag();
    void ObjectSizerClick();
    void lvFieldsChange();
    void PlaceTools();
    void ShowProperties();
    void TimerShowFormPropertiesTimer();

    // Property panel (FormEditProperties.cpp).
    void FillProperties(TControlField* control);
    void LayoutGeneral(TControlField* control);
    void ShowPropertyPages(bool control);
    void FillFormList();
    void cbxFormChange();
    void FillViewsPanel(TControlField* view);
    void btnEraseImageClick();

    // Pages (FormEditPages.cpp).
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
    bool ShiftOrCtrl() const;

    // Form properties (UFormEdit.cpp).
    void FormPropertiesChange();
    void btnSelectIconClick();
    void btnEraseIconClick();
    void ppChangeTypePopup();
    void SetModified();
    void Run(const std::function<void()>& command) const; // through the host's guard

    TEditHost fHost;
    QPointer<TDesignSurface> fCurrentPage;
    QPointer<TControlField> fShownControl;
    QPointer<TControlField> fLastItem; // the control of the field-list entry last handled
    TPictureData fIcon;
    QString fXmlAction, fJsAction;
    QPointer<TfrmAction> fActionEditor;
    int fTabsPos = 0;
    bool fActivating = true;
    bool fModified = false;
    bool fRefreshObjects = false;
    bool fListGuard = false;
    bool fEndDragGuard = false;
    bool fPropsGuard = false;
    QMetaObject::Connection fFocusWatch;
};
