/*
 * Runs a two-step import on one OK button. The first page picks a form, a format and a file. The
 * first press reads the file's header and the table's fields, then moves to the second page. There
 * each file column gets a target field through TImportMapping's Auto, Linear or Clear, or through
 * a manual choice in TfrmImportPP. The second press imports with TTableImport under a progress
 * bar, refreshes the record windows and reports how many records were added. After every change,
 * actImportUpdate sets whether OK is enabled by the rule of the current page.
 */
#include "UImport.h"

#include "DialogParts.h"
#include "Errors.h"
#include "FileNameEdit.h"
#include "MessageBox.h"
#include "TableTransfer.h"
#include "UImportPP.h"
#include "ULang.h"
#include "UMain.h"
#include "UserPasswords.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Item data role of cbxForm for the form's table name; the form id sits under Qt::UserRole, where
// addItem puts its user data.
constexpr int kTableRole = Qt::UserRole + 1;

QPushButton* Button(const char* name)
{
    auto button = new QPushButton(QString::fromLatin1(name));
    button->setObjectName(name);
    return button;
}

} // namespace

TfrmImport::TfrmImport(TfrmMain& main) : QDialog(&main), fMain(main)
{
    setObjectName("frmImport");
    SetSingleBorder(this);
    resize(460, 420);
    pcMain = new QTabWidget;
    pcMain->setObjectName("pcMain");
    pcMain->setTabPosition(QTabWidget::South);

    sTabSheet1 = new QWidget;
    sTabSheet1->setObjectName("sTabSheet1");
    cbxForm = new QComboBox;
    cbxForm->setObjectName("cbxForm");
    cbxFormat = new QComboBox;
    cbxFormat->setObjectName("cbxFormat");
    // Format() casts the current index to TImportFormat, so the order of these items has to follow
    // that enum's order.
    cbxFormat->addItems({ "Text", "Csv" });
    edtFileName = new TFileNameEdit(TFileNameEdit::TMode::Open, "edtFileName");
    ckClearTable = new QCheckBox("ckClearTable");
    ckClearTable->setObjectName("ckClearTable");
    auto settings = new QVBoxLayout(sTabSheet1);
    settings->addWidget(BuddyLabel("lbForm", cbxForm));
    settings->addWidget(cbxForm);
    settings->addWidget(BuddyLabel("lbFormat", cbxFormat));
    settings->addWidget(cbxFormat);
    settings->addWidget(BuddyLabel("lbFileName", edtFileName->Edit));
    settings->addWidget(edtFileName);
    settings->addWidget(ckClearTable);
    settings->addStretch(1);

    sTabSheet2 = new QWidget;
    sTabSheet2->setObjectName("sTabSheet2");
    lvColumns = new QTreeWidget;
    lvColumns->setObjectName("lvColumns");
    lvColumns->setColumnCount(2);
    lvColumns->setRootIsDecorated(false);
    lvColumns->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Targets are never edited in the tree itself; they change only through the four buttons or a
    // double-click.
    lvColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvColumns->header()->setSectionResizeMode(QHeaderView::Stretch);
    btnAuto = Button("btnAuto");
    btnLinear = Button("btnLinear");
    btnClear = Button("btnClear");
    btnManual = Button("btnManual");
    auto mapping = new QHBoxLayout(sTabSheet2);
    mapping->addWidget(lvColumns, 1);
    auto mappingButtons = new QVBoxLayout;
    for (QPushButton* button : { btnAuto, btnLinear, btnClear, btnManual })
        mappingButtons->addWidget(button);
    mappingButtons->addStretch(1);
    mapping->addLayout(mappingButtons);

    pcMain->addTab(sTabSheet1, "sTabSheet1");
    pcMain->addTab(sTabSheet2, "sTabSheet2");
    pbDetail = new QProgressBar;
    pbDetail->setObjectName("pbDetail");
    pbDetail->setTextVisible(false);
    btnOk = Button("btnOk");
    btnOk->setDefault(true);
    btnCancel = Button("btnCancel");
    auto layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addWidget(pbDetail);
    AddButtonRow(layout, btnOk, btnCancel);
    // One field dialog is made here and reused for every manual choice; ShowMapping refills its
    // field list.
    frmImportPP = new TfrmImportPP(this);

    connect(cbxForm, &QComboBox::currentIndexChanged, this, &TfrmImport::actImportUpdate);
    // The extension is set first, so the file name edit is ready before OK is judged again.
    connect(cbxFormat, &QComboBox::currentIndexChanged, this, [this] {
        cbxFormatChange();
        actImportUpdate();
    });
    connect(edtFileName, &TFileNameEdit::Changed, this, &TfrmImport::actImportUpdate);
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmImport::actImportUpdate);
    // Auto and Linear fill the mapping from fFields, and Clear empties it; ShowTargets then writes
    // the targets into the second column and checks OK again.
    connect(btnAuto, &QPushButton::clicked, this, [this] {
        fMapping.Auto(fFields);
        ShowTargets();
    });
    connect(btnLinear, &QPushButton::clicked, this, [this] {
        fMapping.Linear(fFields);
        ShowTargets();
    });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        fMapping.Clear();
        ShowTargets();
    });
    connect(btnManual, &QPushButton::clicked, this, &TfrmImport::btnManualClick);
    // The signal's item and column are dropped; btnManualClick works on the current item.
    connect(lvColumns, &QTreeWidget::itemDoubleClicked, this, &TfrmImport::btnManualClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmImport::actImportExecute);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmImport::showEvent(QShowEvent* event)
{
    // FormShow runs under the main window's Guard, so its errors go there instead of leaving the
    // event handler.
    QDialog::showEvent(event);
    fMain.Guard([this] { FormShow(); });
}

