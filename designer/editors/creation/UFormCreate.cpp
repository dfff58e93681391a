/*
 * Runs the form creation dialog. A second connection points at the model catalogue, and
 * FillModelList closes and reopens it exclusively on each showing. The model list holds a no-model
 * entry, then the catalogue's forms, then the design's own; fCatalogueCount marks the boundary so
 * OK knows which connection a model lives on. A model choice proposes its caption until the user
 * types one.
 */
#include "UFormCreate.h"

#include "CreationLayout.h"
#include "DesignObjects.h"
#include "MessageBox.h"
#include "UDbErrors.h"
#include "UFormCreation.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "UObjectCreate.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TfrmFormCreate::TfrmFormCreate(
    zdb::TConnection& design, const QString& designFile, const QString& catalogueFile, QWidget* parent)
    : QDialog(parent)
    , fDesign(design)
    , fDesignFile(designFile)
    , lbCaption(new QLabel(this))
    , lbCategory(new QLabel(this))
    , lbModel(new QLabel(this))
    , edtCaption(new QLineEdit(this))
    , cbxCategory(new QComboBox(this))
    , cbxModel(new QComboBox(this))
    , btnOk(new QPushButton(this))
    , btnCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmFormCreate"));
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCategory->setObjectName(QStringLiteral("lbCategory"));
    lbModel->setObjectName(QStringLiteral("lbModel"));
    edtCaption->setObjectName(QStringLiteral("edtCaption"));
    cbxCategory->setObjectName(QStringLiteral("cbxCategory"));
    cbxModel->setObjectName(QStringLiteral("cbxModel"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    InstallJetFileHandlers(ADOConnection, ReadDeveloperSettings());
    ADOConnection.SetDataSource(catalogueFile);
    // Stays the catalogue file unless the caller replaces it, and only names the file in the
    // unreadable-catalogue warning.
    CatalogueSource = catalogueFile;
    fErrors.SetParent(this);

    LayOutCreationDialog(*this, lbCaption, edtCaption, lbCategory, cbxCategory, lbModel, cbxModel, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { fErrors.Guard([this] { btnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxModel, &QComboBox::activated, this, &TfrmFormCreate::cbxModelChange);
    // textChanged also fires on setText, so cbxModelChange must set fModelCaption after setting
    // the text.
    connect(edtCaption, &QLineEdit::textChanged, this, [this] { fModelCaption = false; });
    edtCaption->installEventFilter(this);
}

bool TfrmFormCreate::eventFilter(QObject* watched, QEvent* event)
{
    // After the click that gave the focus, which places the cursor.
    if (watched == edtCaption && event->type() == QEvent::FocusIn && fModelCaption)
        QTimer::singleShot(0, edtCaption, [this] {
            // Checked again when the deferred call runs, since the caption may have been typed in
            // meanwhile.
            if (fModelCaption)
                edtCaption->selectAll();
        });
    return QDialog::eventFilter(watched, event);
}

TfrmFormCreate::~TfrmFormCreate()
{
    ADOConnection.Close();
}

bool TfrmFormCreate::Run(int& currentObjectId, QString& caption)
{
    if (exec() != QDialog::Accepted)
        return false;
    currentObjectId = fFormId;
    caption = edtCaption->text();
    return true;
}

void TfrmFormCreate::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    edtCaption->clear();
    const QString defaultCategory = Language.FormTextDef(this, "DefaultCategory", QString());
    cbxCategory->clear();
    fErrors.Guard(
        [&] { cbxCategory->addItems(TObjectCreation(fDesign, otForm).Categories(defaultCategory)); });
    cbxCategory->setCurrentText(defaultCategory);
    // Not wrapped in the guard: FillModelList handles a failing catalogue itself and guards the
    // design's forms.
    FillModelList();
    QDialog::showEvent(event);
}

void TfrmFormCreate::FillModelList()
{
    // the design's own forms are named with the design
    const auto addForms = [this](zdb::TConnection& connection, const QString& design) {
        zdb::TStatement q
            = connection.Prepare(QStringLiteral("SELECT CAPTION,PK_FORM FROM T_FORM ORDER BY 1"));
        while (q.Next()) {
            const QString caption = q.Value(0).toString();
            cbxModel->addItem(
                design.isEmpty() ? caption : Language.FormText(this, "msgDesignModel").arg(design, caption),
                q.Value(1));
        }
    };
    cbxModel->clear();
    cbxModel->addItem(Language.FormText(this, "DefaultModel"), -1);
    // Without a readable catalogue, the design's own forms remain models, and the user is told.
    ADOConnection.Close();
    ADOConnection.SetExclusive(true);
    try {
        ADOConnection.Open();
        addForms(ADOConnection, QString());
    } catch (const std::exception& error) {
        ADOConnection.Close();
        // Drops the catalogue forms read before the failure, keeping entry 0, so no entry points
        // into a catalogue that is now closed.
        while (cbxModel->count() > 1)
            cbxModel->removeItem(1);
        const EZidoError told = UserError(error, CatalogueSource);
        MessageDlg(this,
            Language.FormText(this, "msgCatalogueUnreadable").arg(QDir::toNativeSeparators(CatalogueSource)),
            TMsgDlgType::Warning, QMessageBox::Ok, QMessageBox::NoButton,
            told.Details().isEmpty() ? told.Message() : told.Details());
    }
    // For example no-model plus three catalogue forms gives 4: entries 1 to 3 come from the
    // catalogue, entry 4 onward from the design.
    fCatalogueCount = cbxModel->count();
    fErrors.Guard([&] { addForms(fDesign, QFileInfo(fDesignFile).completeBaseName()); });
    cbxModel->setCurrentIndex(0);
}

void TfrmFormCreate::cbxModelChange(int index)
{
    // A caption the user typed is kept; an empty one, or one a model put there, follows the
    // choice. E.g. choosing model Clients fills Clients, choosing Orders then replaces it, and
    // going back to entry 0 clears it.
    if (!edtCaption->text().isEmpty() && !fModelCaption)
        return;
    // "No model" takes back a caption that a model put there.
    edtCaption->setText(index > 0 ? cbxModel->itemText(index) : QString());
    edtCaption->selectAll(); // typing replaces it
    fModelCaption = index > 0;
}

void TfrmFormCreate::btnOkClick()
{
    const int index = cbxModel->currentIndex();
    TFormModel model;
    if (index > 0) {
        // Below fCatalogueCount the key belongs to the catalogue, otherwise to the design; index 0
        // keeps Source null, so no model is copied.
        model.Source = index < fCatalogueCount ? &ADOConnection : &fDesign;
        model.Id = cbxModel->itemData(index).toInt();
    }
    fFormId = CreateForm(fDesign, edtCaption->text(), cbxCategory->currentText(), model);
    accept();
}
