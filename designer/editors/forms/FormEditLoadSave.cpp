// Loading the designed form onto the surface and writing it back.
#include "UFormEdit.h"

#include "EditorParts.h"
#include "FormRules.h"
#include "FormStore.h"
#include "ULang.h"
#include "UObjSizer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

QList<TDesignSurface*> TfrmFormEdit::Pages() const
{
    QList<TDesignSurface*> pages;
    // Pages are added as TDesignSurface by AddPage, hence the unchecked cast.
    for (int i = 0; i < pcForm->count(); ++i)
        pages << static_cast<TDesignSurface*>(pcForm->widget(i));
    return pages;
}

QList<TControlField*> TfrmFormEdit::Controls() const
{
    // Controls come page by page, each page in its DesignControls order; design controls that are
    // not TControlField are skipped.
    QList<TControlField*> controls;
    for (TDesignSurface* page : Pages())
        for (TGraphicControlMultiSel* control : page->DesignControls())
            if (auto* field = qobject_cast<TControlField*>(control))
                controls << field;
    return controls;
}

TDesignSurface* TfrmFormEdit::AddPage(const QString& title)
{
    auto* page = new TDesignSurface;
    // The object name numbers from the count before adding, e.g. a page added to two existing
    // pages becomes tsPage3.
    page->setObjectName(QStringLiteral("tsPage%1").arg(pcForm->count() + 1));
    connect(page, &TDesignSurface::Clicked, this, [this] { ResetSelection(); });
    pcForm->addTab(page, title);
    return page;
}

TControlField* TfrmFormEdit::NewControl(TDesignSurface* page)
{
    return Adopt(new TControlField(sbForm, page));
}

void TfrmFormEdit::ApplyRow(TControlField* control, const TFieldRow& row)
{
    control->SetPkFormField(row.PkFormField);
    control->SetFkFormField(row.FkFormField);
    control->SetFieldType(FieldTypeFromValue(row.FieldType));
    // Rows store names without the underscore that control names carry; an empty stored name
    // leaves the name the control was created with.
    if (!row.FieldName.isEmpty())
        control->SetName(QLatin1Char('_') + row.FieldName);
    control->SetCaption(row.Caption);
    control->SetRequired(row.Required);
    control->SetAUnique(row.AUnique);
    control->SetUppercase(row.Uppercase);
    control->SetListType(TListType(row.ListType));
    control->SetUseIntegrity(row.UseIntegrity);
    // Stored values are converted by field type, the reverse of StoredValues in RowOf.
    control->SetValues(ValuesOfStored(control->FieldType(), row.Values));
    control->SetDefaultValue(row.DefaultValue);
    control->SetCurrencyString(row.CurrencyString);
    control->SetUseSysCurrency(row.UseSysCurrency);
    control->setVisible(row.Visible);
    control->SetLocked(row.Locked);
    control->SetFieldEnabled(row.Enabled);
    control->SetReadOnly(row.ReadOnly);
    control->SetBounds(QRect(row.Left, row.Top, row.Width, row.Height));
    control->SetPictureAttrs(IntToPictureAttrs(row.PictureAttrs));
    control->SetPictureType(row.PictureType);
    // The picture file is set only for a fixed image whose picture type is stored.
    if (control->FieldType() == TDesignFieldType::FixedImage && !row.PictureType.isEmpty())
        control->SetPictureFile(row.Picture);
}

void TfrmFormEdit::LoadForm()
{
    // The scroll box stays hidden while pages and controls are rebuilt and is shown again at the
    // end.
    sbForm->hide();
    TFormStore store(*fHost.Connection);
    const TFormProps form = store.LoadForm(fHost.ObjectId, Language.FormText(this, "msgTabsMain"));
    {
        // With pcForm's signals blocked, deleting and adding tabs runs no pcFormChange until the
        // form is whole; pcFormChange is then called once after the block.
        const QSignalBlocker quiet(pcForm);
        // The sizer is detached before the pages holding its control are deleted.
        ObjectSizer->Detach();
        while (pcForm->count() > 0)
            delete pcForm->widget(0);
        pcForm->setFixedSize(form.Width, form.Height);
        // fPropsGuard marks changes made by code, so the widgets' handlers do not take them for
        // user edits.
        fPropsGuard = true;
        cbxCategory->setCurrentText(form.Category);
        ckFVisible->setChecked(form.Visible);
        fPropsGuard = false;
        SetIcon({ form.Icon, form.IconType });
        fXmlAction = form.XmlAction;
        fJsAction = form.JsAction;
        // The stored tab position is clamped to the four entries of cbxTabsPos, 0 to 3; e.g. a
        // stored 7 gives 3.
        fTabsPos = qBound(0, form.TabsPos, 3);
        lbxTabs->clear();
        for (const QString& title : form.Tabs) {
            AddPage(title);
            lbxTabs->addItem(title);
        }
        cbxTabsPos->setCurrentIndex(fTabsPos);

        const QList<TDesignSurface*> pages = Pages();
        for (const TFieldRow& row : store.LoadFields(fHost.ObjectId))
            ApplyRow(NewControl(pages[PageOfParentTab(row.ParentTab, int(pages.size()))]), row);
        fPropsGuard = true;
        // The category set above is saved and put back, so refilling the list does not change it.
        const QString category = cbxCategory->currentText();
        cbxCategory->clear();
        cbxCategory->addItems(store.LoadCategories());
        cbxCategory->setCurrentText(category);
        fPropsGuard = false;
        pcForm->setCurrentIndex(0);
    }
    // These calls bring the shown surface, the tab editor, the tab bar and the position in line
    // with the loaded form. cbxTabsPosChange calls SetModified, so fModified is cleared only after
    // them.
    pcFormChange();
    lbxTabs->setCurrentRow(0);
    lbxTabsClick();
    cbxTabsPosChange();
    FillFormList();
    fModified = false;
    fRefreshObjects = false;
    sbForm->show();
}

