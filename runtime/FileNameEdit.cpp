/*
 * Provides a line edit for a file name with a browse button beside it in a margin-less row, and
 * every text edit emits Changed. Browse opens a save or open dialog seeded with the current name
 * and with the suffix and filters set by SetExtension. It writes the chosen file back into the
 * edit, which emits Changed again.
 */
#include "FileNameEdit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(TMode mode, const char* editName, QWidget* parent) : QWidget(parent), fMode(mode)
{
    Edit = new QLineEdit;
    Edit->setObjectName(editName);
    Edit->setMaxLength(255);
    btnBrowse = new QToolButton;
    btnBrowse->setObjectName("btnBrowse");
    btnBrowse->setText("...");
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Edit, 1);
    layout->addWidget(btnBrowse);
    connect(Edit, &QLineEdit::textChanged, this, &TFileNameEdit::Changed);
    connect(btnBrowse, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

QString TFileNameEdit::FileName() const
{
    return Edit->text().trimmed();
}

void TFileNameEdit::SetFileName(const QString& fileName)
{
    Edit->setText(fileName);
}

void TFileNameEdit::SetExtension(const QString& extension, const QString& filterText)
{
    fExtension = extension;
    // With extension "csv" and "%1 files (*.%2)", the filter reads "CSV files (*.csv)".
    fFilter = filterText.arg(extension.toUpper(), extension);
    const QString name = FileName();
    if (name.isEmpty())
        return;
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    // Only the part after the last dot is replaced: with "csv", "data.txt" becomes "data.csv" and
    // "data" becomes "data.csv".
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    SetFileName(base + u'.' + extension);
}

void TFileNameEdit::Browse()
{
    QFileDialog dialog(window());
    dialog.setObjectName("dlgFileName");
    dialog.setAcceptMode(fMode == TMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(fMode == TMode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(fExtension);
    // Several filters are separated by ";;" in the text.
    dialog.setNameFilters(fFilter.split(QStringLiteral(";;")));
    if (!FileName().isEmpty())
        dialog.selectFile(FileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SetFileName(dialog.selectedFiles().constFirst());
}
