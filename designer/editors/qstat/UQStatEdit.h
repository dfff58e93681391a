#pragma once

#include "EditHost.h"
#include "Editor.h"
#include "QStatStore.h"

#include <QString>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The statistics-query editor: the form it counts, its grouping fields in order with their
// sort modes, its category and its icon.
class TfrmQStatEdit : public TEditor {
    Q_OBJECT
public:
    explicit TfrmQStatEdit(TEditHost host, QWidget* parent = nullptr);
    ~TfrmQStatEdit() override;

    bool CloseQuery() override;
    void Activate() override;
    void Save() override;
    void Translate() override; // also each time it is shown

    void Load();
    bool Modified() const { return fModified; }
    const TQStatFieldList& Fields() const { return fFields; }
    int SelectedField() const; // PK_FORM_FIELD of the selected item; 0 for none
    void SelectField(int fieldId);
    void UpdateActions();

    // The picture file to load (empty: cancelled); a dialog unless replaced.
    std::function<QString()> AskPictureFileName;

    QTabWidget* pcProperties;
    QWidget* tsProperties;
    QLabel* imgIcon;
    QToolButton *btnSelectIcon, *btnEraseIcon;
    QComboBox *cbxCategory, *cbxForm;
    QTreeWidget* lvFields;
    QTreeWidgetItem *StatGroup, *FreeGroup;
    QMenu* ppSortMode;
    QWidget* pnTools;
    QAction *actToggle, *actUp, *actDown;
    std::array<QAction*, 4> actModeSort; // actModeSort1 to actModeSort4

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    QWidget* CreateProperties();
    void FillList();
    void Change(const std::function<void()>& change); // a change of the list, then modified
    void cbxFormChange();
    void SetIcon(const TPictureData& icon);
    void SetModified() { fModified = true; }
    void Run(const std::function<void()>& command) const;

    TEditHost fHost;
    TQStatStore fStore;
    TQStatFieldList fFields;
    TPictureData fIcon;
    int fFormId = 0;
    bool fModified = false;
    bool fCategoryChanged = false;
    bool fLoading = false;
};
