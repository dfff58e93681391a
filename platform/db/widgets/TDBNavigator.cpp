/*
 * A row of tool buttons that moves through and edits the data set of a data source. An inner data
 * link forwards its notifications to UpdateButtons, which enables each button from the data set's
 * state, its record number and whether a row follows. A click runs the matching data set call and
 * then refreshes the buttons. Buttons are addressed throughout by the index of TNavigateBtn, in
 * the order of kButtons.
 */
#include "TDBNavigator.h"

#include "TDataSet.h"
#include "TDataSource.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace zdb {

class TDBNavigator::TLink : public TDataLink {
public:
    explicit TLink(TDBNavigator& navigator)
        : fNavigator(navigator)
    {
    }

protected:
    // Every notification from the link recomputes the buttons in the same way.
    void ActiveChanged() override { fNavigator.UpdateButtons(); }
    void DataSetChanged() override { fNavigator.UpdateButtons(); }
    void CurrentChanged() override { fNavigator.UpdateButtons(); }
    void StateChanged() override { fNavigator.UpdateButtons(); }

private:
    TDBNavigator& fNavigator;
};

namespace {

    struct TButtonDef {
        const char* Name;
        const char* Glyph;
    };
    // Entries follow TNavigateBtn order, since button i is built from entry i and its click passes
    // TNavigateBtn(i).
    const TButtonDef kButtons[kNavigateBtnCount] = {
        { "nbFirst", "|\u25c0" },
        { "nbPrior", "\u25c0" },
        { "nbNext", "\u25b6" },
        { "nbLast", "\u25b6|" },
        { "nbInsert", "+" },
        { "nbDelete", "\u2212" },
        { "nbEdit", "\u25b2" },
        { "nbPost", "\u2714" },
        { "nbCancel", "\u2716" },
        { "nbRefresh", "\u21bb" },
    };

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent)
    : QWidget(parent)
    , fLink(std::make_unique<TLink>(*this))
{
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < kNavigateBtnCount; ++i) {
        auto button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(kButtons[i].Name));
        button->setText(QString::fromUtf8(kButtons[i].Glyph));
        button->setMinimumWidth(26);
        // Capturing the index ties each button to its TNavigateBtn value.
        connect(button, &QToolButton::clicked, this, [this, i] { BtnClick(TNavigateBtn(i)); });
        layout->addWidget(button);
        fButtons[i] = button;
    }
    layout->addStretch(1);
    // With no data source set yet, every button starts disabled.
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::SetDataSource(TDataSource* source)
{
    fLink->SetDataSource(source);
    UpdateButtons();
}

TDataSource* TDBNavigator::DataSource() const
{
    return fLink->DataSource();
}

void TDBNavigator::SetVisibleButtons(std::initializer_list<TNavigateBtn> buttons)
{
    // Only the listed buttons stay visible; an empty list hides them all.
    for (QToolButton* button : fButtons)
        button->setVisible(false);
    for (TNavigateBtn button : buttons)
        fButtons[int(button)]->setVisible(true);
}

void TDBNavigator::SetHints(const QStringList& hints)
{
    // Hints apply by index. Extra hints are ignored, and buttons beyond the list keep their
    // tooltips.
    for (int i = 0; i < kNavigateBtnCount && i < hints.size(); ++i)
        fButtons[i]->setToolTip(hints[i]);
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    TDataSource* source = fLink->DataSource();
    TDataSet* dataSet = fLink->DataSet();
    // Clicks do nothing while there is no active data set.
    if (!source || !dataSet || !dataSet->Active())
        return;
    source->Guard([&] {
        // Cancel skips this step, since it discards the edit anyway.
        if (button != TNavigateBtn::nbCancel)
            dataSet->UpdateRecord(); // what a grid's open cell holds goes first
        switch (button) {
        case TNavigateBtn::nbFirst:
            dataSet->First();
            break;
        case TNavigateBtn::nbPrior:
            dataSet->Prior();
            break;
        case TNavigateBtn::nbNext:
            dataSet->Next();
            break;
        case TNavigateBtn::nbLast:
            dataSet->Last();
            break;
        case TNavigateBtn::nbInsert:
            dataSet->Insert();
            break;
        case TNavigateBtn::nbDelete:
            // With no ConfirmDelete set, the row is deleted without asking.
            if (!ConfirmDelete || ConfirmDelete())
                dataSet->Delete();
            break;
        case TNavigateBtn::nbEdit:
            dataSet->Edit();
            break;
        case TNavigateBtn::nbPost:
            dataSet->Post();
            break;
        case TNavigateBtn::nbCancel:
            dataSet->Cancel();
            break;
        case TNavigateBtn::nbRefresh:
            dataSet->Refresh();
            break;
        }
    });
    // The buttons are recomputed after the action, since the record and the state may have
    // changed.
    UpdateButtons();
}

void TDBNavigator::UpdateButtons()
{
    TDataSet* dataSet = fLink->DataSet();
    const bool active = dataSet && dataSet->Active();
    const bool browsing = active && dataSet->State() == TDataSetState::Browse;
    // Any state other than Browse counts as editing, which enables Post and Cancel.
    const bool editing = active && !browsing;
    const bool empty = !active || dataSet->IsEmpty();
    const bool canModify = active && dataSet->CanModify();
    const int recNo = active ? dataSet->RecNo() : 0;
    const bool up = browsing && recNo > 1;
    bool down = false;
    try {
        // Next and Last are enabled when FetchRows from the current record number returns a row.
        down = browsing && !empty && dataSet->FetchRows(recNo, 1) > 0;
    } catch (const std::exception&) {
        down = true; // the move will tell
    }
    // First and Prior need a record before the current one, and Next and Last a following one.
    // Insert needs a modifiable data set in Browse, and Delete and Edit need a row as well. Post
    // and Cancel need editing, and Refresh needs browsing.
    const bool enabled[kNavigateBtnCount] = { up, up, down, down, canModify && browsing,
        canModify && browsing && !empty, canModify && browsing && !empty, editing, editing, browsing };
    for (int i = 0; i < kNavigateBtnCount; ++i)
        fButtons[i]->setEnabled(enabled[i]);
}

} // namespace zdb
