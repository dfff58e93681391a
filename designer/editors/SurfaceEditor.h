#pragma once

#include "EditHost.h"
#include "Editor.h"
#include "PictureData.h"
#include "TDesignSurface.h"
#include "UControlField.h"
#include "UFieldTypes.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class TGrid;
class TMultisel;
class TObjectSizer;

// The editor of controls on design surfaces, as the form and report editors are: one surface
// shown at a time with its grid, the sizer that frames one control, the multiple selection,
// the field list of the shown surface, the property pages of the listed control (or the
// object's own pages), the tool panels lent to the ribbon, and the modified flag that every
// change of a position, a size or a property sets.
class TSurfaceEditor : public TEditor {
    Q_OBJECT

public:
    ~TSurfaceEditor() override;

    // TEditor
    void Activate() override; // lends the tool panels (LendTools)

    bool Modified() const { return fModified; }
    TDesignSurface* Surface() const { return fSurface; } // the one shown
    TControlField* FramedControl() const; // the one control the sizer frames

    // Asks for the label of a new field (title, prompt, text in and out); a dialog unless replaced.
    std::function<bool(const QString& title, const QString& prompt, QString& text)> AskLabel;
    // The picture file to load (empty: cancelled); a dialog unless replaced.
    std::function<QString()> AskPictureFileName;

    // Commands (also run by their actions).
    virtual void AddField(TDesignFieldType type) = 0;
    void DeleteField(); // the listed control
    void ToggleLock();
    void SendToBack();
    void BringToFront();
    void StepField(bool forward);
    void SelectControl(TControlField* control);
    void ResetSelection(); // a click on the surface: nothing framed, nothing listed
    void UpdateActions(); // the enabling rules of the commands
    void PropertiesChange(); // writes the property pages back into the listed control
    void ObjectSizerEndDrag();

    // Components, by their names.
    QListWidget* lvFields;
    QTabWidget* pcProperties;
    QWidget *tsGeometry, *tsInformation, *tsGeneral;
    QSpinBox *spLeft, *spTop, *spWidth, *spHeight;
    QCheckBox *ckLocked, *ckStretch, *ckProportional, *ckCenter;
    QLabel* imgFieldType;
    QLineEdit *edtName, *edtCaption;
    QWidget *pnCaption, *pnFixedImage;
    QToolButton *btnSelectImage, *btnEraseImage;
    QComboBox* cbxCategory;
    QLabel* imgIcon;
    QToolButton *btnSelectIcon, *btnEraseIcon;
    QWidget *pnToolsCreate, *pnToolsOrganize;
    QFrame* pnTools; // floating beside the framed control
    QWidget* ZAC; // the keyboard target
    TObjectSizer* ObjectSizer;
    TGrid* Grid;
    TMultisel* Multisel;
    QTimer *TimerDetach, *TimerShowFormProperties;

    QAction *actDeleteField, *actSendToBack, *actBringToFront, *actToggleLock, *actBackward, *actForward;
    QAction *actAlignBottom, *actAlignCenter, *actAlignLeft, *actAlignMidle, *actAlignRight, *actAlignTop,
        *actAlignWH, *actAlignWV, *actSpacedHAlign, *actSpacedVAlign, *actSelectAll, *actSelect;

protected:
    TSurfaceEditor(TEditHost host, QWidget* parent);
    // Builds the window named `name` (the editor's actions, components and tool panels), then
    // translates it.
    void Build(const char* name);
    virtual void CreateActions() = 0;
    virtual void CreateComponents() = 0;
    virtual void CreateToolPanels() = 0;

    // Actions (SurfaceEditorTools.cpp): a named action with its shortcut on this window; one
    // that adds a field of `type` through AddField; a command run through the host's guard;
    // the commands both editors have, with the shortcut of actDeleteField.
    QAction* NewAction(const char* name, const QKeySequence& key = {});
    QAction* FieldTypeAction(const char* name, TDesignFieldType type);
    QAction* FieldAction(TDesignFieldType type) const;
    QAction* CommandAction(const char* name, QStyle::StandardPixmap icon, const std::function<void()>& run,
        const QKeySequence& key = {});
    void CreateSurfaceActions(const QKeySequence& deleteKey);

    // Tool panels: one lent to the ribbon, a child of the editor until it is lent, so the
    // editor translates it; groups as the ribbon's, above their label `labelName` (the group is
    // "pn" and the label's name without "lb"), of big buttons in a row or of small buttons in
    // columns of three; the floating panel beside the framed control.
    QHBoxLayout* CreateToolPanel(QWidget*& panel, const char* name);
    QFrame* ButtonRow(const char* labelName, const QList<QAction*>& actions);
    QFrame* ButtonColumns(
        const char* labelName, const QList<QAction*>& actions, const QList<QToolButton*>& extras = {});
    void CreateFloatingTools(std::initializer_list<QAction*> actions);

