/*
 * Sets up each form-editor test. The constructor loads the English language file, writes and opens
 * a new design file in a temporary directory, and adds one form. The helpers write field rows,
 * open the editor on that form, answer its label prompt from a queue, and read T_FORM_FIELDS back.
 */
#include "FormEditFixture.h"

#include "Connection.h"
#include "TestEditHost.h"
#include "ULang.h"
#include "ULangWidgets.h"

#include <QApplication>

FormEditTest::FormEditTest()
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    WriteNewDesign(dir.Path("d.rivo"));
    OpenForTest(connection, dir.Path("d.rivo"));
    // Key of the test form, used by AddRow and Open.
    formId = AddTestForm(connection, "Clients", "Sales", 1);
}

int FormEditTest::AddRow(const TRow& r)
{
    // Writes every column. The caption is the lower-cased name, so "NAME" is listed as "name".
    connection.Execute(
        "INSERT INTO T_FORM_FIELDS (FK_FORM, NORDER, TAB_ORDER, CAPTION, FIELD_NAME, FIELD_TYPE, REQUIRED, AUNIQUE, "
        "UPPERCASE, USE_INTEGRITY, USE_SYS_CURRENCY_STRING, VISIBLE, LOCKED, ENABLED, READ_ONLY, LIST_TYPE, [VALUES], "
        "DEFAULT_VALUE, CURRENCY_STRING, PICTURE_TYPE, ATOP, ALEFT, AWIDTH, AHEIGHT, PICTURE_ATTRS, PARENT_TAB, "
        "FK_FORM_FIELD, FOR_DELETE) VALUES (:F, :N, :T, :C, :NAME, :TYPE, false, false, false, true, true, true, "
        "false, true, false, 0, '', '', '$', '', :TOP, :LEFT, :W, :H, 0, :P, 0, 0)",
        { { "F", formId }, { "N", r.NOrder }, { "T", r.TabOrder }, { "C", r.Name.toLower() }, { "NAME", r.Name },
            { "TYPE", r.Type }, { "TOP", r.Top }, { "LEFT", r.Left }, { "W", r.Width }, { "H", r.Height },
            { "P", r.ParentTab } });
    // The new row's key, which tests use to update the row or refer to it.
    return int(connection.LastInsertId());
}

TfrmFormEdit& FormEditTest::Open()
{
    editor = std::make_unique<TfrmFormEdit>(TestEditHost(connection, formId, Errors));
    // Records the text each question offers, then answers with the next queued label; with none
    // left it returns false, which cancels the prompt.
    editor->AskLabel = [this](const QString&, const QString&, QString& text) {
        Asked << text;
        if (fLabels.isEmpty())
            return false;
        text = fLabels.takeFirst();
        return true;
    };
    // Sets a fixed size before loading.
    editor->resize(1100, 650);
    editor->LoadForm();
    editor->show();
    editor->activateWindow();
    editor->Activate();
    // Lets the shown, activated window settle before the test acts.
    QApplication::processEvents();
    return *editor;
}

void FormEditTest::Type(const QStringList& labels)
{
    // Replaces any answers left unused and starts a new record of questions.
    fLabels = labels;
    Asked.clear();
}

std::string FormEditTest::Rows()
{
    // Ordered by key, so two snapshots compare line by line.
    zdb::TStatement rows = connection.Prepare("SELECT * FROM T_FORM_FIELDS ORDER BY PK_FORM_FIELD");
    QStringList lines;
    while (rows.Next()) {
        QStringList line;
        for (int i = 0; i < rows.ColumnCount(); ++i)
            line << rows.ColumnName(i) + '=' + rows.StoredValue(i).toString();
        lines << line.join(' ');
    }
    return lines.join('\n').toStdString();
}

int FormEditTest::CountRows(const QString& where)
{
    return connection.Scalar("SELECT COUNT(*) FROM T_FORM_FIELDS WHERE " + where).toInt();
}

TControlField* FormEditTest::Control(const QString& name) const
{
    // Gives nullptr when no control has that name, which tests use to check deletions.
    for (TControlField* control : editor->Controls())
        if (control->Name() == name)
            return control;
    return nullptr;
}

void FormEditTest::Frame(TControlField* control)
{
    editor->SelectControl(control);
    // Processes the events that selecting queues, as a click would.
    QApplication::processEvents();
}
