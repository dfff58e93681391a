/*
 * Reads one form and its fields from the design tables into a TFormDesign, and gives the helpers
 * that lay that design out as a window: text splitting, the split of the action script, the
 * locking of security fields, page and control geometry, and the tab order. ReadFormDesign keeps
 * the fields in the order the query returns them, and TabOrderOf answers with indexes into that
 * same list, so the list must not be reordered between the two calls. Missing or malformed numbers
 * fall back to defaults rather than failing; only a missing form raises.
 */
#include "FormDesign.h"

#include "Connection.h"
#include "CurrencyText.h"
#include "Errors.h"
#include "UApplication.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Parses the trimmed text, so " 640 " gives 640, while null, empty or non-numeric text gives
// `def`.
int IntOr(const QVariant& value, int def)
{
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : def;
}

// Any non-zero integer is true; null gives 0 and so false.
bool Flag(const QVariant& value)
{
    return value.toInt() != 0;
}

} // namespace

QStringList TextLines(const QString& text)
{
    // CR LF is tried first so that a pair counts as one break: "a\r\nb" gives ["a","b"], not
    // ["a","","b"]. Empty text still gives one empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

TFormDesign ReadFormDesign(zdb::TConnection& design, int formId)
{
    zdb::TStatement form = design.Prepare(QStringLiteral("SELECT * FROM T_FORM WHERE PK_FORM=:PK_FORM"));
    form.Bind("PK_FORM", formId);
    // The message names the form id that was asked for.
    if (!form.Next())
        throw EZidoError(Language.SectionText("frmForm", "msgFormNotFound").arg(formId));
    TFormDesign result;
    result.Id = formId;
    result.Table = form.Value("TABLE_NAME").toString();
    result.Caption = form.Value("CAPTION").toString();
    // Null or non-numeric sizes fall back to 500 by 400.
    result.Width = IntOr(form.Value("AWIDTH"), 500);
    result.Height = IntOr(form.Value("AHEIGHT"), 400);
    result.Script = form.Value("JS_ACTION").toString();
    QString tabs = form.Value("TABS").toString();
    // Without this, "Main\nMore\n" would split into a third, empty page caption.
    while (tabs.endsWith('\n') || tabs.endsWith('\r'))
        tabs.chop(1); // each line ends with a line break
    result.Tabs = TextLines(tabs);
    // Out-of-range positions are pulled to the nearest end: 7 gives 3, -1 gives 0.
    result.TabsPos = std::clamp(IntOr(form.Value("TABS_POS"), 0), 0, 3);

    zdb::TStatement fields
        = design.Prepare(QStringLiteral("SELECT * FROM T_FORM_FIELDS WHERE FK_FORM=:FK_FORM"));
    fields.Bind("FK_FORM", formId);
    while (fields.Next()) {
        TFormField f;
        f.Id = fields.Value("PK_FORM_FIELD").toInt();
        f.Name = fields.Value("FIELD_NAME").toString();
        f.Caption = fields.Value("CAPTION").toString();
        f.Type = FieldTypeFromValue(fields.Value("FIELD_TYPE").toInt());
        // The clamp keeps the cast within 0..3 whatever the column holds.
        f.ListType = static_cast<TListType>(std::clamp(fields.Value("LIST_TYPE").toInt(), 0, 3));
        // A null VISIBLE or ENABLED means yes, unlike READ_ONLY, REQUIRED and UPPERCASE, where
        // null means no.
        f.Visible = fields.Value("VISIBLE").isNull() || Flag(fields.Value("VISIBLE"));
        f.Enabled = fields.Value("ENABLED").isNull() || Flag(fields.Value("ENABLED"));
        f.ReadOnly = Flag(fields.Value("READ_ONLY"));
        f.Required = Flag(fields.Value("REQUIRED"));
        f.Uppercase = Flag(fields.Value("UPPERCASE"));
        f.Values = fields.Value("VALUES").toString();
        f.DefaultValue = fields.Value("DEFAULT_VALUE").toString();
        f.Rect = QRect(fields.Value("ALEFT").toInt(), fields.Value("ATOP").toInt(),
            fields.Value("AWIDTH").toInt(), fields.Value("AHEIGHT").toInt());
        f.TabOrder = fields.Value("TAB_ORDER").toInt();
        f.ParentTab = fields.Value("PARENT_TAB").toInt();
        f.RelatedField = fields.Value("FK_FORM_FIELD").toInt();
        f.PictureType = fields.Value("PICTURE_TYPE").toString();
        f.Picture = fields.Value("PICTURE").toByteArray();
        f.PictureAttrs = fields.Value("PICTURE_ATTRS").toInt();
        const QVariant useSystem = fields.Value("USE_SYS_CURRENCY_STRING");
        // A null USE_SYS_CURRENCY_STRING counts as set.
        f.CurrencySymbol = zdb::FieldCurrencySymbol(
            fields.Value("CURRENCY_STRING").toString(), useSystem.isNull() || Flag(useSystem));
        result.Fields.append(f);
    }
    return result;
}

void LockUserFields(TFormDesign& form, const TdmApplication& application, bool allRights)
{
    if (allRights)
        return;
    // A parameter of 0 means no field is configured; the Id != 0 test below keeps a field with Id
    // 0 from matching that default.
    const int user = application.GetParamInt(TParamGroup::Security, ParamKey::USER_FIELD, 0);
    const int profile = application.GetParamInt(TParamGroup::Security, ParamKey::PROFIL_FIELD, 0);
    for (TFormField& field : form.Fields)
        if (field.Id != 0 && (field.Id == user || field.Id == profile))
            field.Enabled = false;
}

TSplitScript SplitScript(const QString& script)
{
    const QStringList lines = TextLines(script);
    // The match is case-sensitive and at the very start of the line, so an indented "action." line
    // stays a declaration. For ["var x;","action.a()","y"], at is 1: declarations ["var x;"], body
    // the other two.
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QLatin1String("action.")) || line.startsWith(QLatin1String("$("));
    });
    if (first == lines.end())
        return { {}, lines };
    const qsizetype at = first - lines.begin();
    return { lines.mid(0, at), lines.mid(at) };
}