namespace {

// The field of `controls` that a View links to: the one chosen in the panel, else the one
// whose stored key it holds; none when that field was deleted.
const TControlField* ViewLink(const TControlField* view, const QList<TControlField*>& controls)
{
    // A field chosen in the panel wins over the stored key. The stored key is matched against each
    // field's PkFormField, and 0 means no link.
    if (view->LinkedField())
        return view->LinkedField();
    if (view->FkFormField() != 0)
        for (const TControlField* control : controls)
            if (control->PkFormField() == view->FkFormField())
                return control;
    return nullptr;
}

} // namespace

TFieldRow TfrmFormEdit::RowOf(TControlField* control, int order, int tabOrder, int page) const
{
    TFieldRow row;
    row.PkFormField = control->PkFormField();
    row.NOrder = order;
    row.TabOrder = tabOrder;
    row.ParentTab = page;
    row.Caption = control->GetCaption();
    row.FieldName = control->FieldName();
    row.FieldType = int(control->FieldType());
    row.Required = control->Required();
    row.AUnique = control->AUnique();
    row.Uppercase = control->Uppercase();
    row.UseIntegrity = control->UseIntegrity();
    row.UseSysCurrency = control->UseSysCurrency();
    row.Visible = !control->isHidden();
    row.Locked = control->Locked();
    row.Enabled = control->FieldEnabled();
    row.ReadOnly = control->ReadOnly();
    row.ListType = int(control->ListType());
    row.Values = StoredValues(control->FieldType(), control->Values());
    row.DefaultValue = control->DefaultValue();
    row.CurrencyString = control->CurrencyString();
    row.PictureType = control->PictureType();
    row.Top = control->y();
    row.Left = control->x();
    row.Width = control->width();
    row.Height = control->height();
    row.PictureAttrs = PictureAttrsToInt(control->PictureAttrs());
    row.Picture = control->PictureFile();
    row.FkFormField = control->FkFormField();
    return row;
}

TFormProps TfrmFormEdit::Props() const
{
    TFormProps form;
    form.Width = pcForm->width();
    form.Height = pcForm->height();
    form.Category = cbxCategory->currentText();
    form.Visible = ckFVisible->isChecked();
    form.IconType = fIcon.Extension;
    form.Icon = fIcon.Bytes;
    form.XmlAction = fXmlAction;
    form.JsAction = fJsAction;
    for (int i = 0; i < lbxTabs->count(); ++i)
        form.Tabs << lbxTabs->item(i)->text();
    form.TabsPos = fTabsPos;
    return form;
}

void TfrmFormEdit::SaveForm()
{
    if (pcMain->currentWidget() == tsAction)
        TakeActions();
    // Controls and their positions are gathered per page in the same order, so the tab orders from
    // TabOrders index like pages[p][i].
    QList<QList<QPoint>> positions;
    QList<QList<TControlField*>> pages;
    for (TDesignSurface* page : Pages()) {
        QList<TControlField*> controls;
        QList<QPoint> points;
        for (TGraphicControlMultiSel* design : page->DesignControls())
            if (auto* control = qobject_cast<TControlField*>(design)) {
                controls << control;
                points << control->pos();
            }
        pages << controls;
        positions << points;
    }
    const QList<QList<int>> tabOrders = TabOrders(positions);
    QList<TFieldRow> rows;
    QList<TControlField*> controls;
    for (int p = 0; p < pages.size(); ++p)
        for (int i = 0; i < pages[p].size(); ++i) {
            TControlField* control = pages[p][i];
            // NOrder is the control's index within its page, and ParentTab is the page index.
            rows << RowOf(control, i, tabOrders[p][i], p);
            controls << control;
        }
    // A View links to a field of this form: one not stored yet takes its key once it is
    // written, and a field deleted since leaves no key behind.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (controls[i]->FieldType() == TDesignFieldType::View) {
            const TControlField* linked = ViewLink(controls[i], controls);
            rows[i].FkFormField = linked ? linked->PkFormField() : 0;
            // rows and controls share one order, so FkRow is the linked field's index in both.
            if (linked && linked->PkFormField() == 0)
                rows[i].FkRow = int(controls.indexOf(linked));
        }
    // Save returns one key per row, read back below by row index.
    const QList<int> keys = TFormStore(*fHost.Connection).Save(fHost.ObjectId, Props(), rows, QDateTime::currentDateTime());
    for (int i = 0; i < controls.size(); ++i) {
        // Each control takes its stored key. A View linked to a newly written field takes that
        // field's key through FkRow; any other control keeps the key computed above.
        controls[i]->SetPkFormField(keys[i]);
        controls[i]->SetFkFormField(rows[i].FkRow >= 0 ? keys[rows[i].FkRow] : rows[i].FkFormField);
    }
    Saved();
}
