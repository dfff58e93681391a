/*
 * An export dialog: the user checks forms listed from the application database, picks one of four
 * formats and a file name, and OK starts a TReportJob that runs a TExportWork over the data
 * connection. The inputs are disabled while the job runs, its progress drives two bars and a phase
 * label, and Finished closes the dialog, after a summary message when the export completed. Cancel
 * during a run asks the job to stop and leaves the closing to Finished.
 */
#include "UExport.h"

#include "DialogParts.h"
#include "Errors.h"
#include "ExportWork.h"
#include "FileNameEdit.h"
#include "MessageBox.h"
#include "TableExport.h"
#include "TableTransfer.h"
#include "ULang.h"
#include "UMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each item keeps its form's Id under Qt::UserRole and its table name under this role.
constexpr int kTableRole = Qt::UserRole + 1;

QProgressBar* ProgressBar(const char* name)
{
    auto bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

TfrmExport::TfrmExport(TfrmMain& main) : QDialog(&main), fMain(main)
{
    setObjectName("frmExport");
    SetSingleBorder(this);
    resize(420, 460);
    lbxForms = new QListWidget;
    lbxForms->setObjectName("lbxForms");
    cbxFormat = new QComboBox;
    cbxFormat->setObjectName("cbxFormat");
    // The item order must match TExportFormat, because the current index is cast straight to that
    // enum.
    cbxFormat->addItems({ "Text", "Csv", "Excel", "SQLite" });
    edtFileName = new TFileNameEdit(TFileNameEdit::TMode::Save, "edtFileName");
    pbMain = ProgressBar("pbMain");
    pbDetail = ProgressBar("pbDetail");
    lbPhase = new QLabel;
    lbPhase->setObjectName("lbPhase");
    btnOk = new QPushButton("btnOk");
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton("btnCancel");
    btnCancel->setObjectName("btnCancel");

    auto layout = new QVBoxLayout(this);
    layout->addWidget(BuddyLabel("lbForms", lbxForms));
    layout->addWidget(lbxForms, 1);
    layout->addWidget(BuddyLabel("lbFormat", cbxFormat));
    layout->addWidget(cbxFormat);
    layout->addWidget(BuddyLabel("lbFileName", edtFileName->Edit));
    layout->addWidget(edtFileName);
    layout->addWidget(pbMain);
    layout->addWidget(pbDetail);
    layout->addWidget(lbPhase);
    AddButtonRow(layout, btnOk, btnCancel);

    // Any change to the checks, the format or the file name re-evaluates whether OK is enabled.
    connect(lbxForms, &QListWidget::itemChanged, this, &TfrmExport::actExportUpdate);
    connect(cbxFormat, &QComboBox::currentIndexChanged, this, [this] {
        cbxFormatChange();
        actExportUpdate();
    });
    connect(edtFileName, &TFileNameEdit::Changed, this, &TfrmExport::actExportUpdate);
    connect(btnOk, &QPushButton::clicked, this, &TfrmExport::actExportExecute);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmExport::reject);
}

bool TfrmExport::Exporting() const
{
    // fJob is set only from ExportTables until ExportFinished clears it.
    return fJob && fJob->Running();
}

void TfrmExport::reject()
{
    // Closing during a run only cancels, so the job is never destroyed while it is working.
    if (Exporting())
        fJob->Cancel(); // ExportFinished closes
    else
        QDialog::reject();
}

void TfrmExport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs inside the main window's Guard, which wraps it as it wraps the other commands.
    fMain.Guard([this] { FormShow(); });
}

void TfrmExport::FormShow()
{
    Language.TranslateForm(this);
    // No format is selected at first, so the file name stays disabled until one is picked.
    cbxFormat->setCurrentIndex(-1);
    for (QProgressBar* bar : { pbMain, pbDetail }) {
        bar->reset();
        bar->hide();
    }
    lbPhase->hide();
    lbxForms->clear();
    for (const TTransferForm& form : TransferForms(fMain.ADOConnection)) {
        auto item = new QListWidgetItem(form.Caption, lbxForms);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, form.Id);
        item->setData(kTableRole, form.Table);
    }
    actExportUpdate();
}

void TfrmExport::cbxFormatChange()
{
    if (cbxFormat->currentIndex() < 0)
        return;
    edtFileName->SetExtension(ExportExtension(static_cast<TExportFormat>(cbxFormat->currentIndex())),
        Language.FormText(this, "msgFilter"));
}

