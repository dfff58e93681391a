// The commands of Host.call on a form window.
#include "FormScriptHost.h"

#include "ComponentScriptlet.h"
#include "Cp1252.h"
#include "DBControls.h"
#include "Errors.h"
#include "HttpText.h"
#include "ScriptQuery.h"
#include "Shell.h"
#include "TDataSet.h"
#include "TFieldBinder.h"
#include "TFieldValue.h"
#include "UForm.h"
#include "UHTMLExtract.h"
#include "ULang.h"
#include "UMain.h"
#include "UPickList.h"
#include "USQLParameters.h"
#include "UserPasswords.h"
#include "WidgetProperties.h"

#include <QAbstractButton>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>

namespace {

// Only these two kinds are read and written as caption text by getValue and setValue; every other
// kind goes through its column.
bool HasCaption(TDesignFieldType type)
{
    return type == TDesignFieldType::Label || type == TDesignFieldType::Button;
}

// These are the design kinds whose font colour scripts may get or set; value lists are also
// allowed, but they are checked by widget class in SetColor and GetColor.
bool HasFontColour(TDesignFieldType type)
{
    switch (type) {
    case TDesignFieldType::Label:
    case TDesignFieldType::Button:
    case TDesignFieldType::Memo:
    case TDesignFieldType::Text:
    case TDesignFieldType::Numeric:
    case TDesignFieldType::Currency:
    case TDesignFieldType::Password:
        return true;
    default:
        return false;
    }
}

// "$" or "0x" marks hexadecimal digits.
int ColourValue(QString text)
{
    // "0x" is replaced anywhere in the text and in any case, so "0xFF" and "$ff" both read as hex
    // 255, while text without a marker is read as decimal, such as "255".
    text = text.trimmed().replace(QLatin1String("0x"), QLatin1String("$"), Qt::CaseInsensitive);
    bool ok = false;
    const int value = text.startsWith('$') ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok);
    // Text that is not a whole number in the chosen base throws the localized message, which stops
    // the script instead of falling back to a default colour.
    if (!ok)
        throw EZidoError(Language.SectionText("frmForm", "msgScriptBadColour").arg(text));
    return value;
}

// Scripts receive only text, so a boolean comes back as "true" or "false".
QString Flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// What the user typed and has not left yet, as the column would hold it (a text that is no value
// of the column as typed); the column's value otherwise.
QVariant TypedValue(QWidget* control, const zdb::TField& field)
{
    // The binder is looked for only among the control's direct children; without one, or with
    // nothing typed and pending, the column's stored value is returned.
    const auto binder = control->findChild<zdb::TFieldBinder*>(QString(), Qt::FindDirectChildrenOnly);
    if (!binder || !binder->Pending())
        return field.Value();
    const QVariant typed = binder->WidgetValue();
    QVariant stored;
    // Typed values that are not text, and text that does not convert to the column's storage form,
    // come back exactly as typed.
    if (typed.typeId() != QMetaType::QString
        || zdb::TextToStorage(field.Type(), typed.toString(), stored) != zdb::TConversion::Ok)
        return typed;
    return zdb::StorageToValue(field.Type().Kind, stored);
}

} // namespace

