/*
 * Builds and runs the modal dialog that edits how a built application is protected. The
 * constructor puts three side tabs into pcMain: the settings page, a profiles grid, and a splitter
 * with the profile list beside the rights tabs. It also connects every control to ControlsChanged
 * or to a guarded handler. Each non-spontaneous show opens the tables, lays out the grid columns,
 * fills the user-form list and calls Load, which copies the stored settings into the first page
 * with signals blocked. Edits set fModified, and UpdateState asks SecurityState which groups,
 * marks, buttons and tabs are usable. Apply saves and reloads; closing first settles pending grid
 * edits and then asks about unapplied changes.
 */
#include "UApplicationSecurity.h"

#include "Errors.h"
#include "MessageBox.h"
#include "SecurityRules.h"
#include "TDBGridEx.h"
#include "TDBNavigator.h"
#include "TDataSetTableModel.h"
#include "UApplication.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "UNavigatorHints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

// Returns the widget it names, so creating, naming and assigning a control fit in one expression.
template <class T> T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// The label's text starts as the control's own name. mid(3) drops exactly three leading
// characters, so every captioned control needs a three-letter prefix.
QLabel* Caption(const QString& controlName)
{
    // "edtPwdAdmin" is captioned by "lbPwdAdmin", "cbxSecurityUserForm" by "lbSecurityUserForm"
    return Named(new QLabel(controlName), "lb" + controlName.mid(3));
}

// Both password edits are built here, so they mask their input the same way.
QLineEdit* PasswordEdit(const char* name)
{
    auto edit = Named(new QLineEdit, name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // "#"
    return edit;
}

// imgOk and imgNok are built by this and sit side by side. SecurityState never sets ShowOk and
// ShowNok together, so at most one of them is visible.
QLabel* Mark(const char* name, QStyle::StandardPixmap pixmap)
{
    auto mark = Named(new QLabel, name);
    mark->setPixmap(mark->style()->standardIcon(pixmap).pixmap(20, 20));
    return mark;
}

// The value a list item carries (a PK_FORM or a PK_FORM_FIELD), -1 without a selection.
int Selected(const QComboBox* list)
{
    // The index check keeps a cleared or empty list from reading data that no item carries.
    return list->currentIndex() >= 0 ? list->currentData().toInt() : -1;
}

// findData gives -1 when no item carries the id, so a stored id that is missing from the list
// leaves it with no selection instead of failing.
void Select(QComboBox* list, int id)
{
    list->setCurrentIndex(list->findData(id));
}

} // namespace

TfrmApplicationSecurity::TfrmApplicationSecurity(
    zdb::TConnection& design, std::function<void(const QString&)> showHelp, QWidget* parent)
    : QDialog(parent)
    , fDesign(design)
    , fShowHelp(std::move(showHelp))
    , fTables(design)
{
    setObjectName("frmApplicationSecurity");
    // Errors caught by fErrors are described with the design connection's data source.
    fErrors.SetParent(this);
    fErrors.Describe = [this](const std::exception& e) { return UserError(e, fDesign.DataSource()); };

    pcMain = Named(new QTabWidget, "pcMain");
    pcMain->setTabPosition(QTabWidget::West);
    pcMain->addTab(tsSecurity = CreateSecurityPage(), "tsSecurity");
    pcMain->addTab(tsSecurityProfils = CreateProfilesPage(), "tsSecurityProfils");
    pcMain->addTab(tsSecurityObjects = CreateObjectsPage(), "tsSecurityObjects");

    btnApply = Named(new QPushButton("btnApply"), "btnApply");
    btnCancel = Named(new QPushButton("btnCancel"), "btnCancel");
    btnClose = Named(new QPushButton("btnClose"), "btnClose");
    btnHelp = Named(new QPushButton("btnHelp"), "btnHelp");
    // Help can only be pressed when a help callback was given; an empty std::function converts to
    // false.
    btnHelp->setEnabled(bool(fShowHelp));
    // Apply and Cancel are not auto-default, so neither becomes the button Enter presses when it
    // takes focus.
    btnApply->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton* b : { btnApply, btnCancel, btnClose, btnHelp })
        bottom->addWidget(b);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addLayout(bottom);
    resize(900, 580);

    // Each rights kind gets its own handler; i is captured by value so the handler knows which
    // kind failed. If DuplicateRight recognises the error as a duplicate right, the error it
    // builds is shown; any other error goes through ShowDataError.
    for (int i = 0; i < rkCount; ++i)
        fTables.RightsSource(i).OnError = [this, i](const std::exception& e) {
            if (const std::optional<EZidoError> duplicate = fTables.DuplicateRight(i, e))
                fErrors.Show(std::make_exception_ptr(*duplicate));
            else
                ShowDataError(e);
        };
    fTables.dsSecurityProfil.OnError = [this](const std::exception& e) { ShowDataError(e); };
    // RightsPage depends on the profile count, so adding or removing a profile has to refresh the
    // tabs.
    fTables.OnProfilesChanged = [this] { UpdateState(); };
    // Runs last, because it connects widgets that the page builders have just created.
    WireChanges();
}