void TfrmExport::actExportUpdate()
{
    bool checked = false;
    for (int i = 0; i < lbxForms->count(); ++i)
        checked = checked || lbxForms->item(i)->checkState() == Qt::Checked;
    const bool format = cbxFormat->currentIndex() >= 0;
    btnOk->setEnabled(checked && format && !edtFileName->FileName().isEmpty());
    edtFileName->setEnabled(format);
}

void TfrmExport::actExportExecute()
{
    // Guards against OK being triggered again, for example as the default button, while a job
    // already runs.
    if (!btnOk->isEnabled() || Exporting())
        return;
    bool started = false;
    fMain.Guard([this, &started] {
        ExportTables();
        started = true;
    });
    // When ExportTables does not get to the end, for example with no rights, started stays false
    // and the dialog closes; otherwise ExportFinished closes it later.
    if (!started)
        accept();
}

void TfrmExport::ExportTables()
{
    if (!fMain.LoginState.AllRights)
        throw EZidoError(Language.FormText(this, "msgNotGranted"));
    QStringList tables;
    for (int i = 0; i < lbxForms->count(); ++i)
        if (lbxForms->item(i)->checkState() == Qt::Checked)
            tables << lbxForms->item(i)->data(kTableRole).toString();
    // The job gets the data file and the application database as its two sources, with the checked
    // tables.
    auto work = std::make_unique<TExportWork>(fMain.ADOConnectionData,
        QStringList { fMain.ADOConnectionData.DataSource(), fMain.ADOConnection.DataSource() }, tables,
        edtFileName->FileName(), static_cast<TExportFormat>(cbxFormat->currentIndex()));
    work->OnProgress = [this](const TExportWork::TProgress& progress) {
        ShowPhase(progress.Phase, progress.Percent);
    };
    // The count of unmapped items is kept for the final message.
    work->OnDone = [this](qsizetype unmapped) { fUnmapped = unmapped; };
    for (QWidget* input : std::initializer_list<QWidget*> { lbxForms, cbxFormat, edtFileName, btnOk })
        input->setEnabled(false);
    // Provisional range of 100 per table, for example 0 to 300 for three tables; the job's
    // Progress signal replaces it with its own total.
    pbMain->setRange(0, int(tables.size()) * 100);
    pbMain->setValue(0);
    pbMain->show();
    ShowPhase(TExportPhase::Counting, 0);
    pbDetail->show();
    lbPhase->show();
    // Each slice of work runs inside Guard; the job is a child of the dialog.
    fJob = new TReportJob(
        std::move(work), [this](const std::function<void()>& slice) { fMain.Guard(slice); }, this);
    connect(fJob, &TReportJob::Progress, pbMain, [this](int worked, int total) {
        pbMain->setMaximum(total);
        pbMain->setValue(worked);
    });
    connect(fJob, &TReportJob::Finished, this, &TfrmExport::ExportFinished);
    fJob->Start();
}

// Counting the records and making the file whole take no measure: the bar is busy then.
void TfrmExport::ShowPhase(TExportPhase phase, int percent)
{
    // Indexed by TExportPhase, so this order has to match the enum's Counting, Records and Saving.
    static const char* const texts[] = { "msgCounting", "msgRecords", "msgSaving" };
    lbPhase->setText(Language.FormText(this, QLatin1String(texts[int(phase)])));
    if (phase != TExportPhase::Records) {
        // A range of 0 to 0 makes the bar show busy instead of a percentage.
        pbDetail->setRange(0, 0);
        return;
    }
    pbDetail->setRange(0, 100);
    pbDetail->setValue(percent);
}

// Done: the message, then the dialog closes; an error was shown, or Cancel stopped it: it closes.
void TfrmExport::ExportFinished(bool done)
{
    // deleteLater, because this runs from the job's own Finished signal.
    fJob->deleteLater();
    fJob = nullptr;
    if (!done) {
        QDialog::reject();
        return;
    }
    // Both bars are filled, since the last progress report may have come before 100%.
    pbMain->setValue(pbMain->maximum());
    pbDetail->setRange(0, 100);
    pbDetail->setValue(100);
    QString text = Language.FormText(this, "msgEndExport");
    // For example, with 5 unmapped items the text gains a second line built from msgUnmapped with
    // 5 in it.
    if (fUnmapped > 0)
        text += u'\n' + Language.FormText(this, "msgUnmapped").arg(fUnmapped);
    MessageDlg(this, text, TMsgDlgType::Information);
    accept();
}
