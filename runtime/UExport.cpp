#include "UExport.h"

#include "DialogParts.h"
#include "Errors.h"
#include "FileNameEdit.h"
#include "MessageBox.h"
#include "TableExport.h"
#include "TableTransfer.h"
#include "ULang.h"
#include "UMain.h"
#include "WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    cbxFormat->addItems({ "Text", "Csv", "Excel", "SQLite" });
    edtFileName = new TFileNameEdit(TFileNameEdit::TMode::Save, "edtFileName");
    pbMain = ProgressBar("pbMain");
    pbDetail = ProgressBar("pbDetail");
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
    AddButtonRow(layout, btnOk, btnCancel);

    connect(lbxForms, &QListWidget::itemChanged, this, &TfrmExport::actExportUpdate);
    connect(cbxFormat, &QComboBox::currentIndexChanged, this, [this] {
        cbxFormatChange();
        actExportUpdate();
    });
    connect(edtFileName, &TFileNameEdit::Changed, this, &TfrmExport::actExportUpdate);
    connect(btnOk, &QPushButton::clicked, this, &TfrmExport::actExportExecute);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmExport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fMain.Guard([this] { FormShow(); });
}

void TfrmExport::FormShow()
{
    Language.TranslateForm(this);
    cbxFormat->setCurrentIndex(-1);
    for (QProgressBar* bar : { pbMain, pbDetail }) {
        bar->reset();
        bar->hide();
    }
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
    if (!btnOk->isEnabled())
        return;
    fMain.Guard([this] {
        TWaitCursor wait;
        ExportTables();
    });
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
    TTableExport exporter(fMain.ADOConnectionData, { fMain.ADOConnectionData.DataSource(), fMain.ADOConnection.DataSource() });
    pbMain->setRange(0, int(tables.size()));
    pbMain->show();
    pbDetail->setRange(0, 100);
    pbDetail->show();
    exporter.OnTable = [this](int done, int) {
        pbMain->setValue(done + 1);
        repaint();
    };
    exporter.OnRecords = [this](int percent) {
        pbDetail->setValue(percent);
        pbDetail->repaint();
    };
    exporter.Export(tables, edtFileName->FileName(), static_cast<TExportFormat>(cbxFormat->currentIndex()));
    QString text = Language.FormText(this, "msgEndExport");
    if (exporter.Unmapped() > 0)
        text += u'\n' + Language.FormText(this, "msgUnmapped").arg(exporter.Unmapped());
    MessageDlg(this, text, TMsgDlgType::Information);
}
