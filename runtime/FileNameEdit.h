#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A file name with a button that opens the file dialog: a save dialog that asks before
// overwriting, or an open dialog for an existing file. The extension follows the format.
class TFileNameEdit : public QWidget {
    Q_OBJECT
public:
    enum class TMode { Save, Open };
    TFileNameEdit(TMode mode, const char* editName, QWidget* parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString& fileName);
    // The dialog's default extension and filter ("%1 files (*.%2)" from `filterText`); a typed
    // name gets the extension.
    void SetExtension(const QString& extension, const QString& filterText);

    QLineEdit* Edit;
    QToolButton* btnBrowse;

signals:
    void Changed();

private:
    void Browse();

    TMode fMode;
    QString fExtension;
    QString fFilter;
};
