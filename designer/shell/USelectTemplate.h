#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The template gallery: one picture button per template of the chosen category; the chosen
// template's design file is the result.
class TfrmSelectTemplate : public QDialog {
    Q_OBJECT
public:
    // `templatesFolder`: the program's "Templates" folder.
    explicit TfrmSelectTemplate(const QString& templatesFolder, QWidget* parent = nullptr);

    const QString& ChosenTemplate() const { return fChosen; }
    QList<QToolButton*> TemplateButtons() const { return fButtons; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCategory(const QString& category);
    void Choose(QToolButton* button);

    QString fTemplatesFolder;
    QString fBaseFolder;
    QString fChosen;
    QList<QToolButton*> fButtons;
    QScrollArea* pnContainer;
    QWidget* fTiles = nullptr;
    QLabel* lbStatus;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QComboBox* cbxCategories;
};
