/*
 * Edits one statistics query: its form, its category, its icon and its ordered grouping fields
 * with their sort modes. fFields is the model. Every tool action goes through Change, which
 * applies the edit, marks the editor modified and rebuilds the tree from the model. Load fills the
 * widgets from fStore while fLoading mutes their signals. Save writes the form, category, icon and
 * grouping fields and refreshes the object list after a category change. The tool panel is lent to
 * the host on Activate and taken back on destruction.
 */
#include "UQStatEdit.h"

#include "DesignObjects.h"
#include "MessageBox.h"
#include "QStatIcons.h"
#include "ULang.h"
#include "UObjectCreate.h"
#include "UQStatSort.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each field item keeps its field id in column 0 under this role. Headings carry none, so they
// read as 0.
constexpr int kFieldRole = Qt::UserRole;

QToolButton* ToolButton(QAction* action)
{
    auto button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

} // namespace

TfrmQStatEdit::TfrmQStatEdit(TEditHost host, QWidget* parent)
    : TEditor(parent)
    , fHost(std::move(host))
    , fStore(*fHost.Connection)
{
    setObjectName(QStringLiteral("frmQStatEdit"));
    AskPictureFileName = [this] { return OpenPictureDialog(this); };
    CreateActions();

    lvFields = new QTreeWidget;
    lvFields->setObjectName(QStringLiteral("lvFields"));
    lvFields->setColumnCount(3);
    lvFields->setHeaderHidden(true);
    lvFields->setRootIsDecorated(false);
    lvFields->setIconSize(QSize(24, 24));
    lvFields->setContextMenuPolicy(Qt::CustomContextMenu);
    lvFields->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StatGroup = new QTreeWidgetItem(lvFields);
    FreeGroup = new QTreeWidgetItem(lvFields);
    // Headings are enabled but not selectable, so SelectedField never returns a heading.
    for (QTreeWidgetItem* group : { StatGroup, FreeGroup }) {
        group->setFirstColumnSpanned(true); // a heading is not cut to the width of the field names
        group->setFlags(Qt::ItemIsEnabled);
        group->setSizeHint(0, QSize(0, 40));
        QFont font = group->font(0);
        font.setBold(true);
        group->setFont(0, font);
    }
    connect(lvFields, &QTreeWidget::itemSelectionChanged, this, &TfrmQStatEdit::UpdateActions);
    connect(lvFields, &QTreeWidget::itemDoubleClicked, this, [this] { actToggle->trigger(); });
    connect(lvFields, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The sort menu opens only over a grouping field.
        if (fFields.GroupingIndex(SelectedField()) >= 0)
            ppSortMode->popup(lvFields->viewport()->mapToGlobal(at));
    });

    pcProperties = new QTabWidget;
    pcProperties->setObjectName(QStringLiteral("pcProperties"));
    pcProperties->setFixedWidth(320);
    pcProperties->addTab(CreateProperties(), QString());

    auto layout = new QHBoxLayout(this);
    layout->addWidget(lvFields, 1);
    layout->addWidget(pcProperties);

    // The panel stays hidden until Activate lends it to the host.
    pnTools = AdoptToolPanel(new QWidget(this));
    pnTools->setObjectName(QStringLiteral("pnTools"));
    auto tools = new QHBoxLayout(pnTools);
    tools->setContentsMargins(2, 2, 2, 2);
    for (QAction* action : { actToggle, actUp, actDown })
        tools->addWidget(ToolButton(action));
    for (QAction* action : actModeSort)
        tools->addWidget(ToolButton(action));
    tools->addStretch(1);
    pnTools->hide();
}

TfrmQStatEdit::~TfrmQStatEdit()
{
    // The tools go back to the host when the editor is destroyed.
    fHost.HideTools();
}

void TfrmQStatEdit::Run(const std::function<void()>& command) const
{
    fHost.Run(command);
}

void TfrmQStatEdit::CreateActions()
{
    // Every action runs its edit through Change, so marking modified and refreshing the list
    // follow each command.
    const auto action = [this](const char* name, QIcon icon, const std::function<void()>& change) {
        auto a = new QAction(icon, QString(), this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, change] { Change(change); });
        return a;
    };
    actToggle = action("actToggle", StatFieldIcon(true), [this] { fFields.Toggle(SelectedField()); });
    actUp = action("actUp", style()->standardIcon(QStyle::SP_ArrowUp), [this] { fFields.Up(SelectedField()); });
    actDown = action("actDown", style()->standardIcon(QStyle::SP_ArrowDown), [this] { fFields.Down(SelectedField()); });
    ppSortMode = new QMenu(this);
    ppSortMode->setObjectName(QStringLiteral("ppSortMode"));
    // Commands 0 to 3 are named 1 to 4. StatSortStored turns a command into the stored sort mode.
    for (int command = 0; command < 4; ++command) {
        const QByteArray name = "actModeSort" + QByteArray::number(command + 1);
        actModeSort[command] = action(name.constData(), SortModeIcon(command),
            [this, command] { fFields.SetSortMode(SelectedField(), StatSortStored(command)); });
        ppSortMode->addAction(actModeSort[command]);
    }
}

