#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QGroupBox;
class QPushButton;
class TFormSkinPreview;
class TLanguage;
class TSkinManager;

// The skin chooser: the skins of a skin manager with a live preview of the highlighted one.
class TfrmSelectSkin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectSkin(QWidget* parent = nullptr);

    TSkinManager* SkinManager = nullptr; // the manager to change
    TLanguage* Language = nullptr; // translates the window, when given

    QListWidget* lbxSkins;
    QGroupBox* sPanel1; // holds the preview
    QPushButton *btnOk, *btnCancel;
    TFormSkinPreview* Preview() const { return fPreview; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void lbxSkinsClick();

    TFormSkinPreview* fPreview = nullptr;
};

// Lets the user choose the skin of `skinManager`, applied at once on OK (true); the caller
// keeps the choice. Cancel leaves the skin as it was (false).
bool SelectSkin(TSkinManager& skinManager, TLanguage* language);
