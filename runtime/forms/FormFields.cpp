// The controls of the field rows, one creator per kind.
#include "UForm.h"

#include "Connection.h"
#include "DBControls.h"
#include "TFieldBinder.h"
#include "TSqlText.h"
#include "UMain.h"
#include "UserPasswordEdit.h"
#include "sDBRate.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drops only the trailing empty lines, so a final line break adds no blank item; for example "A",
// "", "B", "", "" becomes A, "", B, because an empty line between items is kept.
QStringList ItemLines(const QString& values)
{
    QStringList lines = TextLines(values);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Picks the creator for each design type, and the five edit-like kinds share one; any type not
// listed gives nullptr, so the caller must accept a field with no control.
QWidget* TfrmForm::CreateField(const TFormField& field, QWidget* page)
{
    switch (field.Type) {
    case TDesignFieldType::Text:
    case TDesignFieldType::Numeric:
    case TDesignFieldType::Currency:
    case TDesignFieldType::Password:
    case TDesignFieldType::Memo:
        return CreateEditField(field, page);
    case TDesignFieldType::List:
        return CreateListField(field, page);
    case TDesignFieldType::Date:
        return CreateDateField(field, page);
    case TDesignFieldType::Image:
        return CreateImageField(field, page);
    case TDesignFieldType::FixedImage:
        return CreatePictureField(field, page);
    case TDesignFieldType::Checkbox:
        return CreateCheckField(field, page);
    case TDesignFieldType::RadioButton:
        return CreateRadioField(field, page);
    case TDesignFieldType::Rate:
        return CreateRateField(field, page);
    case TDesignFieldType::Shape:
        return CreateShapeField(field, page);
    case TDesignFieldType::Label:
        return CreateLabelField(field, page);
    case TDesignFieldType::Button:
        return CreateButtonField(field, page);
    case TDesignFieldType::View:
        return CreateViewField(field, page);
    default:
        return nullptr; // no type, and page controls
    }
}

QWidget* TfrmForm::CreateEditField(const TFormField& field, QWidget* page)
{
    // A memo gets a plain text edit with its vertical scroll bar always shown, bound straight to
    // the column; it never gets the uppercase validator or the password handling below.
    if (field.Type == TDesignFieldType::Memo) {
        auto memo = new QPlainTextEdit(page);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        new zdb::TFieldBinder(memo, fData->Source, field.Name);
        return memo;
    }
    auto edit = new QLineEdit(page);
    if (field.Uppercase)
        edit->setValidator(new TUpperCaseValidator(edit));
    // The Password type only masks what is shown; how the value is stored is decided below by the
    // column itself.
    if (field.Type == TDesignFieldType::Password) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // "#"
    }
    if (field.Type == TDesignFieldType::Numeric || field.Type == TDesignFieldType::Currency)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The data module decides from the column, not the design type, whether the value is a user
    // password, so even a Text field on such a column is bound through BindUserPassword instead of
    // a plain binder.
    if (fData->IsPasswordColumn(field.Name))
        BindUserPassword(edit, fData->Source, field.Name);
    else
        new zdb::TFieldBinder(edit, fData->Source, field.Name);
    return edit;
}

QWidget* TfrmForm::CreateListField(const TFormField& field, QWidget* page)
{
    // Only Relation lists become lookup combos; Fixed, Automatic and Profile lists all become
    // value lists.
    return field.ListType == TListType::Relation ? CreateLookupList(field, page)
                                                 : CreateValueList(field, page);
}

QWidget* TfrmForm::CreateLookupList(const TFormField& field, QWidget* page)
{
    // The lookup combo is given both of the main window's connections, and its relation is set
    // after its binder is attached.
    auto list = new TsDBLookupComboBoxEx(fMain.ADOConnection, fMain.ADOConnectionData, page);
    list->Binder = new zdb::TFieldBinder(list, fData->Source, field.Name);
    list->SetRelation(field.RelatedField);
    return list;
}

