/*
 * Builds a tool dialog whose two-column tree holds a visible caption and a hidden value for each
 * row. Scripts fill it with Add and query it with Exists and Count, then Choose shows it modally
 * and returns column 1 of the selected row. actOkUpdate enables OK only while a row is selected,
 * and a double click accepts through the same check. PickListOf finds the dialog among main's
 * direct children by object name, so later calls return the same instance with its rows.
 */
#include "UPickList.h"

#include "DialogParts.h"
#include "ULang.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmPickList::TfrmPickList(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("frmPickList");
    resize(331, 238);
    auto layout = new QVBoxLayout(this);
    lvPickList = new QTreeWidget;
    lvPickList->setObjectName("lvPickList");
    lvPickList->setColumnCount(2);
    lvPickList->setHeaderHidden(true);
    lvPickList->setRootIsDecorated(false);
    lvPickList->setColumnWidth(0, 300);
    // Column 1 holds the value that Choose returns. It stays hidden so the user sees captions
    // only.
    lvPickList->setColumnHidden(1, true);
    lvPickList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPickList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPickList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(lvPickList);
    AddOkCancel(this, layout, btnOk, btnCancel);
    connect(lvPickList, &QTreeWidget::itemSelectionChanged, this, &TfrmPickList::actOkUpdate);
    // A double click accepts only when OK is enabled, so it follows the same rule as the button.
    connect(lvPickList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnOk->isEnabled())
            accept();
    });
    Language.TranslateForm(this);
    // Run once here so OK starts disabled while the list is empty.
    actOkUpdate();
}

void TfrmPickList::actOkUpdate()
{
    btnOk->setEnabled(!lvPickList->selectedItems().isEmpty());
}

void TfrmPickList::Clear()
{
    lvPickList->clear();
}

void TfrmPickList::Add(const QString& caption, const QString& value)
{
    lvPickList->addTopLevelItem(new QTreeWidgetItem({ caption, value }));
}

bool TfrmPickList::Exists(const QString& caption) const
{
    // Linear scan with an exact QString comparison, so "Apple" and "apple" count as different
    // captions.
    for (int i = 0; i < lvPickList->topLevelItemCount(); ++i)
        if (lvPickList->topLevelItem(i)->text(0) == caption)
            return true;
    return false;
}

int TfrmPickList::Count() const
{
    return lvPickList->topLevelItemCount();
}

QString TfrmPickList::Choose(const QString& caption)
{
    // The form is translated again at every showing, not only when it is constructed.
    Language.TranslateForm(this);
    setWindowTitle(caption);
    if (exec() != QDialog::Accepted)
        return QString();
    const QList<QTreeWidgetItem*> chosen = lvPickList->selectedItems();
    // An accepted dialog with no selection still returns an empty string.
    return chosen.isEmpty() ? QString() : chosen.first()->text(1);
}

TfrmPickList& PickListOf(QWidget& main)
{
    // Only direct children are searched, and the match relies on the object name set in the
    // constructor. A pick list nested deeper would not be found, and a second one would be made.
    if (auto list = main.findChild<TfrmPickList*>("frmPickList", Qt::FindDirectChildrenOnly))
        return *list;
    // The new dialog is parented to main, so main owns and later deletes it.
    return *new TfrmPickList(&main);
}