int PageOfField(int parentTab, int pageCount)
{
    // A tab beyond the pages, e.g. 5 with 3 pages, or a negative one puts the field on page 0.
    return parentTab >= 0 && parentTab < pageCount ? parentTab : 0;
}

TFieldGeometry FieldGeometry(TDesignFieldType type, const QRect& stored)
{
    // Only the stored top-left is kept; the stored size is ignored.
    if (type == TDesignFieldType::Rate)
        return { QRect(stored.topLeft(), RatingSize), {} };
    if (!HasFieldSettings(type))
        return { stored, {} };
    // Stored (10,20,200,40) gives control (10,38,200,22) and label (10,20,200,18); a stored height
    // under 18 leaves a control of height 0.
    const QRect control(stored.left(), stored.top() + BoundLabelHeight, stored.width(),
        std::max(stored.height() - BoundLabelHeight, 0));
    return { control, QRect(stored.left(), stored.top(), stored.width(), BoundLabelHeight) };
}

bool TakesTabOrder(TDesignFieldType type)
{
    switch (type) {
    case TDesignFieldType::None:
    case TDesignFieldType::PageControl:
    case TDesignFieldType::EndMark:
    case TDesignFieldType::Label:
    case TDesignFieldType::Shape:
    case TDesignFieldType::FixedImage:
    case TDesignFieldType::Rate:
        return false;
    default:
        return true;
    }
}

QList<int> TabOrderOf(const QList<TFormField>& fields)
{
    QList<std::pair<QString, int>> keys;
    for (int i = 0; i < fields.size(); ++i)
        if (TakesTabOrder(fields[i].Type))
            keys.append({ QStringLiteral("%1").arg(fields[i].TabOrder, 6), i });
    // The stable sort keeps fields with equal TAB_ORDER in their list order.
    std::stable_sort(
        keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<int> order;
    for (const auto& key : keys)
        order << key.second;
    return order;
}

bool HasFieldSettings(TDesignFieldType type)
{
    return IsDataFieldType(type) && type != TDesignFieldType::Image && type != TDesignFieldType::Checkbox
        && type != TDesignFieldType::RadioButton;
}
