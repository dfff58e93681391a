/*
 * Connects a line edit to a password column through a TFieldBinder. Show displays only a password
 * typed into the record, with a placeholder when a stored one exists. Read returns the typed text,
 * or the column's old value when the edit is empty. Each keystroke begins the change, and
 * finishing a modified edit commits it.
 */
#include "UserPasswordEdit.h"

#include "TDataSet.h"
#include "TFieldBinder.h"
#include "ULang.h"
#include "UserPasswords.h"

#include <QLineEdit>

void BindUserPassword(QLineEdit* edit, zdb::TDataSource& source, const QString& fieldName)
{
    zdb::TWidgetAccess access;
    access.Show = [edit](const zdb::TField* field) {
        // A column with no size allows 32767 characters.
        const int maxLength = field && field->Size() > 0 ? field->Size() : 32767;
        if (maxLength != edit->maxLength())
            edit->setMaxLength(maxLength);
        const bool typed = field && HoldsTypedPassword(*field);
        const QString text = typed ? field->AsString() : QString();
        if (text != edit->text()) // the same text keeps the cursor
            edit->setText(text);
        edit->setPlaceholderText(field && !typed && !field->AsString().isEmpty()
                ? Language.SectionText("frmForm", "msgPasswordStored")
                : QString());
    };
    access.Read = [edit, &source, fieldName]() -> QVariant {
        if (!edit->text().isEmpty())
            return edit->text();
        const zdb::TField* field = source.DataSet() ? source.DataSet()->FindField(fieldName) : nullptr;
        return field ? field->OldValue() : QVariant(); // left empty: the stored password stays
    };
    auto binder = new zdb::TFieldBinder(edit, source, fieldName, std::move(access));
    QObject::connect(edit, &QLineEdit::textEdited, binder, [edit, binder](const QString& text) {
        if (!binder->BeginChange())
            return; // refused: the edit shows the record again
        if (edit->text() != text) { // the record's reload as its edit began
            edit->setText(text);
            edit->setModified(true);
        }
        // While typing, Changed(false) is called. Changed(true) comes only from editingFinished,
        // after a modification.
        binder->Changed(false);
    });
    QObject::connect(edit, &QLineEdit::editingFinished, binder, [edit, binder] {
        if (!edit->isModified())
            return;
        edit->setModified(false);
        binder->Changed(true);
    });
}