QWidget* TfrmQStatEdit::CreateProperties()
{
    tsProperties = new QWidget;
    tsProperties->setObjectName(QStringLiteral("tsProperties"));
    auto form = new QFormLayout(tsProperties);
    const auto label = [](const char* name) {
        auto l = new QLabel;
        l->setObjectName(QLatin1String(name));
        return l;
    };
    cbxForm = new QComboBox;
    cbxForm->setObjectName(QStringLiteral("cbxForm"));
    connect(cbxForm, &QComboBox::currentIndexChanged, this, [this] { Run([this] { cbxFormChange(); }); });
    form->addRow(label("lbForm"), cbxForm);
    cbxCategory = new QComboBox;
    cbxCategory->setObjectName(QStringLiteral("cbxCategory"));
    cbxCategory->setEditable(true);
    connect(cbxCategory, &QComboBox::currentTextChanged, this, [this] {
        // Filling the box during Load must not mark the query modified.
        if (fLoading)
            return;
        fCategoryChanged = true;
        SetModified();
    });
    form->addRow(label("lbCategory"), cbxCategory);

    imgIcon = new QLabel;
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setFixedSize(34, 34);
    imgIcon->setFrameShape(QFrame::Box);
    imgIcon->setScaledContents(true);
    imgIcon->setAlignment(Qt::AlignCenter);
    btnSelectIcon = new QToolButton;
    btnSelectIcon->setObjectName(QStringLiteral("btnSelectIcon"));
    connect(btnSelectIcon, &QToolButton::clicked, this, [this] {
        Run([this] {
            TPictureData icon;
            // When no file is read, nothing changes.
            if (!ReadIconFile(this, AskPictureFileName(), Language.FormText(this, "msgIconSizeWarning"), icon))
                return;
            SetIcon(icon);
            SetModified();
        });
    });
    btnEraseIcon = new QToolButton;
    btnEraseIcon->setObjectName(QStringLiteral("btnEraseIcon"));
    connect(btnEraseIcon, &QToolButton::clicked, this, [this] {
        // Empty picture data clears the icon.
        SetIcon({});
        SetModified();
    });
    auto icon = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { imgIcon, btnSelectIcon, btnEraseIcon })
        icon->addWidget(w);
    icon->addStretch();
    form->addRow(label("lbIcon"), icon);
    return tsProperties;
}

void TfrmQStatEdit::Translate()
{
    TEditor::Translate();
    pcProperties->setTabText(0, Language.FormText(this, "tsProperties.Caption"));
    StatGroup->setText(0, Language.FormText(this, "StatGroup"));
    FreeGroup->setText(0, Language.FormText(this, "FreeGroup"));
}

void TfrmQStatEdit::showEvent(QShowEvent* event)
{
    // Texts are translated before the base class shows the editor.
    Translate();
    TEditor::showEvent(event);
}

void TfrmQStatEdit::Load()
{
    // Clearing and filling the boxes fires their signals. fLoading keeps those signals from
    // marking the query modified or switching the form, and the flags are reset at the end.
    fLoading = true;
    const TQStatProps props = fStore.Props(fHost.ObjectId);
    cbxCategory->clear();
    cbxCategory->addItems(TObjectCreation(*fHost.Connection, otQStat).Categories(QString()));
    cbxCategory->setCurrentText(props.Category);
    fFormId = props.FormId;
    cbxForm->clear();
    for (const auto& [caption, id] : fStore.Forms())
        cbxForm->addItem(caption, id);
    // A form that is not listed gives index -1 and leaves the box without a selection.
    cbxForm->setCurrentIndex(cbxForm->findData(fFormId));
    SetIcon(props.Icon);
    fFields = fStore.Fields(fHost.ObjectId, fFormId);
    FillList();
    fLoading = false;
    fModified = false;
    fCategoryChanged = false;
}

