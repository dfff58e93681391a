// The property pages: the listed control's settings, written back as they change, and its
// picture.
#include "SurfaceEditor.h"

#include "EditorParts.h"
#include "Errors.h"
#include "MessageBox.h"
#include "UFieldImages.h"
#include "UObjSizer.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

void TSurfaceEditor::RunPropertiesChange()
{
    // Property edits go through the host's guard like every other command.
    Run([this] { PropertiesChange(); });
}

QCheckBox* TSurfaceEditor::PropertyCheck(QCheckBox*& box, const char* name)
{
    box = Named(new QCheckBox, name);
    // clicked comes only from the user, not from setChecked, so filling the page does not write
    // back through this path.
    connect(box, &QCheckBox::clicked, this, &TSurfaceEditor::RunPropertiesChange);
    return box;
}

QLineEdit* TSurfaceEditor::PropertyEdit(QLineEdit*& line, const char* name)
{
    line = Named(new QLineEdit, name);
    // textEdited, unlike textChanged, is not emitted by setText, so FillProperties does not
    // trigger a write-back here.
    connect(line, &QLineEdit::textEdited, this, &TSurfaceEditor::RunPropertiesChange);
    return line;
}

// Four spin boxes from -10000 to 10000 come first, then ckLocked, then the editor's own check
// boxes in the order given. valueChanged is also emitted by setValue, so FillProperties relies on
// fPropsGuard to stop the write-back.
QWidget* TSurfaceEditor::CreateGeometryPage(std::initializer_list<std::pair<QCheckBox**, const char*>> checks)
{
    auto* page = Named(new QWidget, "tsGeometry");
    auto* form = new QFormLayout(page);
    for (auto [box, name, label] : { std::tuple { &spLeft, "spLeft", "lbLeft" }, { &spTop, "spTop", "lbTop" },
             { &spWidth, "spWidth", "lbWidth" }, { &spHeight, "spHeight", "lbHeight" } }) {
        *box = Named(new QSpinBox, name);
        (*box)->setRange(-10000, 10000);
        connect(*box, &QSpinBox::valueChanged, this, &TSurfaceEditor::RunPropertiesChange);
        form->addRow(Named(new QLabel, label), *box);
    }
    form->addRow(PropertyCheck(ckLocked, "ckLocked"));
    for (auto [box, name] : checks)
        form->addRow(PropertyCheck(*box, name));
    return page;
}

QWidget* TSurfaceEditor::CaptionPart()
{
    auto* caption = new QFormLayout;
    caption->addRow(Named(new QLabel, "lbCaption"), PropertyEdit(edtCaption, "edtCaption"));
    pnCaption = NamedPart("pnCaption", caption);
    return pnCaption;
}

QWidget* TSurfaceEditor::PicturePart()
{
    auto* picture = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    btnSelectImage = Named(new QToolButton, "btnSelectImage");
    // Choosing a picture runs through the guard, and only while a control is listed.
    connect(btnSelectImage, &QToolButton::clicked, this, [this] {
        Run([this] {
            if (TControlField* control = SelectedEntryControl())
                SelectFieldPicture(control);
        });
    });
    btnEraseImage = Named(new QToolButton, "btnEraseImage");
    connect(btnEraseImage, &QToolButton::clicked, this, [this] { btnEraseImageClick(); });
    buttons->addWidget(btnSelectImage);
    buttons->addWidget(btnEraseImage);
    buttons->addStretch();
    picture->addLayout(buttons);
    picture->addWidget(PropertyCheck(ckStretch, "ckStretch"));
    picture->addWidget(PropertyCheck(ckProportional, "ckProportional"));
    picture->addWidget(PropertyCheck(ckCenter, "ckCenter"));
    pnFixedImage = NamedPart("pnFixedImage", picture);
    return pnFixedImage;
}

// The parts are stacked in the given order inside a scroll area named tsGeneral. The final stretch
// keeps them at the top when the page is taller than they are.
QWidget* TSurfaceEditor::GeneralPage(std::initializer_list<QWidget*> parts)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    for (QWidget* part : parts)
        layout->addWidget(part);
    layout->addStretch(1);
    auto* scroll = Named(new QScrollArea, "tsGeneral");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

void TSurfaceEditor::ShowPropertyPages(bool control)
{
    // `control` true shows the three shared pages and hides the editor's own; false does the
    // reverse.
    for (QWidget* page : { tsGeometry, tsInformation, tsGeneral })
        pcProperties->setTabVisible(pcProperties->indexOf(page), control);
    ShowOwnPages(!control);
}

void TSurfaceEditor::ShowProperties()
{
    TControlField* control = SelectedEntryControl();
    // Properties fill at once when a control is listed and the sizer holds nothing or holds one
    // control. When it holds a group, FramedControl gives none, so the shown control is forgotten
    // and the object's pages follow 100 ms later.
    if (control && (!ObjectSizer->Attached() || FramedControl())) {
        TimerShowFormProperties->stop();
        FillProperties(control);
    } else {
        fShownControl = nullptr;
        TimerShowFormProperties->start();
    }
}

