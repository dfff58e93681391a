/*
 * A designer field that holds its name, type, caption, colours, font, picture and list values, and
 * repaints whenever one of them changes. A name must be an identifier and unique,
 * case-insensitively, among the owner's fields, or an exception is thrown. SetFieldType sets the
 * size constraints for the type and a default size through SetBounds. SetBounds keeps a Text or
 * Memo in line with its height and emits BoundsChanged only when the geometry really changed.
 */
#include "UControlField.h"

#include "ULang.h"

#include <QLocale>
#include <optional>

namespace {

// ASCII letters and underscores are allowed anywhere, digits only after the first character: "a1"
// passes, "1a" and "a-b" fail.
bool IsIdentifier(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && (i == 0 || c < '0' || c > '9'))
            return false;
    }
    return true;
}

QString SystemCurrency()
{
    // The currency symbol of the default QLocale.
    return QLocale().currencySymbol(QLocale::CurrencySymbol);
}

} // namespace

EDuplicateName::EDuplicateName(const QString& message)
    : EZidoError(message)
{
}

// Without a parent the owner is also the parent. The position starts at 30,30 with a zero size
// until a field type sizes it.
TControlField::TControlField(QWidget* owner, QWidget* parent)
    : TGraphicControlMultiSel(parent ? parent : owner)
    , fOwner(owner)
    , fCurrencyString(SystemCurrency())
{
    setGeometry(30, 30, 0, 0);
}