TfrmApplicationSecurity::~TfrmApplicationSecurity() = default;

// The verification row holds the confirming edit together with both marks, so the result of the
// comparison shows right next to it.
QWidget* TfrmApplicationSecurity::CreateSecurityPage()
{
    auto page = Named(new QWidget, "tsSecurity");
    ckSecurityActive = Named(new QCheckBox("ckSecurityActive"), "ckSecurityActive");

    gbAdmin = Named(new QGroupBox("gbAdmin"), "gbAdmin");
    edtUserdAdmin = Named(new QLineEdit, "edtUserdAdmin");
    edtPwdAdmin = PasswordEdit("edtPwdAdmin");
    edtPwdAdminVerif = PasswordEdit("edtPwdAdminVerif");
    imgOk = Mark("imgOk", QStyle::SP_DialogApplyButton);
    imgNok = Mark("imgNok", QStyle::SP_MessageBoxCritical);
    auto verification = new QHBoxLayout;
    verification->addWidget(edtPwdAdminVerif, 1);
    verification->addWidget(imgOk);
    verification->addWidget(imgNok);
    auto admin = new QFormLayout(gbAdmin);
    admin->addRow(Caption("edtUserdAdmin"), edtUserdAdmin);
    admin->addRow(Caption("edtPwdAdmin"), edtPwdAdmin);
    admin->addRow(Caption("edtPwdAdminVerif"), verification);

    gbDefine = Named(new QGroupBox("gbDefine"), "gbDefine");
    cbxSecurityUserForm = Named(new QComboBox, "cbxSecurityUserForm");
    cbxSecurityUserField = Named(new QComboBox, "cbxSecurityUserField");
    cbxSecurityPwdField = Named(new QComboBox, "cbxSecurityPwdField");
    cbxSecurityProfilField = Named(new QComboBox, "cbxSecurityProfilField");
    btnClearUserForm = Named(new QPushButton, "btnClearUserForm");
    btnClearUserForm->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    btnClearUserForm->setAutoDefault(false);
    auto form = new QHBoxLayout;
    form->addWidget(cbxSecurityUserForm, 1);
    form->addWidget(btnClearUserForm);
    auto define = new QFormLayout(gbDefine);
    define->addRow(Caption("cbxSecurityUserForm"), form);
    define->addRow(Caption("cbxSecurityUserField"), cbxSecurityUserField);
    define->addRow(Caption("cbxSecurityPwdField"), cbxSecurityPwdField);
    define->addRow(Caption("cbxSecurityProfilField"), cbxSecurityProfilField);

    lbPagesHint = Named(new QLabel, "lbPagesHint");
    lbPagesHint->setWordWrap(true);

    auto layout = new QVBoxLayout(page);
    layout->addWidget(ckSecurityActive);
    layout->addWidget(gbAdmin);
    layout->addWidget(gbDefine);
    layout->addWidget(lbPagesHint);
    layout->addStretch(1);
    // Caps the width of the groups and the hint, so they do not stretch across a wide dialog.
    for (QWidget* w : { static_cast<QWidget*>(gbAdmin), static_cast<QWidget*>(gbDefine),
             static_cast<QWidget*>(lbPagesHint) })
        w->setMaximumWidth(560);
    return page;
}

