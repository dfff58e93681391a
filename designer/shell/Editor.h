#pragma once

#include "PictureData.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

// An object editor on a tab of the main window. The main window asks it before its page closes,
// tells it when its page becomes the active one (it then lends its tool panels and its save
// through TToolPanels::ShowAdditionalTools), and calls its save through the Save command.
class TEditor : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~TEditor() override;

    virtual bool CloseQuery() = 0; // false keeps the page open
    virtual void Activate() = 0;
    virtual void Save() = 0;
    // The language changed: the editor's texts again from its section, its tool panels' too
    // wherever they are lent; the main window then has the active editor lend its tools again.
    virtual void Translate();

protected:
    // A tool panel sits in the ribbon while it is lent; the editor still owns it.
    QWidget* AdoptToolPanel(QWidget* panel);
    // The close of a modified editor: asks `question` (Yes, No, Cancel); Yes runs `save` and
    // lets the editor close only when `modified` then says that the save went through.
    bool ConfirmClose(const QString& question, const std::function<void()>& save,
        const std::function<bool()>& modified);

private:
    std::vector<QPointer<QWidget>> fToolPanels;
};

// The picture file an editor loads (an icon, a field's picture); empty when cancelled.
QString OpenPictureDialog(QWidget* parent);

// The icon of an object from a chosen picture file; false when none was chosen (an empty
// name). A file that cannot be read or holds no picture is refused with "msgPictureError"; a
// picture that is not 32 x 32 is taken after the warning `sizeWarning`.
bool ReadIconFile(QWidget* parent, const QString& fileName, const QString& sizeWarning, TPictureData& icon);

// What an icon shows: its picture, or nothing for no icon or bytes that do not decode (they
// are kept all the same).
QPixmap IconPixmap(const TPictureData& icon);
