/*
 * Builds a fresh design for each test, holding a Clients form with NAME and CITY fields and a view
 * created on it. It then opens view editors on a host whose callbacks record what the editor does:
 * the save action it lends to additional tools, a count of refreshes, and commands run through the
 * errors guard. Helpers tick columns in the CLIENTS table window, read a column of a stored view,
 * and insert further views.
 */
#include "ViewEditFixture.h"

#include "TCheckListBoxEx.h"
#include "TSQLForm.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UViewCreation.h"

#include <QApplication>

ViewEditTest::ViewEditTest()
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(StagePath("Langs/English.lng"));
    WriteNewDesign(dir.Path("d.rivo"));
    OpenForTest(design, dir.Path("d.rivo"));
    formId = AddTestForm(design, "Clients", "Sales", 1);
    design.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) VALUES "
                   "(:F, 'NAME', 1, 'Name', 1), (:F, 'CITY', 1, 'City', 2)",
        { { "F", formId } });
    viewId = CreateView(design, "Client list", "Lists", formId);
    errors.Silent = [] { return false; };
}

ViewEditTest::~ViewEditTest()
{
    // The editor is released before the fixture's other members are destroyed.
    editor.reset();
}

TfrmViewEdit& ViewEditTest::Open(int id)
{
    // Any earlier editor is destroyed before a new one loads the view.
    editor.reset();
    TEditHost host;
    host.Connection = &design;
    host.ObjectId = id;
    host.ShowAdditionalTools = [this](QWidget*, QWidget*, std::function<void()> save, const QString&, const QString&,
                                   const QString&) { lentSave = std::move(save); };
    host.Refresh = [this] { ++refreshes; };
    host.Guard = [this](const std::function<void()>& command) { errors.Guard(command); };
    editor = std::make_unique<TfrmViewEdit>(host);
    editor->resize(1100, 650);
    editor->LoadView();
    editor->show();
    editor->Activate();
    QApplication::processEvents();
    return *editor;
}

void ViewEditTest::Check(int item, bool checked)
{
    TCheckListBoxEx* window = editor->SQLForm->TableWindow("CLIENTS");
    ASSERT_NE(window, nullptr);
    window->List()->item(item)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QVariant ViewEditTest::Value(const QString& column, int id)
{
    // A negative id reads the fixture's own view. The column name is put into the query text as
    // given.
    return design.Scalar("SELECT " + column + " FROM T_VIEW WHERE PK_VIEW=:ID", { { "ID", id < 0 ? viewId : id } });
}

int ViewEditTest::AddView(const QString& caption, const QString& source)
{
    design.Execute("INSERT INTO T_VIEW (CAPTION, CATEGORY, QUERY_SRC, FVISIBLE) VALUES (:C, 'Lists', :S, true)",
        { { "C", caption }, { "S", source } });
    // Returns the key of the inserted view for use with Open and Value.
    return int(design.LastInsertId());
}
