/*
 * A dialog for composing a one-line criterion in the memo. Text is added at the end by the
 * operator buttons, by double-clicking an entry of the list that the selected tree node fills, or
 * by double-clicking a table node. Each fixed tree node keeps its kind and a language key in user
 * roles. showEvent translates those nodes, rebuilds the table nodes from Tables, and loads
 * Expression into the memo. Moving through the list shows syntax and description for function
 * entries. OK runs the bracket check, and only text that passes is stored back into Expression.
 * Without Tables and Engine set before showing, table nodes and quoted names don't appear.
 */
#include "ExpressBuilder.h"

#include "Errors.h"
#include "TQueryModel.h"
#include "ULang.h"
#include "VQBEngine.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The expression is one line: Enter does nothing, a pasted line break becomes a blank.
class TOneLineMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Return and Enter are ignored rather than inserting a line break, so the event goes on to the
    // dialog, whose default OK button can take it.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return event->ignore();
        QPlainTextEdit::keyPressEvent(event);
    }
    // Pastes and drops arrive here. "\r\n" is replaced before the lone characters so that one line
    // break becomes one blank, not two: "a\r\nb" becomes "a b".
    void insertFromMimeData(const QMimeData* source) override
    {
        QString text = source->text();
        text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
        insertPlainText(text);
    }
};

// Each entry pairs the button caption with the text appended to the memo. Most texts end with a
// blank that separates the next token, while "%" and "_" have none so they join the LIKE pattern
// they belong to.
const struct {
    const char* caption;
    const char* text;
} Operators[] = { { "+", "+ " }, { "-", "- " }, { "/", "/ " }, { "*", "* " }, { "=", "= " }, { ">", "> " },
    { "<", "< " }, { "< >", "<> " }, { "And", "AND " }, { "Or", "OR " }, { "Not", "NOT " }, { "Like", "LIKE " },
    { "(", "( " }, { ")", ") " }, { "%", "%" }, { "_", "_" } };
// Button names by their place in the operator table.
const int OperatorButtons[] = { 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 5, 16 };

} // namespace

