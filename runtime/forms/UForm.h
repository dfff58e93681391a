#pragma once

#include "FormData.h"
#include "FormDesign.h"
#include "ObjectWindow.h"

#include <QMdiSubWindow>
#include <memory>

class QMenu;
class QTabWidget;
class TDBImage;
class TfrmIView;
class TfrmMain;
class TFormScriptHost;
class TViewHost;

// A designed form shown as a data-entry window: its pages, one data-aware control per field
// row, bound to the form's table in the data database with the rules of TFormData.
class TfrmForm : public QMdiSubWindow, public TRecordWindow {
    Q_OBJECT
public:
    // Reads and builds the form; raises when its rows or its table are missing.
    TfrmForm(TfrmMain& main, int formId);
    ~TfrmForm() override;

    const int FormId;
    const TFormDesign& Design() const { return fDesign; }
    TFormData& Data() const { return *fData; }
    const TFormRights& Rights() const { return fData->Rights(); }
    QStringList ScriptDeclarations, ScriptBody;
    bool SkipActivation = false;
    bool Closing = false;

    QTabWidget* pcForm;
    QMenu* ppImg;
    QAction *mnuShowImg, *mnuLoadImg, *mnuDelImg;
    TDBImage* MenuImage = nullptr;
    TFormScriptHost* ScriptHost;

    void GoToRecord(qint64 id) override;
    void ShowChangedData() override;
    bool SaveOrDropEdit() override;
    void FormActivate();
    void FormDeactivate();
    // The picture menu of an image field, or the load of a picture when it has none.
    void ImageClick(TDBImage* image);
    void mnuShowImgClick();
    void mnuLoadImgClick();
    void mnuDelImgClick();

signals:
    void DataStateChanged(); // the record, its state or its values changed

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ReloadData();
    void BuildForm();
    void BuildFields();
    QWidget* CreateField(const TFormField& field, QWidget* page);
    QWidget* CreateEditField(const TFormField& field, QWidget* page);
    QWidget* CreateListField(const TFormField& field, QWidget* page);
    QWidget* CreateLookupList(const TFormField& field, QWidget* page);
    QWidget* CreateValueList(const TFormField& field, QWidget* page);
    QWidget* CreateDateField(const TFormField& field, QWidget* page);
    QWidget* CreateImageField(const TFormField& field, QWidget* page);
    QWidget* CreatePictureField(const TFormField& field, QWidget* page);
    QWidget* CreateCheckField(const TFormField& field, QWidget* page);
    QWidget* CreateRadioField(const TFormField& field, QWidget* page);
    QWidget* CreateRateField(const TFormField& field, QWidget* page);
    QWidget* CreateShapeField(const TFormField& field, QWidget* page);
    QWidget* CreateLabelField(const TFormField& field, QWidget* page);
    QWidget* CreateButtonField(const TFormField& field, QWidget* page);
    QWidget* CreateViewField(const TFormField& field, QWidget* page);
    void ShowPosition();
    void dsDataChange();
    // Embedded views (FormViews.cpp): the link pass, the refreshes, the form a view opened.
    void LinkViews();
    void RefreshViews();
    void LinkOpenedForm(TfrmIView& view, QWidget* opened);
    void ADOTableAfterPost();
    void ShowError(const std::exception& error);

    TfrmMain& fMain;
    TFormDesign fDesign;
    std::unique_ptr<TFormData> fData;
    QList<QWidget*> fTabControls;
    std::unique_ptr<TViewHost> fViewHost;
    QList<TfrmIView*> fViews;
    bool fShown = false;
};

// Forms open in TfrmForm windows.
void RegisterFormWindows(TfrmMain& main);
