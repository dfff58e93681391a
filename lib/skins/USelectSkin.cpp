/*
 * A dialog listing a skin manager's skins beside a preview that uses only the preview's own
 * TSkinManager; the real manager changes only through SelectSkin after OK. The caller sets
 * SkinManager and Language before showing. Each show started by the program runs FormShow, which
 * creates the preview once, copies the skin directory and internal skins into it, refills the list
 * with the current skin selected and then calls lbxSkinsClick. lbxSkinsClick enables OK and shows
 * the preview only while a skin is selected, and SelectSkin reads the chosen name back from the
 * preview's manager.
 */
#include "USelectSkin.h"

#include "SkinManager.h"
#include "SkinPreview.h"
#include "ULang.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmSelectSkin::TfrmSelectSkin(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , lbxSkins(new QListWidget)
    , sPanel1(new QGroupBox("Skin preview"))
    , btnOk(new QPushButton("OK"))
    , btnCancel(new QPushButton("Cancel"))
{
    setObjectName("frmSelectSkin");
    setWindowTitle("Select skin");
    lbxSkins->setObjectName("lbxSkins");
    sPanel1->setObjectName("sPanel1");
    btnOk->setObjectName("btnOk");
    btnCancel->setObjectName("btnCancel");
    lbxSkins->setFixedWidth(137);
    sPanel1->setMinimumSize(334, 244);
    new QVBoxLayout(sPanel1);
    btnOk->setDefault(true);
    // OK starts disabled and is enabled by lbxSkinsClick only once a skin is selected.
    btnOk->setEnabled(false);

    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto right = new QVBoxLayout;
    right->addWidget(sPanel1, 1);
    right->addLayout(buttons);
    auto layout = new QHBoxLayout(this);
    layout->addWidget(lbxSkins);
    layout->addLayout(right, 1);
    resize(560, 320);

    connect(lbxSkins, &QListWidget::itemSelectionChanged, this, &TfrmSelectSkin::lbxSkinsClick);
    // A double click goes through the button, so it has no effect while OK is disabled.
    connect(lbxSkins, &QListWidget::itemDoubleClicked, this, [this] { btnOk->click(); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSelectSkin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring the window; only
    // shows made by the program refill the list.
    if (!event->spontaneous())
        FormShow();
}

void TfrmSelectSkin::FormShow()
{
    if (Language)
        Language->TranslateForm(this);
    // The preview is created on the first show only, after Language is set, and is hidden until a
    // skin is selected.
    if (!fPreview) {
        fPreview = new TFormSkinPreview(Language);
        fPreview->hide();
        sPanel1->layout()->addWidget(fPreview);
    }
    TSkinManager& preview = *fPreview->PreviewManager;
    // The list is cleared before the copy, so without a SkinManager the preview has no internal
    // skins.
    preview.InternalSkins.clear();
    if (SkinManager) {
        preview.SetSkinDirectory(SkinManager->SkinDirectory());
        preview.InternalSkins = SkinManager->InternalSkins;
    }
    // Blocks itemSelectionChanged while the list is cleared and refilled; lbxSkinsClick is then
    // called once below.
    const QSignalBlocker block(lbxSkins);
    lbxSkins->clear();
    if (SkinManager) {
        lbxSkins->addItems(SkinManager->GetSkinNames());
        // MatchFixedString compares the whole text without regard to case; when no name matches,
        // nothing is selected and OK stays disabled.
        const auto found = lbxSkins->findItems(SkinManager->SkinName(), Qt::MatchFixedString);
        lbxSkins->setCurrentItem(found.isEmpty() ? nullptr : found.first());
        if (found.isEmpty())
            lbxSkins->clearSelection();
    }
    lbxSkinsClick();
}

// Uses fPreview without a check, so it must run after FormShow has created it.
void TfrmSelectSkin::lbxSkinsClick()
{
    const QList<QListWidgetItem*> selected = lbxSkins->selectedItems();
    btnOk->setEnabled(!selected.isEmpty());
    if (!selected.isEmpty()) {
        // The name is set before SetActive(true), so the preview applies the newly selected skin.
        fPreview->PreviewManager->SetSkinName(selected.first()->text());
        fPreview->PreviewManager->SetActive(true);
    }
    fPreview->setVisible(btnOk->isEnabled());
}

bool SelectSkin(TSkinManager& skinManager, TLanguage* language)
{
    // Parented to the active window and run modally; the dialog is destroyed when this function
    // returns.
    TfrmSelectSkin dialog(QApplication::activeWindow());
    dialog.SkinManager = &skinManager;
    dialog.Language = language;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Copies the name last applied to the preview's manager, the entry selected when OK was
    // clicked.
    skinManager.SetSkinName(dialog.Preview()->PreviewManager->SkinName());
    return true;
}
