#pragma once

#include "EditHost.h"
#include "Editor.h"
#include "PictureData.h"
#include "TdmFields.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QToolButton;
class TSQLForm;

// The view editor: the view's query in the query builder, its category, visibility and icon
// below it.
class TfrmViewEdit : public TEditor {
    Q_OBJECT

public:
    explicit TfrmViewEdit(TEditHost host, QWidget* parent = nullptr);
    ~TfrmViewEdit() override;

    // TEditor
    bool CloseQuery() override;
    void Activate() override;
    void Save() override { SaveView(); }
    void Translate() override; // the builder's texts too

    // Reads the row and loads its document into the builder; a document that cannot be read
    // raises, and the editor does not open. What the document named and the design lacks is
    // shown once, at the first activation.
    void LoadView();
    // Writes the row; false (nothing written, after an error box) when the query does not
    // validate. A database error goes on to the caller.
    bool SaveView();

    int ViewId() const { return fHost.ObjectId; }
    // The flag, or a document that differs from the last one loaded or saved.
    bool Modified() const;
    const TPictureData& Icon() const { return fIcon; }

    // The picture file to load (empty: cancelled); a dialog unless replaced.
    std::function<QString()> AskPictureFileName;

    // Components, by their names.
    TSQLForm* SQLForm;
    QTabWidget* pcPoperties;
    QWidget* tsProperties;
    QLabel* imgIcon;
    QToolButton *btnEraseIcon, *btnSelectIcon;
    QComboBox* cbxCategory;
    QCheckBox* ckVisible;

private:
    void CreateProperties();
    void DockProperties();
    void SetIcon(const TPictureData& icon);
    void btnSelectIconClick();
    void Run(const std::function<void()>& command) const;

    TEditHost fHost;
    TdmFields fFields;
    QString fSavedDocument; // our writer's text of the query as loaded or last saved
    TPictureData fIcon;
    QStringList fLoadWarnings;
    bool fModified = false;
    bool fCategoryChanged = false;
    bool fLoading = false;
};
