#pragma once

#include "Editor.h"
#include "EditHost.h"
#include "ReportModel.h"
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
class QListWidgetItem;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class TColorButton;
class TGrid;
class TMultisel;
class TObjectSizer;
struct TReportFieldButton;

// The report editor: the sections of one designed report on design surfaces, their items and
// the report's own properties, written back to the design in one transaction.
class TfrmReportEdit : public TEditor {
    Q_OBJECT

public:
    explicit TfrmReportEdit(TEditHost host, QWidget* parent = nullptr);
    ~TfrmReportEdit() override;

    // TEditor
    bool CloseQuery() override;
    void Activate() override;
    void Save() override { SaveReport(); }

    void LoadReport();
    void SaveReport();

    int ReportId() const { return fHost.ObjectId; }
    bool Modified() const { return fModified; }
    TReportType ReportType() const;
    TDesignSurface* ActivePanel() const { return fActivePanel; }
    TDesignSurface* SectionPanel(TReportSection section) const;
    QList<TControlField*> Items(TReportSection section) const; // bottom to top
    TControlField* FramedItem() const;                         // the one item the sizer frames
    QList<QToolButton*> FieldButtons() const;

    // Asks for the text of a new label (title, prompt, text in and out); a dialog unless replaced.
    std::function<bool(const QString& title, const QString& prompt, QString& text)> AskLabel;
    // The picture file to load (empty: cancelled); a dialog unless replaced.
    std::function<QString()> AskPictureFileName;

    // Commands (also run by their actions and buttons).
    void AddItem(TDesignFieldType type);
    void AddFieldItem(const TReportFieldButton& button);
    void DeleteItem();
    void ToggleLock();
    void SendToBack();
    void BringToFront();
    void StepItem(bool forward);
    void SelectItem(TControlField* item);
    void PanelClick();
    void UpdateActions(); // the enabling rules of the commands
    void PropertiesChange(); // writes the item pages back into the listed item
    void ObjectSizerEndDrag();

    // Components, by their names.
    QTabWidget* pcMain;
    QWidget *tsBody, *tsHeader, *tsFooter;
    TDesignSurface *pnReportBody, *pnReportHeader, *pnReportFooter;
    QListWidget* lvFields;
    QTabWidget* pcProperties;
    QWidget *tsGeometry, *tsInformation, *tsGeneral, *tsReport, *tsSection;
    QSpinBox *spLeft, *spTop, *spWidth, *spHeight, *spFontSize, *spSectionHeight;
    QCheckBox *ckLocked, *ckHeader, *ckShowLabel, *ckStretch, *ckProportional, *ckCenter, *ckBold, *ckItalic, *ckBGFill,
        *ckFillTable;
    QLabel* imgFieldType;
    QLineEdit *edtName, *edtCaption, *edtRowCount, *edtSectionHeightMM;
    QWidget *pnCaption, *pnFixedImage, *pnAttributs, *pnColor, *pnLineColor;
    TColorButton *scFontColor, *scColor, *scLineColor;
    QToolButton *btnSelectImage, *btnEraseImage;
    QLabel *lbPageSize, *lbPageSizeMM;
    QComboBox *cbxCategory, *cbxReportType;
    QLabel* imgIcon;
    QToolButton *btnSelectIcon, *btnEraseIcon;
    QWidget *pnToolsCreate, *pnToolsOrganize;
    QScrollArea* sbFieldControls;
    QFrame* pnTools; // floating beside the framed item
    QWidget* ZAC;    // the keyboard target
    TObjectSizer* ObjectSizer;
    TGrid* Grid;
    TMultisel* Multisel;
    QTimer *TimerDetach, *TimerShowFormProperties;

    QAction *actAddLabel, *actAddFixedImage, *actAddShape, *actAddPageControl;
    QAction *actDeleteField, *actSendToBack, *actBringToFront, *actToggleLock, *actBackward, *actForward;
    QAction *actAlignBottom, *actAlignCenter, *actAlignLeft, *actAlignMidle, *actAlignRight, *actAlignTop,
        *actAlignWH, *actAlignWV, *actSpacedHAlign, *actSpacedVAlign, *actSelectAll, *actSelect;

private:
    // Building the window (UReportEdit.cpp, ReportEditTools.cpp, ReportEditProperties.cpp).
    void CreateComponents();
    QWidget* CreateSectionPage(const char* pageName, const char* panelName, TDesignSurface*& panel);
    QWidget* CreateGeometryPage();
    QWidget* CreateGeneralPage();
    QWidget* CreateReportPage();
    QWidget* CreateSectionPropertiesPage();
    void CreateActions();
    void CreateToolPanels();
    void FillFieldButtons(const QList<TReportFieldButton>& buttons);

    // Loading and saving (ReportEditLoadSave.cpp).
    TControlField* NewItem(TDesignSurface* panel, TDesignFieldType type);
    void ApplyItem(TControlField* item, const TReportItem& row);
    TReportItem RowOf(TControlField* item, TReportSection section, int order) const;
    void ApplyReportType();
    void SetIcon(const TPictureData& icon);

    // Selection (ReportEditSelection.cpp).
    void pcMainChange(bool byUser);
    void RefreshItemList();
    QListWidgetItem* EntryOf(const TControlField* item) const;
    TControlField* SelectedEntryItem() const;
    void FocusKeyboardTarget();
    void ObjectSizerAttach();
    void ObjectSizerClick();
    void lvFieldsChange();
    void PlaceTools();
    void ForgetItem(const TControlField* item);

    // Property pages (ReportEditProperties.cpp).
    void ShowProperties();
    void TimerShowFormPropertiesTimer();
    void FillProperties(TControlField* item);
    void LayoutGeneral(TDesignFieldType type);
    void ShowPropertyPages(bool item);
    void UpdateSectionFigures();
    void spSectionHeightChange();
    void SelectItemPicture(TControlField* item);
    void btnEraseImageClick();
    void btnSelectIconClick();
    void btnEraseIconClick();
    void cbxReportTypeChange();

    void SetModified() { fModified = true; }
    void Run(const std::function<void()>& command) const; // through the host's guard

    TEditHost fHost;
    QPointer<TDesignSurface> fActivePanel;
    QPointer<TControlField> fShownItem;
    QPointer<TControlField> fLastItem; // the item of the list entry last handled
    QPointer<TControlField> fLastAdded; // the next new item is placed clear of it
    int fFkView = 0;
    TPictureData fIcon;
    QString fXmlAction, fJsAction;
    bool fLoading = true;
    bool fModified = false;
    bool fRefreshObjects = false;
    bool fListGuard = false;
    bool fEndDragGuard = false;
    bool fPropsGuard = false;
    QMetaObject::Connection fFocusWatch;
};
