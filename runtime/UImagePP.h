#pragma once

#include <QDialog>

class TPictureBox;

// A form's picture on its own, fitted to the window and centred; the window can be maximised.
class TfrmImagePP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImagePP(QWidget* parent = nullptr);
    TPictureBox* Image;

protected:
    void showEvent(QShowEvent* event) override;
};

// The picture viewer of the program, made at its first use as a child of `main`.
TfrmImagePP& ImageViewerOf(QWidget& main);
