/*
 * Lets the user choose the join operator and the join type of one link, showing the table alias
 * and field at each end. SetLink fills the four name labels and checks the buttons whose ids match
 * the given indices. JoinOperator and JoinType read those ids back. Each id is the option's index
 * in JoinOperators or JoinTypes. Texts are translated in showEvent, on every show, and the layout
 * is then sized to them before the dialog appears.
 */
#include "TLinkDlg.h"

#include "ULang.h"
#include "VQBEngine.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TLinkDlg::TLinkDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LinkDlg"));
    setWindowTitle(QStringLiteral("Link Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // as large as its translated texts, not resizable
    auto* names = new QGridLayout;
    // Object names of the caption labels, which the translation fills.
    const char* labels[] = { "lbTable1", "lbField1", "lbTable2", "lbField2" };
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(labels[i]));
        fTexts[i] = new QLabel(this);
        fTexts[i]->setObjectName(QStringLiteral("StaticText") + QString::number(i + 1));
        fTexts[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        QFont bold = fTexts[i]->font();
        bold.setBold(true);
        fTexts[i]->setFont(bold);
        // Captions on even rows, values in the row below: i 0 and 1 go in row 0, columns 0 and 1;
        // i 2 and 3 go in row 2.
        names->addWidget(label, (i / 2) * 2, i % 2);
        names->addWidget(fTexts[i], (i / 2) * 2 + 1, i % 2);
    }
    layout->addLayout(names);

    auto* groups = new QHBoxLayout;
    auto* operators = new QGroupBox(this);
    operators->setObjectName(QStringLiteral("rgLinkJoinOp"));
    auto* operatorGrid = new QGridLayout(operators);
    fOperators = new QButtonGroup(this);
    // Three operators per column: operator 4 lands in row 1, column 1.
    for (int i = 0; i < int(JoinOperators.size()); ++i) {
        // The operator's own text, which the translation leaves as it is.
        auto* button = new QRadioButton(QLatin1String(JoinOperators.at(i)), operators);
        fOperators->addButton(button, i);
        operatorGrid->addWidget(button, i % 3, i / 3);
    }
    groups->addWidget(operators);
    auto* types = new QGroupBox(this);
    types->setObjectName(QStringLiteral("rgLinkJoinType"));
    auto* typeColumn = new QVBoxLayout(types);
    fTypes = new QButtonGroup(this);
    for (int i = 0; i < int(JoinTypes.size()); ++i) {
        // These buttons get their text only in showEvent.
        auto* button = new QRadioButton(types);
        fTypes->addButton(button, i);
        typeColumn->addWidget(button);
    }
    // The first join type is checked by default. No operator is checked until SetLink finds one,
    // so JoinOperator can return -1.
    fTypes->button(0)->setChecked(true);
    groups->addWidget(types, 1);
    layout->addLayout(groups);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TLinkDlg::SetLink(const QString& alias1, const QString& field1, const QString& alias2, const QString& field2,
    int joinOperator, int joinType)
{
    const QString texts[] = { alias1, field1, alias2, field2 };
    for (int i = 0; i < 4; ++i)
        fTexts[i]->setText(texts[i]);
    // An index with no button leaves the current choice as it is.
    if (QAbstractButton* b = fOperators->button(joinOperator))
        b->setChecked(true);
    if (QAbstractButton* b = fTypes->button(joinType))
        b->setChecked(true);
}

int TLinkDlg::JoinOperator() const { return fOperators->checkedId(); }

int TLinkDlg::JoinType() const { return fTypes->checkedId(); }

void TLinkDlg::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    const QString texts[] = {
        Language.SectionText("LinkDlg", "resJoinInner"),
        Language.SectionText("LinkDlg", "resJoinLeft"),
        Language.SectionText("LinkDlg", "resJoinRight"),
        Language.SectionText("LinkDlg", "resJoinFull"),
    };
    for (int i = 0; i < int(JoinTypes.size()); ++i)
        fTypes->button(i)->setText(texts[i]);
    // Sizes the fixed-size layout to the translated texts.
    layout()->activate(); // the size of these texts before the dialog shows
    QDialog::showEvent(event);
}