    // Property pages (SurfaceEditorProperties.cpp): tsGeometry with the position, the size,
    // ckLocked and the editor's own check boxes; the parts of tsGeneral both editors have; the
    // page tsGeneral of `parts`, top to bottom; property editors that run PropertiesChange; the
    // category box and the icon's label and buttons of the object's page.
    QWidget* CreateGeometryPage(std::initializer_list<std::pair<QCheckBox**, const char*>> checks);
    QWidget* CaptionPart();
    QWidget* PicturePart();
    QWidget* GeneralPage(std::initializer_list<QWidget*> parts);
    QCheckBox* PropertyCheck(QCheckBox*& box, const char* name);
    QLineEdit* PropertyEdit(QLineEdit*& line, const char* name);
    void RunPropertiesChange();
    QComboBox* CreateCategoryBox();
    void CreateIconButtons();

    // Window set-up (SurfaceEditor.cpp): the side panel with the field list and pcProperties
    // (tsGeometry, tsInformation, tsGeneral, then `ownPages`); the sizer, grid, keyboard
    // target, multiple selection and timers.
    QWidget* CreateSidePanel(std::initializer_list<QWidget*> ownPages);
    void CreateSurfaceHelpers();

    // Shows `surface` (none: nothing shown): the grid, the keyboard target and the multiple
    // selection move onto it, and the field list lists its controls.
    void ShowSurface(TDesignSurface* surface);
    void RefreshFieldList();
    TControlField* SelectedEntryControl() const; // the listed control on the shown surface
    void FocusKeyboardTarget();
    bool TargetFocused() const;
    void PlaceTools();
    // Wires a new control: a click frames it; a move or a new size marks the editor modified
    // and keeps its list entry's type icon. Shows it.
    TControlField* Adopt(TControlField* control);
    void ForgetControl(const TControlField* control); // before it goes
    // Places a new control a grid step clear of the others: after the one added before it along
    // the flow (report items go right, form fields go down), else in the first lane with room,
    // else below the lowest control, the surface growing to hold it; then scrolls it into sight.
    void PlaceNew(TControlField* control, Qt::Orientation flow);
    void FollowSizer(); // the tools, the frame and the panel follow what the sizer holds

    void ShowProperties();
    void FillProperties(TControlField* control);
    void ShowPropertyPages(bool control);
    void SelectFieldPicture(TControlField* control);
    void SetIcon(const TPictureData& icon);

    // The texts come from the editor's own language section: the close question of a modified
    // editor; the create and organize panels lent with their titles.
    bool ConfirmSave(const QString& question);
    void LendSurfaceTools(const QString& organize, const QString& create, const QString& caption);

    void SetModified() { fModified = true; }
    void Saved(); // clears the modified flag; refreshes the object list after a category change
    void Run(const std::function<void()>& command) const; // through the host's guard

    // What the editors do their own way.
    virtual void LendTools() = 0;
    virtual QString IconSizeWarning() const = 0; // a chosen icon that is not 32 x 32
    virtual void ShowObjectProperties() = 0; // the object's own pages, when no control is listed
    virtual void ShowOwnPages(bool shown) = 0;
    virtual void FillOwnProperties(TControlField* control, bool another) = 0; // another: not shown last
    virtual void ApplyOwnProperties(TControlField* control) = 0;
    virtual void UpdateOwnActions(bool onControl, bool entry); // the enabling of the editor's own commands
    virtual void ShowEntryState(QListWidgetItem* entry, const TControlField* control); // none by default
    virtual bool MayDelete(TControlField* control); // true by default
    virtual QRect KeptInside(QRect frame) const; // where the sizer may end a drag: inside the surface
    virtual void GrowSurface(int height) = 0; // the shown surface at least this tall

    TEditHost fHost;
    QPointer<TDesignSurface> fSurface;
    QPointer<TControlField> fShownControl;
    QPointer<TControlField> fLastItem; // the control of the field-list entry last handled
    QPointer<TControlField> fLastAdded; // the next new control is placed clear of it
    QList<QAction*> actsFields; // one per field type the editor adds
    TPictureData fIcon;
    bool fActivating = true;
    bool fModified = false;
    bool fRefreshObjects = false;
    bool fListGuard = false;
    bool fPropsGuard = false;

private:
    void ObjectSizerAttach();
    void ObjectSizerDetach();
    void ObjectSizerClick();
    void lvFieldsChange();
    void FollowControlBounds(TControlField* control);
    void btnEraseImageClick();
    void btnSelectIconClick();
    void btnEraseIconClick();

    bool fEndDragGuard = false;
    QMetaObject::Connection fFocusWatch;
};