// A help entry is "NAME @syntax@description", and the list shows the part before the first '@'.
// Constants and operators have no '@', so they are shown and appended whole and get no help. UDF,
// table and grouping nodes get an empty list here; NodeEntries supplies the first two.
QStringList TExpBuilder::Entries(TNodeKind kind)
{
    switch (kind) {
    case nkString:
        return { "|| @String1 || String2@Concatenation", "LOWER @Lower(String)@Convert String to lower case",
            "UPPER @Upper(String)@Convert String to upper case",
            "SUBSTRING @SUBSTRING(column_reference FROM start_index [FOR length])@Extract substring from a string",
            "TRIM @TRIM([LEADING|TRAILING|BOTH] [trimmed_char] FROM column_reference)@Removes the trailing or "
            "leading character, or both, from a string" };
    case nkAggregate:
        return { "AVG @AVG([ALL] column_reference | DISTINCT column_reference)@Returns the average of the values in "
                 "a specified column or an expression",
            QStringLiteral("COUNT @COUNT(* | [ALL] column_reference | DISTINCT column_reference)@Returns the number "
                           "of rows that satisfy a query\u2019s search condition"),
            "MAX @MAX([ALL] column_reference | DISTINCT column_reference)@Returns the largest value in the "
            "specified column",
            "MIN @MIN([ALL] column_reference | DISTINCT column_reference)@Returns the smallest value in the "
            "specified column",
            "SUM @SUM([ALL] column_reference | DISTINCT column_reference)@Calculates the sum of values for a column" };
    case nkData:
        return { "CAST @CAST(column_reference AS data_type)@Converts specified value to the specified data type",
            "EXTRACT @EXTRACT(extract_field FROM column_reference)@Returns one field from a date value" };
    case nkSQL:
        return { "SELECT @SELECT [DISTINCT] * | column_list FROM table_reference [WHERE predicates][GROUP BY "
                 "group_list][HAVING having_condition][ORDER BY order_list]@Retrieves data from tables",
            "FROM @FROM table_reference [, table_reference...]@Specifies the tables from which a SELECT statement "
            "retrieves data",
            "WHERE @WHERE predicates@Specifies filtering conditions for a SELECT or UPDATE statement",
            "ORDER BY @ORDER BY column_reference [, column_reference...] [ASC|DESC]@Sorts the rows retrieved by a "
            "SELECT statement",
            "GROUP BY @GROUP BY column_reference [, column reference...]@Combines rows with column values in common "
            "into single rows",
            "HAVING @HAVING predicates@Specifies filtering conditions for a SELECT statement",
            "BETWEEN @value1 [NOT] BETWEEN value2 AND value3@Determines whether a value falls inside a range",
            "EXISTS @EXISTS subquery@Indicates whether values exist in a subquery",
            "IN @value [NOT] IN (value_set)@Indicates whether a value exists in a set of values",
            "LIKE @value [NOT] LIKE [substitution_char] comparison_value [substitution_char] [ESCAPE "
            "escape_char]@Indicates the similarity of one value as compared to another",
            "IS NULL @column_reference IS [NOT] NULL@Indicates whether a column contains a NULL value",
            "SOME @column_reference comparison_predicate SOME(subquery)@Compares a column value to a column value "
            "in multiple rows in a subquery",
            "ANY @column_reference comparison_predicate ANY(subquery)@Compares a column value to a column value in "
            "multiple rows in a subquery",
            "ALL @column_reference comparison_predicate ALL(subquery)@Compares a column value to a column value in "
            "multiple rows in a subquery",
            "DISTINCT @Distinct(column_reference)@ignores duplicate values when averaging values in the specified "
            "column",
            "INNER JOIN @SELECT column_list FROM table_reference INNER JOIN table_reference ON predicate INNER JOIN "
            "table_reference ON predicate...@Joins two tables based on column values common between the two, "
            "excluding non-matches",
            "LEFT OUTER JOIN @SELECT column_list FROM table_reference LEFT OUTER JOIN table_reference ON predicate "
            "LEFT OUTER JOIN table_reference ON predicate...@Joins two tables based on column values common between "
            "the two, including non-matches",
            "RIGHT OUTER JOIN @SELECT column_list FROM table_reference RIGHT OUTER JOIN table_reference ON "
            "predicate RIGHT OUTER JOIN table_reference ON predicate...@Joins two tables based on column values "
            "common between the two, including non-matches",
            "FULL OUTER JOIN @SELECT column_list FROM table_reference FULL OUTER JOIN table_reference ON predicate "
            "FULL OUTER JOIN table_reference ON predicate...@Joins two tables based on column values common between "
            "the two, including non-matches",
            "UNION @SELECT col_1 [, col_2, ... col_n] FROM table_reference UNION [ALL] SELECT col_1 [, col_2, ... "
            "col_n] FROM table_reference@Concatenates the rows of one table to the end of another table" };
    case nkConstants:
        return { "'", "''", "NULL ", "IS ", "%", "_" };
    case nkArithmetic:
        return { "- ", "* ", "/ ", "+ " };
    case nkEquations:
        return { "< ", "<= ", "<> ", "= ", "> ", ">= " };
    case nkLogicals:
        return { "AND ", "NOT ", "OR " };
    default:
        return {};
    }
}

// Section 1 is the text between the first and second '@': "LOWER @Lower(String)@Convert..." gives
// "Lower(String)". An entry without '@' gives an empty string.
QString TExpBuilder::SyntaxOf(const QString& entry) { return entry.section(u'@', 1, 1); }

// Takes everything after the second '@', so a description that contains further '@' stays whole.
QString TExpBuilder::DescriptionOf(const QString& entry) { return entry.section(u'@', 2); }

