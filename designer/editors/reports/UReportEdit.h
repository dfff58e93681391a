#pragma once

#include "ReportModel.h"
#include "SurfaceEditor.h"

#include <QList>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TColorButton;
struct TReportFieldButton;

// The report editor: the sections of one designed report on design surfaces, their items and
// the report's own properties, written back to the design in one transaction.
class TfrmReportEdit : public TSurfaceEditor {
    Q_OBJECT

public:
    explicit TfrmReportEdit(TEditHost host, QWidget* parent = nullptr);

    // TEditor
    bool CloseQuery() override;
    void Save() override { SaveReport(); }

    void LoadReport();
    void SaveReport();

    int ReportId() const { return fHost.ObjectId; }
    TReportType ReportType() const;
    TDesignSurface* ActivePanel() const { return Surface(); }
    TDesignSurface* SectionPanel(TReportSection section) const;
    QList<TControlField*> Items(TReportSection section) const; // bottom to top
    TControlField* FramedItem() const { return FramedControl(); }
    QList<QToolButton*> FieldButtons() const;

    // Commands (also run by their actions and buttons), by the report's names.
    void AddField(TDesignFieldType type) override;
    void AddItem(TDesignFieldType type) { AddField(type); }
    void AddFieldItem(const TReportFieldButton& button);
    void DeleteItem() { DeleteField(); }
    void StepItem(bool forward) { StepField(forward); }
    void SelectItem(TControlField* item) { SelectControl(item); }

    // Components, by their names.
    QTabWidget* pcMain;
    QWidget *tsBody, *tsHeader, *tsFooter;
    TDesignSurface *pnReportBody, *pnReportHeader, *pnReportFooter;
    QWidget *tsReport, *tsSection;
    QSpinBox *spFontSize, *spSectionHeight;
    QCheckBox *ckHeader, *ckShowLabel, *ckBold, *ckItalic, *ckBGFill, *ckFillTable;
    QLineEdit *edtRowCount, *edtSectionHeightMM;
    QWidget *pnAttributs, *pnColor, *pnLineColor;
    TColorButton *scFontColor, *scColor, *scLineColor;
    QLabel *lbPageSize, *lbPageSizeMM;
    QComboBox* cbxReportType;
    QScrollArea* sbFieldControls;

    QAction *actAddLabel, *actAddFixedImage, *actAddShape, *actAddPageControl;

private:
    // Building the window (UReportEdit.cpp, ReportEditTools.cpp, ReportEditProperties.cpp).
    void CreateComponents() override;
    QWidget* CreateSectionPage(const char* pageName, const char* panelName, TDesignSurface*& panel);
    QWidget* CreateGeneralPage();
    QWidget* CreateReportPage();
    QWidget* CreateSectionPropertiesPage();
    void CreateActions() override;
    void CreateToolPanels() override;
    void FillFieldButtons(const QList<TReportFieldButton>& buttons);

    // Loading and saving (ReportEditLoadSave.cpp).
    TControlField* NewItem(TDesignSurface* panel, TDesignFieldType type);
    void ApplyItem(TControlField* item, const TReportItem& row);
    TReportItem RowOf(TControlField* item, TReportSection section, int order) const;
    void ApplyReportType();

    // Sections, items and the texts of the report's section (UReportEdit.cpp, ReportEditItems.cpp).
    void LendTools() override;
    QString IconSizeWarning() const override;
    void pcMainChange(bool byUser);
    bool MayDelete(TControlField* item) override;
    QRect KeptInside(QRect frame) const override;
    void GrowSurface(int height) override;

    // Property pages (ReportEditProperties.cpp).
    void ShowObjectProperties() override;
    void ShowOwnPages(bool shown) override;
    void FillOwnProperties(TControlField* item, bool another) override;
    void ApplyOwnProperties(TControlField* item) override;
    void LayoutGeneral(TDesignFieldType type);
    void UpdateSectionFigures();
    void spSectionHeightChange();
    void cbxReportTypeChange();

    int fFkView = 0;
    QString fXmlAction, fJsAction;
};