// findChildren searches all descendants of the owner, so fields nested deeper count too; the field
// itself is skipped. Without an owner no name is ever in use.
bool TControlField::NameInUse(const QString& name) const
{
    if (!fOwner)
        return false;
    for (const TControlField* other : fOwner->findChildren<TControlField*>())
        if (other != this && other->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TControlField::SetName(const QString& name)
{
    if (name == objectName())
        return;
    // An invalid name throws before anything is changed, so the field keeps its old name.
    if (!IsIdentifier(name))
        throw EZidoError(Language.SectionText("ControlField", "msgInvalidName").arg(name));
    // An empty name skips the uniqueness check.
    if (!name.isEmpty() && NameInUse(name))
        throw EDuplicateName(Language.SectionText("ControlField", "msgDuplicateName").arg(name));
    setObjectName(name);
    update();
}

void TControlField::SetUniqueName(const QString& base)
{
    int number = 1;
    // Tries base1, base2 and so on and takes the first free one: with base1 and base2 taken, the
    // field gets base3.
    while (NameInUse(base + QString::number(number)))
        ++number;
    SetName(base + QString::number(number));
}

void TControlField::SetDefaultName()
{
    SetUniqueName(QLatin1Char('_') + FieldTypeName(fFieldType));
}

void TControlField::SetFieldType(TDesignFieldType type)
{
    if (fFieldType == type)
        return;
    fFieldType = type;
    // Constraints add to those already set: a converted field keeps its former limits.
    const auto fixHeight = [this](int h) {
        setMinimumHeight(h);
        setMaximumHeight(h);
    };
    std::optional<int> w, h;
    switch (type) {
    case TDesignFieldType::Text:
    case TDesignFieldType::Memo:
        setMinimumHeight(TextMemoHeight);
        w = 100;
        break;
    case TDesignFieldType::Numeric:
    case TDesignFieldType::Currency:
    case TDesignFieldType::Password:
    case TDesignFieldType::List:
    case TDesignFieldType::Date:
        if (fReportElement)
            setMinimumHeight(TextMemoHeight);
        else
            fixHeight(TextMemoHeight);
        w = 100;
        break;
    case TDesignFieldType::Image:
    case TDesignFieldType::FixedImage:
    case TDesignFieldType::Shape:
        w = 100, h = 75;
        break;
    case TDesignFieldType::Checkbox:
        fixHeight(21);
        w = 100;
        break;
    case TDesignFieldType::RadioButton:
        setMinimumHeight(35);
        w = 100;
        break;
    case TDesignFieldType::Rate:
        fixHeight(19);
        setMinimumWidth(100);
        setMaximumWidth(100);
        w = 100;
        break;
    case TDesignFieldType::Label:
        setMinimumHeight(18);
        w = 100;
        break;
    case TDesignFieldType::Button:
        w = 75, h = 25;
        break;
    case TDesignFieldType::View:
        setMinimumSize(25, 25);
        w = 100, h = 75;
        break;
    case TDesignFieldType::None:
    case TDesignFieldType::PageControl:
    case TDesignFieldType::EndMark:
        break;
    }
    // A type without a width or height keeps the current one. The constraints are set first, so
    // the new bounds are held to them: a Checkbox becomes 100 wide and exactly 21 high.
    SetBounds(QRect(x(), y(), w.value_or(width()), h.value_or(height())));
    update();
}

void TControlField::SetBounds(const QRect& bounds)
{
    const QRect before = geometry();
    setGeometry(bounds);
    // Runs after setGeometry so the type follows the height the constraints allowed, not the
    // height asked for.
    SwitchTextMemo();
    if (geometry() != before)
        emit BoundsChanged();
}

void TControlField::SwitchTextMemo()
{
    if (fFieldType != TDesignFieldType::Text && fFieldType != TDesignFieldType::Memo)
        return;
    // Only Text and Memo switch: a height above TextMemoHeight makes a Memo, and a height at or
    // below it makes a Text.
    const TDesignFieldType type = height() > TextMemoHeight ? TDesignFieldType::Memo : TDesignFieldType::Text;
    if (type != fFieldType) {
        fFieldType = type;
        update();
    }
}

void TControlField::SetCaption(const QString& caption)
{
    if (fCaption == caption)
        return;
    fCaption = caption;
    update();
}

QString TControlField::GetCaption()
{
    // An empty caption is filled from FieldName and stored, so later calls return that value.
    if (fCaption.isEmpty())
        SetCaption(FieldName());
    return fCaption;
}

void TControlField::SetCurrencyString(const QString& currency)
{
    if (fCurrencyString == currency)
        return;
    fCurrencyString = currency;
    update();
}

void TControlField::SetUseSysCurrency(bool use)
{
    if (fUseSysCurrency == use)
        return;
    fUseSysCurrency = use;
    // Turning the system currency on reloads the locale symbol; turning it off keeps the last
    // symbol.
    if (use)
        SetCurrencyString(SystemCurrency());
    update();
}

void TControlField::SetReportElement(bool reportElement)
{
    if (fReportElement == reportElement)
        return;
    fReportElement = reportElement;
    update();
}

void TControlField::SetShowLabel(bool showLabel)
{
    if (fShowLabel == showLabel)
        return;
    fShowLabel = showLabel;
    update();
}

void TControlField::SetColor(const QColor& color)
{
    if (fColor == color)
        return;
    fColor = color;
    update();
}

void TControlField::SetLineColor(const QColor& color)
{
    if (fLineColor == color)
        return;
    fLineColor = color;
    update();
}

void TControlField::SetFontColor(const QColor& color)
{
    if (fFontColor == color)
        return;
    fFontColor = color;
    update();
}

void TControlField::SetFontSize(int size)
{
    if (fFontSize == size)
        return;
    fFontSize = size;
    update();
}

void TControlField::SetFontStyle(TFontStyles style)
{
    if (fFontStyle == style)
        return;
    fFontStyle = style;
    update();
}

void TControlField::SetBgFill(bool fill)
{
    if (fBgFill == fill)
        return;
    fBgFill = fill;
    update();
}

void TControlField::SetPicture(const QImage& picture)
{
    // There is no equality check, so each call repaints.
    fPicture = picture;
    update();
}

void TControlField::SetPictureFile(const QByteArray& bytes)
{
    QImage picture;
    // Empty bytes clear the picture. Data that fails to load throws before anything is stored, so
    // the old picture and file bytes stay.
    if (!bytes.isEmpty() && !picture.loadFromData(bytes))
        throw EZidoError(Language.SectionText("ControlField", "msgPictureError"));
    fPictureFile = bytes;
    SetPicture(picture);
}

void TControlField::SetPictureAttrs(TPictureAttrs attrs)
{
    if (fPictureAttrs == attrs)
        return;
    fPictureAttrs = attrs;
    update();
}

void TControlField::SetValues(const QStringList& values)
{
    if (fValues == values)
        return;
    fValues = values;
    update();
}
