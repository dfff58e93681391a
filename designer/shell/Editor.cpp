#include "Editor.h"

#include "MessageBox.h"

#include <QFileDialog>

TEditor::~TEditor()
{
    for (const QPointer<QWidget>& panel : fToolPanels)
        delete panel.data();
}

QWidget* TEditor::AdoptToolPanel(QWidget* panel)
{
    fToolPanels.emplace_back(panel);
    return panel;
}

bool TEditor::ConfirmClose(
    const QString& question, const std::function<void()>& save, const std::function<bool()>& modified)
{
    switch (MessageDlg(this, question, TMsgDlgType::Confirmation,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        save();
        return !modified();
    case QMessageBox::No: return true;
    default: return false;
    }
}

QString OpenPictureDialog(QWidget* parent)
{
    return QFileDialog::getOpenFileName(
        parent, QString(), QString(), QStringLiteral("*.png; *.jpeg;  *.jpg; *.gif (*.png *.jpeg *.jpg *.gif)"));
}