void TfrmImport::FormShow()
{
    Language.TranslateForm(this);
    // Index -1 means no format: cbxFormatChange returns early, and actImportUpdate keeps the file
    // name edit disabled.
    cbxFormat->setCurrentIndex(-1);
    pcMain->setCurrentWidget(sTabSheet1);
    pbDetail->reset();
    pbDetail->hide();
    ckClearTable->setChecked(false);
    cbxForm->clear();
    // Each item has the caption as text, the form id as Qt::UserRole data and the table name under
    // kTableRole.
    for (const TTransferForm& form : TransferForms(fMain.ADOConnection)) {
        cbxForm->addItem(form.Caption, form.Id);
        cbxForm->setItemData(cbxForm->count() - 1, form.Table, kTableRole);
    }
    // No form is preselected, so OK stays disabled until the user picks one.
    cbxForm->setCurrentIndex(-1);
    actImportUpdate();
}

QString TfrmImport::TableName() const
{
    // With no form chosen, currentData is an invalid QVariant, so this returns an empty string.
    return cbxForm->currentData(kTableRole).toString();
}

TImportFormat TfrmImport::Format() const
{
    // Callers choose a format first: cbxFormatChange returns on -1, and OK needs a format before
    // any read or import.
    return static_cast<TImportFormat>(cbxFormat->currentIndex());
}

void TfrmImport::cbxFormatChange()
{
    if (cbxFormat->currentIndex() < 0)
        return;
    // For example, Csv gives "csv" and Text gives "txt"; the filter text is the form's translated
    // msgFilter.
    edtFileName->SetExtension(Format() == TImportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("txt"),
        Language.FormText(this, "msgFilter"));
}

void TfrmImport::actImportUpdate()
{
    // On page one, OK needs a form, a format and a non-empty file name. On page two, it needs at
    // least one non-empty target: targets {"", "Name"} enable it, and {"", ""} do not.
    const bool format = cbxFormat->currentIndex() >= 0;
    if (pcMain->currentWidget() == sTabSheet1)
        btnOk->setEnabled(cbxForm->currentIndex() >= 0 && format && !edtFileName->FileName().isEmpty());
    else
        btnOk->setEnabled(std::any_of(fMapping.Targets().cbegin(), fMapping.Targets().cend(),
            [](const QString& target) { return !target.isEmpty(); })); // a column to import
    edtFileName->setEnabled(format);
}