// Each command reads its arguments from a by position, so the caller must supply as many as that
// command uses; commands that return nothing, and unknown commands, end with an empty string.
QString TFormScriptHost::HostCall(const QString& command, const THostScriptlet::TCallArgs& a)
{
    zdb::TDataSet& table = fForm.Data().Table;
    if (command == QLatin1String("getValue"))
        return GetValue(a[0]);
    if (command == QLatin1String("setValue"))
        SetValue(a[0], a[1]);
    else if (command == QLatin1String("getGlobalVar"))
        return fMain.GlobalVars.Value(a[0]);
    else if (command == QLatin1String("setGlobalVar"))
        fMain.GlobalVars.SetValue(a[0], a[1]);
    else if (command == QLatin1String("setParameter"))
        fMain.SetScriptParameter(a[0], a[1]);
    else if (command == QLatin1String("showDebug")) {
        // Debug lines are logged only while the main window's debug panel is visible.
        if (DebugShown())
            Log("  - " + a[0]);
    } else if (command == QLatin1String("showForm"))
        ShowObject(a[0], TDesignObjectType::Form);
    else if (command == QLatin1String("showView"))
        ShowObject(a[0], TDesignObjectType::View);
    else if (command == QLatin1String("showReport"))
        ShowObject(a[0], TDesignObjectType::Report);
    else if (command == QLatin1String("setColor"))
        SetColor(a[0], a[1]);
    else if (command == QLatin1String("getColor"))
        return GetColor(a[0]);
    else if (command == QLatin1String("setActivePage")) {
        // Pages count from 0; an index that is not a number or is out of range is ignored without
        // an error.
        bool ok = false;
        const int page = a[0].toInt(&ok);
        if (ok && page >= 0 && page < fForm.pcForm->count())
            fForm.pcForm->setCurrentIndex(page);
    } else if (command == QLatin1String("getActivePage"))
        return QString::number(fForm.pcForm->currentIndex());
    else if (command == QLatin1String("HTML2Text"))
        return Cp1252ToString(HTMLToText(StringToCp1252(a[0])));
    else if (command == QLatin1String("getHTTP"))
        return QString::fromUtf8(HTTPGet(a[0], HttpTimeoutMs).Body);
    else if (command == QLatin1String("gotoURL"))
        GotoURL(a[0]);
    else if (command == QLatin1String("prompt")) {
        bool ok = false;
        // Cancelling the dialog returns an empty string, the same as accepting an empty entry;
        // a[1] is the text the dialog starts with.
        const QString text = QInputDialog::getText(&fForm, QString(), a[0], QLineEdit::Normal, a[1], &ok);
        return ok ? text : QString();
    } else if (command == QLatin1String("pickListClear"))
        PickListOf(fMain).Clear();
    else if (command == QLatin1String("pickListAdd"))
        PickListOf(fMain).Add(a[0], a[1]);
    else if (command == QLatin1String("pickListExist"))
        return Flag(PickListOf(fMain).Exists(a[0]));
    else if (command == QLatin1String("pickListShow"))
        return PickListOf(fMain).Choose(a[0]);
    else if (command == QLatin1String("pickListCount"))
        return QString::number(PickListOf(fMain).Count());
    else if (command == QLatin1String("loadImage"))
        LoadImage(a[0], a[1]);
    else if (command == QLatin1String("doDataset"))
        DoDataset(a[0], a[1], a[2]);
    else if (command == QLatin1String("stateDataset"))
        return Flag(a[0] == QLatin1String("FIRST") ? table.Bof() : a[0] == QLatin1String("LAST") && table.Eof());
    else if (command == QLatin1String("infoDataset")) {
        // Only "RECORDCOUNT" and "RECNO" give real numbers; any other word gives "0".
        if (a[0] == QLatin1String("RECORDCOUNT"))
            return QString::number(table.RecordCount());
        return QString::number(a[0] == QLatin1String("RECNO") ? table.RecNo() : 0);
    } else if (command == QLatin1String("fromDataset"))
        return FromDataset(fMain.ADOConnectionData, a[0], a[1], a[2], a[3], a[4]);
    return QString();
}

const TFormScriptHost::TControl* TFormScriptHost::Control(const QString& name) const
{
    // ConnectControls stores names in uppercase, so lookups here ignore case; an entry whose
    // widget is null counts as missing.
    const auto it = fControls.constFind(name.toUpper());
    return it != fControls.cend() && it->Widget ? &*it : nullptr;
}

QString TFormScriptHost::GetValue(const QString& name)
{
    const TControl* control = Control(name);
    if (!control)
        return QString();
    if (HasCaption(control->Type)) {
        if (auto label = qobject_cast<QLabel*>(control->Widget))
            return label->text();
        return qobject_cast<QAbstractButton*>(control->Widget)->text();
    }
    // The column is the control name without its first character; for example "_PRICE" reads
    // column PRICE.
    const zdb::TField& field = fForm.Data().Table.FieldByName(name.mid(1));
    // While the user is still typing in the control, the script sees that input rather than the
    // last stored value.
    return ToScriptText(TypedValue(control->Widget, field));
}

void TFormScriptHost::SetValue(const QString& name, QString value)
{
    const TControl* control = Control(name);
    if (!control)
        return;
    if (HasCaption(control->Type)) {
        if (auto label = qobject_cast<QLabel*>(control->Widget))
            label->setText(value);
        else
            qobject_cast<QAbstractButton*>(control->Widget)->setText(value);
        return;
    }
    zdb::TField& field = fForm.Data().Table.FieldByName(name.mid(1));
    EditRecord();
    // The literal "#10" in script text becomes a line break, which lets scripts write multi-line
    // memo values.
    value.replace(QLatin1String("#10"), QLatin1String("\n"));
    // A password column receives the value through StoredUserPassword; every other column takes
    // the text as typed.
    if (fForm.Data().IsPasswordColumn(field.FieldName()))
        field.SetValue(StoredUserPassword(value));
    else
        field.SetAsString(value);
}

