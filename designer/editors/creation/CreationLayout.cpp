#include "CreationLayout.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int MaxTextLength = 255; // CAPTION and CATEGORY of the object tables

constexpr char FilledProperty[] = "zidoFilledCaption";

// Keeps a filled caption selected when the edit takes the focus, after the click that gave
// it (which would place the cursor); the user's typing ends it.
class TFilledCaption : public QObject {
public:
    explicit TFilledCaption(QLineEdit* edit)
        : QObject(edit)
        , fEdit(edit)
    {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [edit] { edit->setProperty(FilledProperty, false); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fEdit && event->type() == QEvent::FocusIn && fEdit->property(FilledProperty).toBool())
            QTimer::singleShot(0, fEdit, [edit = fEdit] {
                if (edit->property(FilledProperty).toBool())
                    edit->selectAll();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* fEdit;
};

} // namespace

void LayOutCreationDialog(QDialog& dialog, QLabel* lbCaption, QLineEdit* edtCaption, QLabel* lbCategory,
    QComboBox* cbxCategory, QLabel* lbChoice, QComboBox* cbxChoice, QPushButton* btnOk, QPushButton* btnCancel)
{
    edtCaption->setMaxLength(MaxTextLength);
    new TFilledCaption(edtCaption);
    cbxCategory->setEditable(true);
    cbxCategory->setInsertPolicy(QComboBox::NoInsert);
    cbxCategory->lineEdit()->setMaxLength(MaxTextLength);
    cbxChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxChoice->setMinimumContentsLength(30);

    auto* fields = new QFormLayout;
    fields->addRow(lbCaption, edtCaption);
    fields->addRow(lbCategory, cbxCategory);
    fields->addRow(lbChoice, cbxChoice);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(btnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(460);
    btnOk->setDefault(true);
}

void FillCaption(QLineEdit* edtCaption, const QString& text)
{
    edtCaption->setText(text);
    edtCaption->selectAll();
    edtCaption->setProperty(FilledProperty, !text.isEmpty());
}