void TfrmImport::actImportExecute()
{
    // Whatever path calls this, nothing runs while OK is disabled, so the page's rule always
    // holds.
    if (!btnOk->isEnabled())
        return;
    if (pcMain->currentWidget() == sTabSheet1) {
        // The first press only prepares the mapping, and the dialog stays open.
        fMain.Guard([this] { ShowMapping(); });
        return;
    }
    fMain.Guard([this] {
        // The wait cursor is scoped to the import alone, so it ends before accept() closes the
        // dialog.
        TWaitCursor wait;
        ImportFile();
    });
    accept();
}

// The first press: the file's columns and the table's fields, on the second page.
void TfrmImport::ShowMapping()
{
    // The header is read before anything is reset; if the read throws, Guard gets the error and
    // the dialog stays on the first page.
    const QStringList header = ReadImportFileHeader(edtFileName->FileName(), Format());
    fFields.clear();
    for (const zdb::TColumnInfo& column : fMain.ADOConnectionData.GetColumns(TableName()))
        fFields << column.Name;
    // The button's new caption marks the second press as the import.
    btnOk->setText(Language.FormText(this, "ImportCaption"));
    lvColumns->setHeaderLabels({ QFileInfo(edtFileName->FileName()).fileName(), cbxForm->currentText() });
    frmImportPP->cbxFields->clear();
    frmImportPP->cbxFields->addItems(MappableFields(fFields));
    // A fresh mapping for this header, so pressing OK on the first page again drops earlier
    // choices.
    fMapping = TImportMapping(header);
    lvColumns->clear();
    // One row per header column, in the same order as the mapping, each with an empty target.
    for (const QString& column : header)
        new QTreeWidgetItem(lvColumns, { column, QString() });
    // The first row is made current so that Manual works at once.
    if (lvColumns->topLevelItemCount() > 0) {
        lvColumns->setCurrentItem(lvColumns->topLevelItem(0));
        lvColumns->setFocus();
    }
    pcMain->setCurrentWidget(sTabSheet2);
    // The page switch already triggers actImportUpdate; this call also covers the case where the
    // second page was current already and no signal fires.
    actImportUpdate();
}

void TfrmImport::ShowTargets()
{
    // The loop stops at the smaller of the two counts; for example, with 3 rows and 2 targets,
    // only rows 0 and 1 are written.
    for (int i = 0; i < lvColumns->topLevelItemCount() && i < fMapping.Targets().size(); ++i)
        lvColumns->topLevelItem(i)->setText(1, fMapping.Targets()[i]);
    actImportUpdate();
}

void TfrmImport::btnManualClick()
{
    QTreeWidgetItem* item = lvColumns->currentItem();
    // Without a current row, nothing happens.
    if (!item)
        return;
    // Set before exec, so the field dialog's showEvent puts the column name on its label.
    frmImportPP->ColumnName = item->text(0);
    // If the dialog is cancelled, the mapping stays as it was.
    if (frmImportPP->exec() != QDialog::Accepted)
        return;
    // The row's position is the column's index in the mapping, since both follow the header's
    // order.
    fMapping.SetTarget(lvColumns->indexOfTopLevelItem(item), frmImportPP->cbxFields->currentText());
    ShowTargets();
}

// The second press.
void TfrmImport::ImportFile()
{
    // Only a user with all rights may import; the thrown message reaches the Guard that
    // actImportExecute runs this under.
    if (!fMain.LoginState.AllRights)
        throw EZidoError(Language.FormText(this, "msgNotGranted"));
    TTableImport import(fMain.ADOConnectionData);
    // The form id, from Qt::UserRole data, selects the password column and the required columns
    // from the form's design.
    const int form = cbxForm->currentData().toInt();
    import.PasswordColumn = UserPasswordColumn(fMain.ADOConnection, form);
    import.Required = RequiredColumns(ReadFormDesign(fMain.ADOConnection, form));
    pbDetail->setRange(0, 100);
    pbDetail->show();
    import.OnProgress = [this](int percent) {
        pbDetail->setValue(percent);
        pbDetail->repaint();
    };
    // The clear-table choice is passed through, and the result is the count of records added.
    const qint64 added = import.Import(edtFileName->FileName(), Format(), TableName(), fMapping, ckClearTable->isChecked());
    fMain.ShowChangedData();
    // The count fills the first placeholder of the translated message.
    MessageDlg(this, Language.FormText(this, "msgEndExport").arg(added), TMsgDlgType::Information);
}
