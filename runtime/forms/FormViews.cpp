// The views embedded in a form: one page per view, filtered to the rows of the form's record.
#include "UForm.h"

#include "Connection.h"
#include "MainViewHost.h"
#include "MessageBox.h"
#include "UIView.h"
#include "ULang.h"
#include "UMain.h"

#include <QTabWidget>
#include <QVBoxLayout>

// Builds one tab per view id listed in the field's Values, separated by spaces. All the tabs share
// one view host, created on first use. For example, Values " 12  7" gives two tabs: view 12, then
// view 7. The key field named by RelatedField is looked up once for every tab. Each view's own
// link column is then found among the form fields that point at that key field and whose form's
// table is the view's id table.
QWidget* TfrmForm::CreateViewField(const TFormField& field, QWidget* page)
{
    if (!fViewHost)
        fViewHost = std::make_unique<TMainViewHost>(fMain);
    zdb::TConnection& design = fMain.ADOConnection;
    TSubFormInfo link;
    link.KeyFieldId = field.RelatedField;
    link.KeyFieldName = design
                            .Scalar(QStringLiteral("SELECT FIELD_NAME FROM T_FORM_FIELDS WHERE PK_FORM_FIELD=:PK_FORM_FIELD"),
                                { { "PK_FORM_FIELD", field.RelatedField } })
                            .toString();
    auto views = new QTabWidget(page);
    for (const QString& id : field.Values.trimmed().split(' ', Qt::SkipEmptyParts)) {
        const QString caption = design
                                    .Scalar(QStringLiteral("SELECT CAPTION FROM T_VIEW WHERE PK_VIEW=:PK_VIEW"),
                                        { { "PK_VIEW", id.toInt() } })
                                    .toString();
        auto sheet = new QWidget;
        views->addTab(sheet, caption);
        auto layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        auto view = new TfrmIView(*fViewHost, id.toInt(), sheet);
        layout->addWidget(view);
        // A form opened from this view goes to LinkOpenedForm, which gives that form's new records
        // this record's key.
        view->OnOpenForm = [this](TfrmIView& from, QWidget* opened) { LinkOpenedForm(from, opened); };
        view->SubFormInfo = link;
        view->Embedded = true;
        fViews << view;
        fMain.Guard([view] { view->FormShow(); });
        // When no such field is found, LinkFieldName stays empty, and the next LinkViews pass
        // marks the view Broken and reports it.
        view->SubFormInfo.LinkFieldName
            = design
                  .Scalar(QStringLiteral("SELECT FIELD_NAME FROM T_FORM_FIELDS, T_FORM WHERE FK_FORM_FIELD=:FK_FORM_FIELD "
                                         "AND FK_FORM=PK_FORM AND TABLE_NAME=:TABLE_NAME"),
                      { { "FK_FORM_FIELD", link.KeyFieldId }, { "TABLE_NAME", view->FindIdTable() } })
                  .toString();
    }
    return views;
}

// Each linked view shows the rows whose link column holds this record's key, bound in the key's
// type. The first link error of a view is shown and ends the pass; that view is no longer linked.
void TfrmForm::LinkViews()
{
    const zdb::TDataSet& table = fData->Table;
    if (!table.Active())
        return;
    for (TfrmIView* view : fViews) {
        TSubFormInfo& link = view->SubFormInfo;
        // Views with no key field or that are not prepared are skipped only for this pass. Broken
        // views are skipped in every later pass.
        if (link.KeyFieldName.isEmpty() || link.Broken || !view->Prepared())
            continue;
        if (link.LinkFieldName.isEmpty()) {
            link.Broken = true;
            ErrorBox(this, Language.FormText(this, "msgLinkedFiedNotFoundInChildTable"));
            return;
        }
        try {
            const zdb::TField* key = table.FindField(link.KeyFieldName);
            // A key column missing from the table is thrown here, so it is caught and reported by
            // the same handler as a failing SetLink.
            if (!key)
                throw EZidoError(link.KeyFieldName);
            // An empty table links with a null QVariant instead of reading the key of a record
            // that does not exist.
            view->SetLink(table.IsEmpty() ? QVariant() : key->Value());
        } catch (const std::exception&) {
            link.Broken = true;
            ErrorBox(this, Language.FormText(this, "msgViewFieldNotFoundInView").arg(link.LinkFieldName, link.Caption));
            return;
        }
    }
}

void TfrmForm::RefreshViews()
{
    // Called after each post and each delete of this form's record, so the views reflect the
    // change.
    for (TfrmIView* view : fViews)
        fMain.Guard([view] { view->FormActivate(); });
}

// A form opened from a linked view gives new records this record's key.
void TfrmForm::LinkOpenedForm(TfrmIView& view, QWidget* opened)
{
    const TSubFormInfo& link = view.SubFormInfo;
    auto form = qobject_cast<TfrmForm*>(opened);
    // The key is read only from an open table. A window that is not a TfrmForm, a missing key
    // column or an empty link column leaves the opened form unchanged.
    const zdb::TField* key = fData->Table.Active() ? fData->Table.FindField(link.KeyFieldName) : nullptr;
    if (form && key && !link.LinkFieldName.isEmpty())
        form->Data().SetDefaultValue(link.LinkFieldName, key->Value());
}