QWidget* TfrmForm::CreateValueList(const TFormField& field, QWidget* page)
{
    // The list reads from the data connection unless the Profile case below switches it to the
    // main connection.
    auto list = new TsDBComboboxEX(page);
    list->ListConnection = &fMain.ADOConnectionData;
    switch (field.ListType) {
    case TListType::Fixed:
        list->addItems(ItemLines(field.Values));
        break;
    case TListType::Automatic:
        // An Automatic list offers the distinct values already stored in this column of the form's
        // table, sorted ascending, with both names passed through BracketName.
        list->ListSQL = QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY 1 ASC")
                            .arg(zdb::BracketName(field.Name), zdb::BracketName(fDesign.Table));
        break;
    case TListType::Profile:
        list->ListSQL = QStringLiteral("SELECT DISTINCT PROFIL FROM T_SECURITY_PROFIL ORDER BY 1 ASC");
        list->ListConnection = &fMain.ADOConnection;
        break;
    // Relation lists are built by CreateLookupList, so nothing is set for them here.
    case TListType::Relation:
        break;
    }
    list->ListType = field.ListType;
    // Every list but Fixed is marked for reload and is editable; a Fixed list holds only its
    // design items and does not take typed text.
    list->NeedsReload = field.ListType != TListType::Fixed;
    list->setEditable(field.ListType != TListType::Fixed);
    // Only editable combos have a line edit, so a Fixed list never gets the uppercase validator.
    if (field.Uppercase && list->lineEdit())
        list->lineEdit()->setValidator(new TUpperCaseValidator(list));
    list->Binder = new zdb::TFieldBinder(list, fData->Source, field.Name);
    return list;
}

QWidget* TfrmForm::CreateDateField(const TFormField& field, QWidget* page)
{
    auto date = new TsDBDateEditEx(page);
    date->OnDatePopup = [this] { SkipActivation = true; };
    date->Binder = new zdb::TFieldBinder(date, fData->Source, field.Name);
    return date;
}

QWidget* TfrmForm::CreateImageField(const TFormField& field, QWidget* page)
{
    auto image = new TDBImage(fData->Source, field.Name, field.Caption, page);
    // The click runs ImageClick through fMain.Guard, capturing the image so the handler knows
    // which control was clicked.
    image->OnClick = [this, image] { fMain.Guard([this, image] { ImageClick(image); }); };
    return image;
}

QWidget* TfrmForm::CreatePictureField(const TFormField& field, QWidget* page)
{
    // A fixed picture with no stored type creates no control, the same result as an unknown kind
    // in CreateField.
    if (field.PictureType.isEmpty())
        return nullptr;
    QPixmap picture;
    // The format name is PictureType without its first character, uppercased; for example ".png"
    // gives "PNG". If loading fails, the pixmap stays null and a picture box is still created.
    picture.loadFromData(field.Picture, field.PictureType.mid(1).toUpper().toLatin1().constData());
    return new TPictureBox(picture, IntToPictureAttrs(field.PictureAttrs), page);
}

QWidget* TfrmForm::CreateCheckField(const TFormField& field, QWidget* page)
{
    auto check = new QCheckBox(field.Caption, page);
    new zdb::TFieldBinder(check, fData->Source, field.Name);
    return check;
}

QWidget* TfrmForm::CreateRadioField(const TFormField& field, QWidget* page)
{
    // Radio items come from the same line list as Fixed lists, so a trailing blank line adds no
    // button.
    return new TDBRadioGroup(field.Caption, ItemLines(field.Values), fData->Source, field.Name, page);
}

QWidget* TfrmForm::CreateRateField(const TFormField& field, QWidget* page)
{
    return new TsDBRate(fData->Source, field.Name, page);
}

// A shape is a boxed frame bound to no column; the field's settings are not read.
QWidget* TfrmForm::CreateShapeField(const TFormField&, QWidget* page)
{
    auto shape = new QFrame(page);
    shape->setFrameShape(QFrame::Box);
    return shape;
}

QWidget* TfrmForm::CreateLabelField(const TFormField& field, QWidget* page)
{
    // Labels and buttons show the caption and are bound to no column; scripts read and change
    // their text with getValue and setValue.
    return new QLabel(field.Caption, page);
}

QWidget* TfrmForm::CreateButtonField(const TFormField& field, QWidget* page)
{
    return new QPushButton(field.Caption, page);
}