TExpBuilder::TExpBuilder(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExpBuilder"));
    setWindowTitle(QStringLiteral("Expression Builder"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(489, 369);
    fErrors.SetParent(this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Memo1 = new TOneLineMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(89);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    top->addWidget(Memo1, 1);
    auto* buttons = new QVBoxLayout;
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top);

    auto* operators = new QGridLayout;
    operators->setSpacing(2);
    // The button for entry i goes to row i / 8, column i % 8, so entry 10 ("Not") lands at row 1,
    // column 2. Its "Tag" property keeps i.
    for (int i = 0; i < int(std::size(Operators)); ++i) {
        auto* b = new QPushButton(QString::fromLatin1(Operators[i].caption), this);
        b->setObjectName(QStringLiteral("Button%1").arg(OperatorButtons[i]));
        b->setFixedHeight(22);
        b->setProperty("Tag", i);
        const QString text = QString::fromLatin1(Operators[i].text);
        connect(b, &QPushButton::clicked, this, [this, text] { Append(text); });
        operators->addWidget(b, i / 8, i % 8); // two rows, so every caption reads whole
    }
    layout->addLayout(operators);

    auto* lists = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lists->addWidget(TreeView1, 1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    QFont bold = ListBox1->font();
    bold.setBold(true);
    ListBox1->setFont(bold);
    lists->addWidget(ListBox1, 1);
    layout->addLayout(lists, 1);
    auto* description = new QGroupBox(this);
    description->setObjectName(QStringLiteral("gbDescription"));
    auto* text = new QVBoxLayout(description);
    Label1 = new QLabel(description);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    Label2 = new QLabel(description);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    text->addWidget(Label1);
    text->addWidget(Label2);
    layout->addWidget(description);

    // Kind is stored in UserRole and the language key in UserRole + 1. Texts stay empty until
    // showEvent looks up the key. Table nodes get no key, so that lookup leaves their alias text
    // alone.
    const auto node = [this](QTreeWidgetItem* parentNode, const char* key, TNodeKind kind) {
        auto* item = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(TreeView1);
        item->setData(0, Qt::UserRole, int(kind));
        item->setData(0, Qt::UserRole + 1, QString::fromLatin1(key));
        return item;
    };
    QTreeWidgetItem* functions = node(nullptr, "resFunctions", nkNone);
    node(functions, "resString", nkString);
    node(functions, "resAggregate", nkAggregate);
    node(functions, "resData", nkData);
    node(functions, "resSQL", nkSQL);
    node(functions, "resUDF", nkUDF);
    node(nullptr, "resConstants", nkConstants);
    QTreeWidgetItem* operatorNodes = node(nullptr, "resOperators", nkNone);
    node(operatorNodes, "resArithmetical", nkArithmetic);
    node(operatorNodes, "resEquations", nkEquations);
    node(operatorNodes, "resLogicals", nkLogicals);
    // Kept so showEvent can replace its children with the current tables on every show.
    fTables = node(nullptr, "resTables", nkNone);
    TreeView1->expandAll();

    // Both signals fill the list. currentItemChanged covers keyboard moves, and itemClicked covers
    // a click on the node that is already current, which raises no change.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { SelectNode(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { SelectNode(item); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeDoubleClick(); });
    // The list was filled from the same NodeEntries in the same order, so row i is entry i. Help
    // shows only for the kinds from nkString to nkUDF, which are consecutive in the enum. A row of
    // -1 (list cleared) clears both labels.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        const QTreeWidgetItem* item = TreeView1->currentItem();
        const TNodeKind kind = Kind(item);
        const QStringList entries = NodeEntries(item);
        const bool help = kind >= nkString && kind <= nkUDF && row >= 0 && row < entries.size();
        Label1->setText(help ? SyntaxOf(entries[row]) : QString());
        Label2->setText(help ? DescriptionOf(entries[row]) : QString());
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListDoubleClick(); });
    // Accept throws on a bracket fault. Running it under the error display shows the message and
    // leaves the dialog open.
    connect(btnOK, &QPushButton::clicked, this, [this] { fErrors.Guard([this] { Accept(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A null node counts as nkNone. The kind is read back from UserRole, where the constructor and
// showEvent store it.
TExpBuilder::TNodeKind TExpBuilder::Kind(const QTreeWidgetItem* node) const
{
    return node ? TNodeKind(node->data(0, Qt::UserRole).toInt()) : nkNone;
}

// UDF entries come from the engine's function list, and none are shown without an engine. A table
// node lists the item texts of the table whose alias equals the node text. Every other kind,
// including nkNone, uses the fixed Entries.
QStringList TExpBuilder::NodeEntries(const QTreeWidgetItem* node) const
{
    switch (Kind(node)) {
    case nkUDF:
        return Engine ? Engine->FunctionsList : QStringList();
    case nkTable:
        if (const TQueryTable* table = Table(node->text(0))) {
            QStringList items;
            for (int i = 0; i < table->ItemCount(); ++i)
                items << table->ItemText(i);
            return items;
        }
        return {};
    default:
        return Entries(Kind(node));
    }
}

// Returns the first table with that alias, so with duplicate aliases the later tables are never
// found. Without Tables it returns null.
const TQueryTable* TExpBuilder::Table(const QString& alias) const
{
    if (Tables)
        for (const TQueryTable& t : *Tables)
            if (t.Alias == alias)
                return &t;
    return nullptr;
}

// The list shows item texts, not field names. The text is mapped back through FindItem's index
// into FieldNames. An unknown alias or text gives an empty string.
QString TExpBuilder::FieldNameOf(const QString& alias, const QString& itemText) const
{
    const TQueryTable* table = Table(alias);
    const int item = table ? table->FindItem(itemText) : -1;
    return item >= 0 ? table->FieldNames[item] : QString();
}

// Runs on every show, so a changed language and the current table set both take effect before the
// dialog appears. Ending with an empty Append puts the caret at the end of the loaded expression
// and focuses the memo.
void TExpBuilder::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (const QString key = (*it)->data(0, Qt::UserRole + 1).toString(); !key.isEmpty())
            (*it)->setText(0, Language.SectionText("ExpBuilder", key));
    // takeChildren only detaches the previous table nodes, so they are deleted here before new
    // ones are added.
    qDeleteAll(fTables->takeChildren());
    if (Tables)
        for (const TQueryTable& t : *Tables) {
            auto* item = new QTreeWidgetItem(fTables, { t.Alias });
            item->setData(0, Qt::UserRole, int(nkTable));
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileDialogListView));
        }
    fTables->setExpanded(true);
    Memo1->setPlainText(Expression);
    Append(QString());
    QDialog::showEvent(event);
}

// The first move sends the text to the end wherever the user left the caret. The second move
// leaves the caret after what was inserted.
void TExpBuilder::Append(const QString& text)
{
    Memo1->moveCursor(QTextCursor::End);
    Memo1->insertPlainText(text);
    Memo1->moveCursor(QTextCursor::End);
    Memo1->setFocus();
}

// The labels are cleared because the previous entry's help no longer applies. Each list item is
// the text before the first '@', and a text without '@' is shown whole.
void TExpBuilder::SelectNode(QTreeWidgetItem* node)
{
    ListBox1->clear();
    Label1->clear();
    Label2->clear();
    for (const QString& entry : NodeEntries(node))
        ListBox1->addItem(entry.section(u'@', 0, 0));
}

// For a table node the item's field name is appended as quoted alias, a dot and the quoted field,
// then a blank. Any other entry is appended as shown: "LOWER @Lower(String)@..." appends "LOWER ",
// with its blank. An item with no matching field appends nothing.
void TExpBuilder::ListDoubleClick()
{
    const QTreeWidgetItem* node = TreeView1->currentItem();
    const QListWidgetItem* entry = ListBox1->currentItem();
    if (!entry)
        return;
    if (Kind(node) != nkTable) {
        Append(entry->text());
        return;
    }
    const QString alias = node->text(0);
    const QString field = FieldNameOf(alias, entry->text());
    if (Engine && !field.isEmpty())
        fErrors.Guard([&] { Append(Engine->QuoteName(alias) + u'.' + Engine->QuoteField(field) + u' '); });
}

// Only a table node is appended. A table whose name differs from its alias gives the quoted "name
// alias ", e.g. CUSTOMERS aliased C. Otherwise the quoted alias alone is appended, followed by a
// blank.
void TExpBuilder::TreeDoubleClick()
{
    const QTreeWidgetItem* node = TreeView1->currentItem();
    const TQueryTable* table = Kind(node) == nkTable ? Table(node->text(0)) : nullptr;
    if (!table || !Engine)
        return;
    fErrors.Guard([&] {
        if (table->TableName != table->Alias)
            Append(Engine->QuoteName(table->TableName) + u' ' + Engine->QuoteName(table->Alias) + u' ');
        else
            Append(Engine->QuoteName(table->Alias) + u' ');
    });
}

void TExpBuilder::Accept()
{
    // An unclosed bracket raises the "resExpRight" text and an unopened one raises "resExpLeft".
    // Throwing leaves Expression unchanged and skips accept().
    switch (BracketFault(Memo1->toPlainText())) {
    case TBracketFault::Unclosed:
        throw EZidoError(Language.SectionText("ExpBuilder", "resExpRight"));
    case TBracketFault::Unopened:
        throw EZidoError(Language.SectionText("ExpBuilder", "resExpLeft"));
    case TBracketFault::None:
        break;
    }
    // Expression is stored before accept() so the caller can read it once the dialog returns.
    Expression = Memo1->toPlainText();
    accept();
}
