/*
 * Gives every editor page ownership of the tool panels it adopts, deleting them with the editor
 * even while they are lent to the ribbon. It also translates them together with the editor and
 * holds the three-way close question. Free helpers pick a picture file, read it into an icon and
 * turn an icon into a pixmap.
 */
#include "Editor.h"

#include "Errors.h"
#include "MessageBox.h"
#include "ULang.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

TEditor::~TEditor()
{
    // Each entry is a QPointer, so a panel already deleted elsewhere reads as null here, and
    // deleting null does nothing.
    for (const QPointer<QWidget>& panel : fToolPanels)
        delete panel.data();
}

void TEditor::Translate()
{
    Language.TranslateForm(this, QList<QObject*>(fToolPanels.begin(), fToolPanels.end()));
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
        // A save that fails or is cancelled without throwing leaves the editor modified, so the
        // page stays open.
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

bool ReadIconFile(QWidget* parent, const QString& fileName, const QString& sizeWarning, TPictureData& icon)
{
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    // A file that cannot be opened gives empty bytes, which then fail to decode and are refused
    // like a non-picture. The extension is lowercased, so "Logo.PNG" gives ".png".
    const TPictureData read { file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(),
        QLatin1Char('.') + QFileInfo(fileName).suffix().toLower() };
    const QSize size = QImage::fromData(read.Bytes).size();
    if (size.isEmpty())
        throw EZidoError(Language.SectionText("ControlField", "msgPictureError"));
    // `icon` is written only after the bytes decoded, so a refused file leaves the previous icon
    // untouched.
    icon = read;
    if (size != QSize(32, 32))
        MessageDlg(parent, sizeWarning, TMsgDlgType::Warning);
    return true;
}

QPixmap IconPixmap(const TPictureData& icon)
{
    QPixmap picture;
    if (!icon.Extension.isEmpty() && !icon.IsEmpty())
        picture.loadFromData(icon.Bytes);
    return picture;
}