// The list shows the grouping fields and the candidates of the model, keeping the selection.
void TfrmQStatEdit::FillList()
{
    // The selection is remembered by field id, because the items are rebuilt below.
    const int selected = SelectedField();
    // Signals are blocked while items are deleted and added, so itemSelectionChanged does not fire
    // on a half-built list. The earlier blocking state is restored afterwards.
    const bool blocked = lvFields->blockSignals(true);
    for (QTreeWidgetItem* group : { StatGroup, FreeGroup })
        qDeleteAll(group->takeChildren());
    const auto add = [this](QTreeWidgetItem* group, const TQStatField& f, bool grouping) {
        auto item = new QTreeWidgetItem(group);
        item->setText(0, f.Caption);
        item->setIcon(0, StatFieldIcon(grouping));
        item->setText(1, FieldTypeName(f.Type));
        if (grouping)
            item->setIcon(2, SortModeIcon(StatSortCommandOf(f.SortMode)));
        item->setData(0, kFieldRole, f.FieldId);
    };
    for (const TQStatField& f : fFields.Grouping())
        add(StatGroup, f, true);
    for (const TQStatField& f : fFields.Candidates())
        add(FreeGroup, f, false);
    lvFields->expandAll();
    lvFields->blockSignals(blocked);
    // SelectField also runs UpdateActions, which the blocked signals skipped.
    SelectField(selected);
}

int TfrmQStatEdit::SelectedField() const
{
    const QList<QTreeWidgetItem*> items = lvFields->selectedItems();
    // 0 means nothing is selected.
    return items.isEmpty() ? 0 : items.first()->data(0, kFieldRole).toInt();
}

void TfrmQStatEdit::SelectField(int fieldId)
{
    lvFields->clearSelection();
    for (QTreeWidgetItem* group : { StatGroup, FreeGroup })
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->data(0, kFieldRole).toInt() == fieldId) {
                group->child(i)->setSelected(true);
                lvFields->setCurrentItem(group->child(i));
            }
    UpdateActions();
}

void TfrmQStatEdit::UpdateActions()
{
    const int field = SelectedField();
    const bool grouping = fFields.GroupingIndex(field) >= 0;
    // Toggling needs any field. Moving is decided by the model. Sort commands apply only to
    // grouping fields.
    actToggle->setEnabled(field != 0);
    actUp->setEnabled(fFields.CanUp(field));
    actDown->setEnabled(fFields.CanDown(field));
    for (QAction* action : actModeSort)
        action->setEnabled(grouping);
}

void TfrmQStatEdit::Change(const std::function<void()>& change)
{
    change();
    SetModified();
    FillList();
}

// Another form: its candidates alone, since the grouping fields belong to the previous form.
void TfrmQStatEdit::cbxFormChange()
{
    // Changes during Load, an empty box, or a reselected current form change nothing.
    if (fLoading || cbxForm->currentIndex() < 0 || cbxForm->currentData().toInt() == fFormId)
        return;
    fFormId = cbxForm->currentData().toInt();
    // The grouping starts empty and every field of the new form is a candidate.
    fFields = TQStatFieldList({}, fStore.Candidates(fFormId, {}));
    SetModified();
    FillList();
}

void TfrmQStatEdit::SetIcon(const TPictureData& icon)
{
    // An icon without an extension counts as none, so fIcon is either empty or has an extension.
    fIcon = icon.Extension.isEmpty() ? TPictureData() : icon;
    imgIcon->setPixmap(IconPixmap(fIcon));
}

void TfrmQStatEdit::Save()
{
    // Only the grouping fields are stored; candidates are not saved.
    fStore.Save(fHost.ObjectId, { fFormId, cbxCategory->currentText(), fIcon }, fFields.Grouping());
    fModified = false;
    // The object list is refreshed only after the category changed.
    if (fCategoryChanged) {
        fCategoryChanged = false;
        // fModified is cleared only if fStore.Save returned without throwing.
        fHost.RefreshObjects();
    }
}

void TfrmQStatEdit::Activate()
{
    // The host's save command runs Save through Run.
    fHost.LendTools(pnTools, nullptr, [this] { Run([this] { Save(); }); }, QString(),
        Language.FormText(this, "AdditionalsTools.Main"), Language.FormText(this, "AdditionalsTools.Theme"));
    UpdateActions();
}

bool TfrmQStatEdit::CloseQuery()
{
    // An unmodified query closes at once. Otherwise ConfirmClose gets the save command and reads
    // fModified afterwards, which stays true when the save threw.
    return !fModified
        || ConfirmClose(Language.FormText(this, "msgSaveConfirm"), [this] { Run([this] { Save(); }); },
            [this] { return fModified; });
}