void TFormScriptHost::EditRecord()
{
    zdb::TDataSet& table = fForm.Data().Table;
    // Only Browse is switched to Edit; a record already in edit or insert mode keeps its state.
    if (table.State() == zdb::TDataSetState::Browse)
        table.Edit();
}

void TFormScriptHost::SetColor(const QString& name, const QString& colour)
{
    const TControl* control = Control(name);
    const bool list = control && qobject_cast<TsDBComboboxEX*>(control->Widget);
    // Controls that cannot show a font colour are skipped; ColourValue runs only inside this
    // branch, so a bad colour given for such a control raises no error.
    if (control && (list || HasFontColour(control->Type)))
        SetFontColor(control->Widget, ColourValue(colour));
}

QString TFormScriptHost::GetColor(const QString& name)
{
    const TControl* control = Control(name);
    const bool list = control && qobject_cast<TsDBComboboxEX*>(control->Widget);
    if (control && (list || HasFontColour(control->Type)))
        return QString::number(FontColorOf(control->Widget));
    // Unknown controls, and controls without a font colour, report "0".
    return QStringLiteral("0");
}

// A picture that cannot be had leaves the column as it was.
void TFormScriptHost::LoadImage(const QString& column, const QString& url)
{
    // Only web addresses are fetched; anything else leaves the column untouched.
    if (!IsWebAddress(url))
        return;
    const THttpAnswer answer = HTTPGet(url, HttpTimeoutMs);
    // The body must decode as an image before anything is written, so a failed download never puts
    // the record into edit mode.
    if (!answer.Ok || answer.Body.isEmpty() || QImage::fromData(answer.Body).isNull())
        return;
    zdb::TField& field = fForm.Data().Table.FieldByName(column);
    EditRecord();
    // The downloaded bytes are stored as they came, not re-encoded.
    field.SetValue(answer.Body);
}

void TFormScriptHost::DoDataset(const QString& action, const QString& a2, const QString& a3)
{
    zdb::TDataSet& table = fForm.Data().Table;
    // Maps each command that takes no arguments to a TDataSet member; the names must match
    // exactly, including case.
    const std::pair<const char*, void (zdb::TDataSet::*)()> plain[] = { { "FIRST", &zdb::TDataSet::First },
        { "NEXT", &zdb::TDataSet::Next }, { "PREVIOUS", &zdb::TDataSet::Prior }, { "LAST", &zdb::TDataSet::Last },
        { "EDIT", &zdb::TDataSet::Edit }, { "INSERT", &zdb::TDataSet::Insert }, { "POST", &zdb::TDataSet::Post },
        { "DELETE", &zdb::TDataSet::Delete }, { "CANCEL", &zdb::TDataSet::Cancel } };
    for (const auto& [name, run] : plain)
        if (action == QLatin1String(name)) {
            (table.*run)();
            return;
        }
    if (action == QLatin1String("GOTO")) {
        // GOTO counts from the first record, so "0" stays on the first record and "3" moves to the
        // fourth; a non-numeric a2 reads as 0.
        table.First();
        table.MoveBy(a2.toInt());
    } else if (action == QLatin1String("SEEK")) {
        // Locates on column a2 with value a3, using the spelling of the column name that
        // FieldByName returns.
        table.Locate({ table.FieldByName(a2).FieldName() }, { a3 });
    }
}

void TFormScriptHost::ShowObject(const QString& id, TDesignObjectType kind)
{
    // Views and reports are reopened when SQL parameter values are set; forms are never reopened.
    const bool reopen = kind != TDesignObjectType::Form && !fMain.SQLParameters().ParamValues.IsEmpty();
    fMain.ShowObject(id.toInt(), kind, reopen);
}

void TFormScriptHost::GotoURL(const QString& address)
{
    // Only web addresses and mailto links are opened, both trimmed; anything else throws the
    // localized refusal text.
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    if (!IsWebAddress(address) && scheme != QLatin1String("mailto"))
        throw EZidoError(Language.SectionText("frmForm", "msgScriptAddressRefused").arg(address));
    ShellOpen(address.trimmed());
}
