/*
 * Runs the parameter dialog for view queries. Execute hands PrepareViewQuery a callback that
 * records the parameter names and the query's parameter column types, then calls Ask. Ask builds
 * one labelled line edit per name in the scroll area and shows the dialog modally. OK accepts only
 * when ValuesRead can convert every typed text to its parameter's type, while Cancel sets
 * Cancelled before rejecting. fEdits, fNames and fTypes are shared by Ask and ValuesRead and
 * describe the dialog shown last.
 */
#include "USQLParameters.h"

#include "FieldError.h"
#include "MessageBox.h"
#include "TDataSet.h"
#include "UDbErrors.h"
#include "ULang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmSQLParameters::TfrmSQLParameters(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmSQLParameters");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(429, 363);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    sbContainer = new QScrollArea;
    sbContainer->setObjectName("sbContainer");
    sbContainer->setWidgetResizable(true);
    layout->addWidget(sbContainer, 1);
    btnOK = new QPushButton("btnOK");
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("btnCancel");
    btnCancel->setObjectName("btnCancel");
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (ValuesRead())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // Cancelled lets Ask tell a Cancel click apart from closing the window. Both reject, but
        // only Cancel yields no list.
        Cancelled = true;
        reject();
    });
}

void TfrmSQLParameters::showEvent(QShowEvent* event)
{
    // Translation runs at each showing, after Ask has already built the edits for this query.
    Language.TranslateForm(this);
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

bool TfrmSQLParameters::Execute(zdb::TQueryDataSet& query, const QString& sql, QList<TFieldInfo>* infos)
{
    // Reset first so a Cancel from an earlier query does not carry over into this one.
    Cancelled = false;
    return PrepareViewQuery(query, sql, infos, ParamValues, [this, &query](const QStringList& names) {
        fNames = names;
        // fTypes is keyed by upper-case parameter names, which is why ValuesRead upper-cases
        // fNames[i] before looking it up.
        fTypes = ParamColumnTypes(query.Connection(), query.SQL());
        return Ask(names);
    });
}

// A value the query would refuse is shown, and the dialog stays with that edit.
bool TfrmSQLParameters::ValuesRead()
{
    // The loop is bounded by both lists, so it stops at the shorter of the edits and the names.
    for (qsizetype i = 0; i < fEdits.size() && i < fNames.size(); ++i) {
        const QString text = fEdits[i]->text();
        // Conversion uses the default QLocale, so decimal and date formats follow the user's
        // locale.
        if (ConvertParamValue(text, fTypes.value(fNames[i].toUpper()), QLocale()))
            continue;
        ErrorBox(this,
            TranslatedFieldError(zdb::EFieldError(zdb::TFieldErrorKind::InvalidValue, fNames[i], text)).Message());
        fEdits[i]->setFocus();
        fEdits[i]->selectAll();
        return false;
    }
    return true;
}

// OK gives the typed values, Cancel none; closing the window gives empty ones.
std::optional<QStringList> TfrmSQLParameters::Ask(const QStringList& names)
{
    auto container = new QWidget;
    auto column = new QVBoxLayout(container);
    // The old pointers are cleared here. The widgets they pointed to are deleted when setWidget
    // replaces the old container.
    fEdits.clear();
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto label = new QLabel(names[i]);
        auto edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edtParam%1").arg(i));
        // The Tag property holds the edit's index, matching its position in fEdits and in names.
        edit->setProperty("Tag", int(i));
        label->setBuddy(edit);
        column->addWidget(label);
        column->addWidget(edit);
        fEdits << edit;
    }
    column->addStretch(1);
    sbContainer->setWidget(container); // the former edits go with their container
    // This assumes names is not empty, because first() needs at least one edit.
    fEdits.first()->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    if (Cancelled)
        return std::nullopt;
    QStringList values;
    // Rejected without Cancel (window closed or Escape) still gives one entry per edit. For two
    // names the result is then ["", ""].
    for (const QLineEdit* edit : fEdits)
        values << (accepted ? edit->text() : QString());
    return values;
}