void TSurfaceEditor::FillProperties(TControlField* control)
{
    // The previous guard state is restored at the end, not cleared. A fill made from inside
    // PropertiesChange therefore keeps that call's guard. The guard stops the spin boxes'
    // valueChanged from writing back.
    const bool wasGuarded = std::exchange(fPropsGuard, true);
    spLeft->setValue(control->x());
    spTop->setValue(control->y());
    spWidth->setValue(control->width());
    spHeight->setValue(control->height());
    ckLocked->setChecked(control->Locked());
    edtCaption->setText(control->GetCaption());
    edtName->setText(control->FieldName());
    imgFieldType->setPixmap(FieldTypeIcon(control->FieldType(), TIconSize::Big));
    // The picture check boxes are refilled only for a different control. Clearing fShownControl
    // beforehand forces them to be refilled.
    const bool another = control != fShownControl;
    if (another) {
        fShownControl = control;
        ckStretch->setChecked(control->PictureAttrs().testFlag(TPictureAttr::Stretch));
        ckProportional->setChecked(control->PictureAttrs().testFlag(TPictureAttr::Proportional));
        ckCenter->setChecked(control->PictureAttrs().testFlag(TPictureAttr::Center));
    }
    FillOwnProperties(control, another);
    ShowPropertyPages(true);
    fPropsGuard = wasGuarded;
}

void TSurfaceEditor::PropertiesChange()
{
    TControlField* control = SelectedEntryControl();
    // With nothing listed, or during a fill, there is nothing to write back.
    if (!control || fPropsGuard)
        return;
    // A rename is checked before anything is applied: a refused name changes nothing.
    if (const QString name = edtName->text(); !name.isEmpty() && QLatin1Char('_') + name != control->Name()) {
        try {
            control->SetName(QLatin1Char('_') + name);
        } catch (const EZidoError& e) {
            // fShownControl is cleared so the refill resets every box, including the name the user
            // typed. The error is shown after the page is back in step.
            fShownControl = nullptr;
            FillProperties(control);
            ErrorBox(this, e.Message());
            return;
        }
    }
    // Set for the rest of the write-back, so setters that fire signals do not re-enter this
    // method.
    fPropsGuard = true;
    SetModified();
    // The old bounds are kept so the sizer is refitted and the tools moved only when the geometry
    // really changed.
    const QRect bounds = control->geometry();
    control->SetBounds(QRect(spLeft->value(), spTop->value(), spWidth->value(), spHeight->value()));
    control->SetLocked(ckLocked->isChecked());
    control->SetCaption(edtCaption->text());
    // All three picture flags are rebuilt from the check boxes each time, whatever the field type.
    TPictureAttrs attrs;
    attrs.setFlag(TPictureAttr::Stretch, ckStretch->isChecked());
    attrs.setFlag(TPictureAttr::Proportional, ckProportional->isChecked());
    attrs.setFlag(TPictureAttr::Center, ckCenter->isChecked());
    control->SetPictureAttrs(attrs);
    ApplyOwnProperties(control);
    QListWidgetItem* entry = ListEntryOf(lvFields, control);
    if (entry)
        entry->setText(control->FieldType() == TDesignFieldType::FixedImage || edtCaption->text().isEmpty()
                ? control->FieldName()
                : edtCaption->text());
    if (control->geometry() != bounds) {
        ObjectSizer->Refit();
        PlaceTools();
    }
    if (entry)
        ShowEntryState(entry, control);
    // A hidden control loses the frame. A visible one keeps the sizer's lock in step, or is framed
    // if nothing is attached.
    if (!control->isHidden()) {
        if (ObjectSizer->Attached())
            ObjectSizer->SetLocked(control->Locked());
        else
            SelectControl(control);
        control->update();
        ObjectSizer->update();
    } else {
        ObjectSizer->Detach();
    }
    fPropsGuard = false;
    UpdateActions();
}

void TSurfaceEditor::SelectFieldPicture(TControlField* control)
{
    QByteArray bytes;
    QString type;
    // A cancelled choice or a failed read leaves the control and the modified flag untouched.
    if (!ReadPictureFile(AskPictureFileName(), bytes, type))
        return;
    control->SetPictureFile(bytes); // refuses a file that holds no picture, and keeps the control's own
    control->SetPictureType(type);
    control->update();
    SetModified();
}

void TSurfaceEditor::btnEraseImageClick()
{
    // With no control listed there is nothing to erase.
    TControlField* control = SelectedEntryControl();
    if (!control)
        return;
    control->SetPictureFile({});
    control->SetPictureType(QString());
    control->update();
    SetModified();
}