TDBGridEx* TfrmApplicationSecurity::Grid(const char* name, zdb::TDataSource& source)
{
    auto grid = Named(new TDBGridEx(source), name);
    // Turns on sorting by column for every grid built here.
    grid->SetOptionsEx(TOptionEx::oexSortColumns);
    return grid;
}

zdb::TDBNavigator* TfrmApplicationSecurity::Navigator(const char* name, zdb::TDataSource& source)
{
    auto navigator = Named(new zdb::TDBNavigator, name);
    navigator->SetDataSource(&source);
    // A delete goes ahead only when the answer is Yes. No is the default button, so Enter keeps
    // the record.
    navigator->ConfirmDelete = [this] {
        return MessageDlg(this, Language.FormText(this, "msgDeleteConfirm"), TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    return navigator;
}

// The navigator is optional. The statistics page passes nullptr, so it shows only its grid.
QWidget* TfrmApplicationSecurity::GridPage(const char* name, TDBGridEx* grid, zdb::TDBNavigator* navigator)
{
    auto page = Named(new QWidget, name);
    auto layout = new QVBoxLayout(page);
    if (navigator)
        layout->addWidget(navigator);
    layout->addWidget(grid, 1);
    return page;
}

QWidget* TfrmApplicationSecurity::CreateProfilesPage()
{
    dbgProfils = Grid("dbgProfils", fTables.dsSecurityProfil);
    navProfils = Navigator("navProfils", fTables.dsSecurityProfil);
    return GridPage("tsSecurityProfils", dbgProfils, navProfils);
}

QWidget* TfrmApplicationSecurity::CreateObjectsPage()
{
    auto page = Named(new QWidget, "tsSecurityObjects");
    // Shows the same profile data set as dbgProfils, but read-only here, beside the rights tabs.
    dbgProfil = Grid("dbgProfil", fTables.dsSecurityProfil);
    dbgProfil->Model().SetReadOnly(true);
    dbgForms = Grid("dbgForms", fTables.RightsSource(rkForm));
    dbgViews = Grid("dbgViews", fTables.RightsSource(rkView));
    dbgReports = Grid("dbgReports", fTables.RightsSource(rkReport));
    dbgQStats = Grid("dbgQStats", fTables.RightsSource(rkQStat));
    navForms = Navigator("navForms", fTables.RightsSource(rkForm));
    navViews = Navigator("navViews", fTables.RightsSource(rkView));
    navReports = Navigator("navReports", fTables.RightsSource(rkReport));
    pcObjects = Named(new QTabWidget, "pcObjects");
    pcObjects->addTab(tsSecurityForm = GridPage("tsSecurityForm", dbgForms, navForms), "tsSecurityForm");
    pcObjects->addTab(tsSecurityView = GridPage("tsSecurityView", dbgViews, navViews), "tsSecurityView");
    pcObjects->addTab(
        tsSecurityReport = GridPage("tsSecurityReport", dbgReports, navReports), "tsSecurityReport");
    pcObjects->addTab(tsSecurityQStat = GridPage("tsSecurityQStat", dbgQStats, nullptr), "tsSecurityQStat");
    spObjects = Named(new QSplitter, "spObjects");
    spObjects->addWidget(dbgProfil);
    spObjects->addWidget(pcObjects);
    // The rights tabs take any extra width; 320 and 520 are only the starting sizes of the two
    // panes.
    spObjects->setStretchFactor(1, 1);
    spObjects->setSizes({ 320, 520 });
    (new QVBoxLayout(page))->addWidget(spObjects);
    return page;
}

void TfrmApplicationSecurity::WireChanges()
{
    // Every plain control ends in ControlsChanged, which marks the page modified and refreshes the
    // state.
    connect(ckSecurityActive, &QCheckBox::toggled, this, &TfrmApplicationSecurity::ControlsChanged);
    for (QLineEdit* e : { edtUserdAdmin, edtPwdAdmin, edtPwdAdminVerif })
        connect(e, &QLineEdit::textChanged, this, &TfrmApplicationSecurity::ControlsChanged);
    for (QComboBox* c : { cbxSecurityUserField, cbxSecurityPwdField, cbxSecurityProfilField })
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmApplicationSecurity::ControlsChanged);
    // A new user form refills the three field lists. Guard shows any exception the refill raises.
    connect(cbxSecurityUserForm, &QComboBox::currentIndexChanged, this,
        [this] { fErrors.Guard([this] { cbxSecurityUserFormChange(); }); });
    connect(
        btnClearUserForm, &QPushButton::clicked, this, [this] { cbxSecurityUserForm->setCurrentIndex(-1); });
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmApplicationSecurity::pcMainChange);
    connect(btnApply, &QPushButton::clicked, this, [this] { fErrors.Guard([this] { btnApplyClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { fErrors.Guard([this] { btnCancelClick(); }); });
    // Close goes through reject, so the checks in FormCloseQuery also apply to the Close button.
    connect(btnClose, &QPushButton::clicked, this, &TfrmApplicationSecurity::reject);
    connect(btnHelp, &QPushButton::clicked, this,
        [this] { fErrors.Guard([this] { fShowHelp(QStringLiteral("application.security")); }); });
}

// Which fields each grid shows, in order, with their widths and titles.
void TfrmApplicationSecurity::SetUpColumns()
{
    // Each spec names a grid, a field, a minimum width and a title. The order of a grid's specs is
    // the order its columns are shown in.
    struct TColumnSpec {
        TDBGridEx* Grid;
        const char* Field;
        int Width;
        QString Title;
    };
    const TColumnSpec specs[] = {
        { dbgProfils, "PROFIL", 300, Language.FormText(this, "dbgProfils.Columns[0].Title.Caption") },
        { dbgProfils, "ANOMYMOUS", 64, Language.FormText(this, "dbgProfils.Columns[1].Title.Caption") },
        { dbgProfil, "PROFIL", 300, Language.FormText(this, "dbgProfil.Columns[0].Title.Caption") },
        { dbgForms, "CAPTION_FORM", 160, Language.FormText(this, "dbgForms.Columns[0].Title.Caption") },
        { dbgForms, "READ", 55, Language.FormText(this, "dbgForms.Columns[1].Title.Caption") },
        { dbgForms, "CMD_INSERT", 55, Language.FormText(this, "dbgForms.Columns[2].Title.Caption") },
        { dbgForms, "CMD_UPDATE", 55, Language.FormText(this, "dbgForms.Columns[3].Title.Caption") },
        { dbgForms, "CMD_DELETE", 55, Language.FormText(this, "dbgForms.Columns[4].Title.Caption") },
        { dbgViews, "CAPTION_VIEW", 320, Language.FormText(this, "dbgViews.Columns[0].Title.Caption") },
        { dbgViews, "READ", 55, Language.FormText(this, "dbgViews.Columns[1].Title.Caption") },
        { dbgReports, "CAPTION_REPORT", 320, Language.FormText(this, "dbgReports.Columns[0].Title.Caption") },
        { dbgReports, "READ", 55, Language.FormText(this, "dbgReports.Columns[1].Title.Caption") },
        { dbgQStats, "CAPTION_QSTAT", 320, Language.FormText(this, "dbgQStats.Columns[0].Title.Caption") },
        { dbgQStats, "READ", 55, Language.FormText(this, "dbgQStats.Columns[1].Title.Caption") },
    };
    // Every column starts hidden. Each spec then moves its field's logical section to the next
    // visual position. In dbgForms, CAPTION_FORM goes to 0, READ to 1 and CMD_DELETE to 4.
    for (TDBGridEx* grid : { dbgProfils, dbgProfil, dbgForms, dbgViews, dbgReports, dbgQStats }) {
        for (int i = 0; i < grid->ColumnCount(); ++i)
            grid->Column(i).SetVisible(false);
        int position = 0;
        for (const TColumnSpec& spec : specs) {
            if (spec.Grid != grid)
                continue;
            const int logical = grid->DataSet()->FieldByName(spec.Field).Index();
            grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(logical), position++);
            TDBColumnEx& column = *grid->ColumnByField(spec.Field);
            column.SetVisible(true);
            column.Width = spec.Width;
            // The title is the field's label, which the grids of one data set share.
            for (const TColumnSpec& other : specs)
                if (other.Grid->DataSet() == grid->DataSet())
                    other.Grid->ColumnByField(spec.Field)->Caption = spec.Title;
            // Boolean fields are drawn as check boxes.
            if (grid->DataSet()->FieldByName(spec.Field).Kind() == zdb::TFieldKind::Boolean)
                column.Style = TDBColumnStyle::csCheckBox;
        }
        grid->ColumnsChanged();
    }
    // A missing object is told by the title of the column where it is chosen.
    for (int i = 0; i < rkCount; ++i) {
        // Grid i is taken by position, so this array must follow the order of the rights kinds in
        // kRightsKinds.
        TDBGridEx* grid = std::array { dbgForms, dbgViews, dbgReports, dbgQStats }[i];
        grid->ColumnByField(kRightsKinds[i].KeyField)->Caption
            = grid->ColumnByField(kRightsKinds[i].CaptionField)->Caption;
        grid->ColumnsChanged();
    }
    // A column is never narrower than its title.
    for (const TColumnSpec& spec : specs) {
        TDBColumnEx& column = *spec.Grid->ColumnByField(spec.Field);
        const int logical = spec.Grid->DataSet()->FieldByName(spec.Field).Index();
        // Runs after every title is final, so the header's size hint measures the real caption. A
        // READ column given 55 whose title needs 70 becomes 70 wide.
        column.Width = std::max(spec.Width, spec.Grid->horizontalHeader()->sectionSizeHint(logical));
    }
    // The new widths take effect only through this last ColumnsChanged on each grid.
    for (TDBGridEx* grid : { dbgProfils, dbgProfil, dbgForms, dbgViews, dbgReports, dbgQStats })
        grid->ColumnsChanged();
    for (zdb::TDBNavigator* navigator : { navProfils, navForms, navViews, navReports })
        TranslateNavigator(*navigator);
}

void TfrmApplicationSecurity::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show from code, such as exec, reloads the dialog.
    if (!event->spontaneous())
        FormShow();
}

void TfrmApplicationSecurity::FormShow()
{
    Language.TranslateForm(this);
    // fLoaded turns true only after the whole guarded block has run. If anything throws, it stays
    // false and the save question on close is skipped.
    fLoaded = false;
    fErrors.Guard([this] {
        fTables.Open();
        SetUpColumns();
        pcMain->setCurrentWidget(tsSecurity);
        pcObjects->setCurrentWidget(tsSecurityForm);
        // Filling the list must not reach cbxSecurityUserFormChange, which would mark the page
        // modified.
        const QSignalBlocker blocker(cbxSecurityUserForm);
        cbxSecurityUserForm->clear();
        zdb::TTableDataSet& forms = fTables.Objects(rkForm);
        for (forms.First(); !forms.Eof(); forms.Next())
            cbxSecurityUserForm->addItem(
                forms.FieldByName("CAPTION").AsString(), forms.FieldByName("PK_FORM").AsInteger());
        // Puts the cursor of the forms data set back on its first record after the walk.
        forms.First();
        Load();
        fLoaded = true;
    });
    // After a failed load Apply stays disabled; otherwise UpdateState's choice is kept.
    btnApply->setEnabled(fLoaded && btnApply->isEnabled());
}

// The stored parameters into the first page, signals blocked: loading changes nothing. The
// password edits stay empty.
void TfrmApplicationSecurity::Load()
{
    // Blocks every object on the first page until the function returns, so none of the changes
    // below reaches ControlsChanged.
    std::vector<QSignalBlocker> blockers;
    for (QObject* child : tsSecurity->findChildren<QObject*>())
        blockers.emplace_back(child);
    fStored = LoadSecuritySettings(TdmApplication(fDesign));
    ckSecurityActive->setChecked(fStored.Active);
    edtUserdAdmin->setText(fStored.UserAdmin);
    for (QLineEdit* edit : { edtPwdAdmin, edtPwdAdminVerif }) {
        edit->clear();
        // With a password stored, the two edits stay empty and only show the message.
        // SecurityState counts two empty edits over a stored password as confirmed.
        edit->setPlaceholderText(
            fStored.StoredPassword.isEmpty() ? QString() : Language.FormText(this, "msgPasswordStored"));
    }
    // The form must be selected first: the field lists are filled from it, and only then can the
    // stored fields be found in them.
    Select(cbxSecurityUserForm, fStored.UserForm);
    FillFieldLists();
    Select(cbxSecurityUserField, fStored.UserField);
    Select(cbxSecurityPwdField, fStored.PwdField);
    Select(cbxSecurityProfilField, fStored.ProfilField);
    // Cleared after the controls are set, so loading itself never counts as a change.
    fModified = false;
    UpdateState();
}

void TfrmApplicationSecurity::FillFieldLists()
{
    const std::pair<QComboBox*, TSecurityFieldList> lists[]
        = { { cbxSecurityUserField, TSecurityFieldList::UserName },
              { cbxSecurityPwdField, TSecurityFieldList::Password },
              { cbxSecurityProfilField, TSecurityFieldList::Profile } };
    for (const auto& [list, kind] : lists)
        list->clear();
    const int form = Selected(cbxSecurityUserForm);
    if (form < 0)
        return;
    // One field can enter several lists. A required, unique Text field is offered both as the user
    // name and as the password.
    for (const TUserFormField& field : ReadUserFormFields(fDesign, form))
        for (const auto& [list, kind] : lists)
            if (OffersField(kind, field))
                list->addItem(field.Caption, field.Id);
    // The lists end with no selection; Load picks the stored ids, and after a change of form the
    // user must choose again.
    for (const auto& [list, kind] : lists)
        list->setCurrentIndex(-1);
}

TSecuritySettings TfrmApplicationSecurity::Current() const
{
    // Starts from fStored so that StoredPassword is carried over unchanged. A list with no
    // selection gives -1.
    TSecuritySettings s = fStored;
    s.Active = ckSecurityActive->isChecked();
    s.UserAdmin = edtUserdAdmin->text();
    s.UserForm = Selected(cbxSecurityUserForm);
    s.UserField = Selected(cbxSecurityUserField);
    s.PwdField = Selected(cbxSecurityPwdField);
    s.ProfilField = Selected(cbxSecurityProfilField);
    return s;
}

void TfrmApplicationSecurity::ControlsChanged()
{
    fModified = true;
    UpdateState();
}

void TfrmApplicationSecurity::cbxSecurityUserFormChange()
{
    // Set before the refill, so even a refill that throws leaves the page marked modified.
    fModified = true;
    {
        // The refilled lists emit nothing while these blockers live. They are released before
        // UpdateState, which reads the lists.
        std::vector<QSignalBlocker> blockers;
        for (QComboBox* list : { cbxSecurityUserField, cbxSecurityPwdField, cbxSecurityProfilField })
            blockers.emplace_back(list);
        FillFieldLists();
    }
    UpdateState();
}

void TfrmApplicationSecurity::UpdateState()
{
    TSecurityInputs in;
    in.Active = ckSecurityActive->isChecked();
    in.Password = edtPwdAdmin->text();
    in.Verification = edtPwdAdminVerif->text();
    in.PasswordStored = !fStored.StoredPassword.isEmpty();
    in.Modified = fModified;
    // Only whether each list has a selection matters here, not which id it holds.
    in.UserForm = cbxSecurityUserForm->currentIndex() >= 0;
    in.UserField = cbxSecurityUserField->currentIndex() >= 0;
    in.PwdField = cbxSecurityPwdField->currentIndex() >= 0;
    in.ProfilField = cbxSecurityProfilField->currentIndex() >= 0;
    in.ProfileCount = fTables.ProfileCount();
    const TSecurityState s = SecurityState(in);
    gbAdmin->setEnabled(s.GroupsEnabled);
    gbDefine->setEnabled(s.GroupsEnabled);
    imgOk->setVisible(s.ShowOk);
    imgNok->setVisible(s.ShowNok);
    btnApply->setEnabled(s.ApplyEnabled);
    btnCancel->setEnabled(s.CancelEnabled);
    const bool firstPage = pcMain->currentWidget() == tsSecurity;
    // Apply and Cancel act on the first page's settings only, so they are hidden on the other
    // tabs.
    btnApply->setVisible(firstPage);
    btnCancel->setVisible(firstPage);
    pcMain->setTabEnabled(pcMain->indexOf(tsSecurityProfils), s.ProfilesPage);
    lbPagesHint->setVisible(!s.ProfilesPage);
    pcMain->setTabEnabled(pcMain->indexOf(tsSecurityObjects), s.RightsPage);
}

void TfrmApplicationSecurity::pcMainChange()
{
    // Refreshes the state first, then leaves a disabled tab. From the rights tab it falls back to
    // profiles, and if profiles is closed too, the second check goes on to the first page.
    UpdateState();
    if (pcMain->currentWidget() == tsSecurityObjects
        && !pcMain->isTabEnabled(pcMain->indexOf(tsSecurityObjects)))
        pcMain->setCurrentWidget(tsSecurityProfils);
    if (pcMain->currentWidget() == tsSecurityProfils
        && !pcMain->isTabEnabled(pcMain->indexOf(tsSecurityProfils)))
        pcMain->setCurrentWidget(tsSecurity);
}

void TfrmApplicationSecurity::btnApplyClick()
{
    // Saves with whatever the two edits hold. Load then reads the settings back, empties the
    // edits, clears fModified and can open the profiles page.
    fStored = SaveSecuritySettings(fDesign, Current(), edtPwdAdmin->text(), edtPwdAdminVerif->text());
    Load();
}

void TfrmApplicationSecurity::btnCancelClick()
{
    Load();
}

void TfrmApplicationSecurity::reject()
{
    bool canClose = false;
    // An exception in the checks leaves canClose false, so the dialog stays open.
    fErrors.Guard([&] { canClose = FormCloseQuery(); });
    if (canClose)
        QDialog::reject();
}

void TfrmApplicationSecurity::done(int result)
{
    QDialog::done(result);
    // Runs after every ending, accept or reject, and closes the tables.
    fTables.Close();
}

bool TfrmApplicationSecurity::FormCloseQuery()
{
    // Pending edits in each rights table, then in the profile table, must be posted first. A
    // failed post keeps the dialog open on that grid.
    for (int i = 0; i < rkCount; ++i)
        if (!fTables.RightsSource(i).Guard([&] { fTables.Rights(i).CheckBrowseMode(); }))
            return false;
    if (!fTables.dsSecurityProfil.Guard([this] { fTables.tblSecurityProfil.CheckBrowseMode(); }))
        return false;
    // Nothing to ask when nothing changed or the load failed.
    if (!fModified || !fLoaded)
        return true;
    switch (MessageDlg(this, Language.FormText(this, "msgSaveConfirm"), TMsgDlgType::Confirmation,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // Yes while Apply is disabled means the password is not confirmed, so the dialog stays
        // open.
        if (!btnApply->isEnabled()) // an unconfirmed password: the marks tell why it stays
            return false;
        btnApplyClick();
        return true;
    case QMessageBox::No:
        return true;
    default:
        // Cancel, or closing the message box, keeps the dialog open.
        return false;
    }
}

void TfrmApplicationSecurity::ShowDataError(const std::exception& error)
{
    // Inside a catch handler the exception in flight is shown in full. Otherwise only the message
    // of the given error is shown.
    if (const std::exception_ptr current = std::current_exception())
        fErrors.Show(current);
    else
        ErrorBox(this, ExceptionMessage(error));
}

void ShowApplicationSecurity(
    QWidget* parent, zdb::TConnection& design, std::function<void(const QString&)> showHelp)
{
    // The window lives on the stack, and exec returns only after it has closed.
    TfrmApplicationSecurity window(design, std::move(showHelp), parent);
    window.exec();
}
