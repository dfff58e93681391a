// grid_demo [--filter FIELD KIND VALUE]... [--sort FIELD asc|desc] [--menu FIELD] [--export FILE]
// Shows the sample grid and a grid with a column of each style. The options go through the
// grid's menu handlers (--menu opens a column's menu once shown); with --export the sample
// grid is exported and the program ends.
#include "TDBGridEx.h"

#include "Connection.h"
#include "Errors.h"
#include "GridDemoStart.h"
#include "TDataSet.h"
#include "UGridSample.h"
#include "ULang.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Builds three 48 x 32 PNG pictures for the styles table's image column, each filled with a
// different hue (0, 100, 200) and outlined with an ellipse.
QList<QByteArray> Pictures()
{
    QList<QByteArray> pictures;
    for (int i = 0; i < 3; ++i) {
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 100, 160, 230));
        // The temporary painter ends with this statement, so the ellipse is drawn before the image
        // is saved.
        QPainter(&image).drawEllipse(8, 4, 30, 24);
        // The buffer writes into the list's new element, so each picture's PNG bytes land in
        // `pictures`.
        QBuffer buffer(&pictures.emplace_back());
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return pictures;
}

// Returns the first menu item whose caption equals `text`, or null. Callers pass the same language
// texts the grid's menus use, so the search follows the loaded language.
QAction* FindAction(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Triggers a column menu item as a click would, the value typed being `value`.
void ClickFilterItem(TDBGridEx& grid, int column, int kind, const QString& value)
{
    // Building the column's menu sets the grid's menu column and creates the items, which must
    // exist before one can be triggered.
    grid.BuildColumnMenu(column);
    const zdb::TField* field = grid.FieldOfColumn(column);
    QAction* item = nullptr;
    // Boolean columns have no filter submenu. Kind 0 picks the checked value item and kind 1 the
    // unchecked one; any other kind finds nothing.
    if (field && zgrid::FilterMenuOf(field->Kind()) == zgrid::TFilterMenu::Boolean) {
        if (kind == 0 || kind == 1)
            item = FindAction(grid.ColumnMenu(), Language.SectionText("TDBGridEx", kind == 0 ? "sChecked" : "sUnChecked"));
    } else {
        // For other columns, the kind is matched against the number each filter submenu item
        // carries as data, which is its index in the caption list. Separators carry none and are
        // skipped. For example, kind 2 picks the item of the third caption.
        for (QAction* action : grid.ColumnMenu().actions())
            if (action->objectName() == QLatin1String("FilterItem"))
                for (QAction* sub : action->menu()->actions())
                    if (sub->data().isValid() && sub->data().toInt() == kind)
                        item = sub;
    }
    // A kind with no item, whether an unknown number or a column without a filter menu, ends the
    // demo with an error naming the kind.
    if (!item)
        throw EZidoError(Language.SectionText("GridDemo", "msgNoItem").arg(kind));
    // Replaces the input dialog: any prompt the item opens gets `value` and counts as accepted.
    grid.AskValue = [value](const QString&, const QString&, QString& typed) {
        typed = value;
        return true;
    };
    // Runs the item's handler as a click would, inside the grid's Guard.
    item->trigger();
}

class TfrmGridDemo : public QWidget {
public:
    // Builds two grids over the given sources. The sample grid gets the global menu, sorting,
    // column menus and export; the styles grid shows one column of each style. Columns are changed
    // first and applied afterwards by ColumnsChanged.
    TfrmGridDemo(zdb::TDataSource& sample, zdb::TDataSource& styles)
    {
        setWindowTitle(Language.SectionText("GridDemo", "Caption"));
        auto* layout = new QVBoxLayout(this);
        Sample = new TDBGridEx(sample, this);
        Sample->setObjectName(QStringLiteral("SampleGrid"));
        Sample->SetOptionsEx(TOptionEx::oexPopupMenuColumns | TOptionEx::oexShowGlobalMenu | TOptionEx::oexSortColumns
            | TOptionEx::oexExcelExport);
        Sample->SetAlternateColor(QColor(255, 255, 225));
        // The key column is hidden and ACTIVE is drawn as check boxes; ColumnsChanged below
        // applies both changes.
        Sample->ColumnByField(QStringLiteral("ID"))->SetVisible(false);
        Sample->ColumnByField(QStringLiteral("ACTIVE"))->Style = TDBColumnStyle::csCheckBox;
        Sample->ColumnsChanged();
        auto* total = new QLabel(this);
        total->setObjectName(QStringLiteral("lbTotal"));
        // Once the grid has first painted, the label shows the count of all rows of the sample
        // data set.
        QObject::connect(Sample, &TDBGridEx::FirstPainted, total, [total, &sample] {
            total->setText(Language.SectionText("GridDemo", "msgTotal").arg(sample.DataSet()->CountAllRows()));
        });
        Styles = new TDBGridEx(styles, this);
        Styles->setObjectName(QStringLiteral("StylesGrid"));
        Styles->SetOptionsEx(TOptionEx::oexPopupMenuColumns | TOptionEx::oexSortColumns);
        // Field name and cell style for each styled column of the STYLES table.
        const std::pair<const char*, TDBColumnStyle> columns[] = {{"DONE", TDBColumnStyle::csCheckBox},
            {"DUE", TDBColumnStyle::csDatePopup}, {"PROGRESS", TDBColumnStyle::csLevelBar},
            {"COLOUR", TDBColumnStyle::csColor}, {"PICTURE", TDBColumnStyle::csImage}};
        for (const auto& [name, style] : columns)
            Styles->ColumnByField(QString::fromLatin1(name))->Style = style;
        // Only the level bar column gets its own fill colour, and NOTES a wider start.
        Styles->ColumnByField(QStringLiteral("PROGRESS"))->LevelBarColor = QColor(40, 160, 60);
        Styles->ColumnByField(QStringLiteral("NOTES"))->Width = 180;
        Styles->ColumnsChanged();
        // Stretch factors 3 and 4 share the window's height between the two grids.
        layout->addWidget(Sample, 3);
        layout->addWidget(total);
        layout->addWidget(Styles, 4);
        resize(900, 640);
    }
    TDBGridEx* Sample;
    TDBGridEx* Styles;
};

} // namespace

int main(int argc, char** argv)
{
    // Runs before QApplication exists, because the platform it may choose is read when the
    // application starts.
    PrepareGridDemo(argc, argv);
    QApplication app(argc, argv);
    // The language texts are loaded before the window and any message uses them.
    LoadDemoLanguage();
    QStringList args = app.arguments().mid(1);
    // The database lives in a temporary folder, which is removed when `folder` goes out of scope
    // at the end of main.
    QTemporaryDir folder;
    try {
        const QString fileName = folder.filePath(QStringLiteral("grid.rivo"));
        // A fresh database is created and opened, and gets the sample and styles tables before any
        // data set opens them.
        zdb::TConnection::CreateDatabase(fileName);
        zdb::TConnection connection;
        connection.SetDataSource(fileName);
        connection.Open();
        zgrid::CreateSampleTable(connection);
        zgrid::CreateStylesTable(connection, Pictures());
        zdb::TQueryDataSet sample(connection);
        sample.SetSQL(zgrid::SampleQuery());
        sample.Open();
        zdb::TTableDataSet styles(connection);
        styles.SetTableName(QStringLiteral("STYLES"));
        styles.Open();
        zdb::TDataSource sampleSource(&sample), stylesSource(&styles);
        QString error;
        // Errors reported by the sample source are kept here. After each option, the loop below
        // ends the demo with the first one.
        sampleSource.OnError = [&error](const std::exception& e) { error = ExceptionMessage(e); };
        TfrmGridDemo window(sampleSource, stylesSource);
        // All options act on the sample grid.
        TDBGridEx& grid = *window.Sample;
        QString exportFile;
        while (!args.isEmpty()) {
            const QString option = args.takeFirst();
            // Maps a field name to its grid column. An unknown field ends the demo with an error
            // naming it.
            const auto column = [&grid](const QString& field) {
                const int index = grid.ColumnIndexOf(field);
                if (index < 0)
                    throw EZidoError(Language.SectionText("GridDemo", "msgNoField").arg(field));
                return index;
            };
            // Needs three more arguments, all taken before the kind is checked. For example,
            // `--filter NAME 2 abc` picks filter item 2 of NAME's column with typed value abc. A
            // non-numeric kind is a usage error.
            if (option == QLatin1String("--filter") && args.size() >= 3) {
                const int index = column(args.takeFirst());
                bool number = false;
                const int kind = args.takeFirst().toInt(&number);
                const QString value = args.takeFirst();
                if (!number)
                    throw EZidoError(Language.SectionText("GridDemo", "msgUsage"));
                ClickFilterItem(grid, index, kind, value);
            } else if (option == QLatin1String("--sort") && args.size() >= 2) {
                // Sorting goes through the column's menu, whose sort items are found by their
                // translated captions. Any order other than asc or desc (in any letter case) is a
                // usage error.
                grid.BuildColumnMenu(column(args.takeFirst()));
                const QString order = args.takeFirst().toLower();
                if (order != QLatin1String("asc") && order != QLatin1String("desc"))
                    throw EZidoError(Language.SectionText("GridDemo", "msgUsage"));
                FindAction(grid.ColumnMenu(), Language.SectionText("TDBGridEx", order == QLatin1String("asc") ? "sAscSort" : "sDescSort"))
                    ->trigger();
            } else if (option == QLatin1String("--menu") && !args.isEmpty()) {
                const int index = column(args.takeFirst());
                // Waits 300 ms, until the event loop runs and the window is shown, so the menu can
                // open below the column's title.
                QTimer::singleShot(300, &grid, [&grid, index] {
                    // The header's sections follow field order, so the field's index is its
                    // section. The point is that section's left edge at the header's bottom, in
                    // screen coordinates.
                    const int logical = grid.FieldOfColumn(index)->Index();
                    QHeaderView* header = grid.horizontalHeader();
                    grid.ShowColumnMenu(header->mapToGlobal(QPoint(header->sectionViewportPosition(logical), header->height())), index);
                });
            } else if (option == QLatin1String("--export") && !args.isEmpty())
                exportFile = args.takeFirst();
            else
                throw EZidoError(Language.SectionText("GridDemo", "msgUsage"));
            // A data source error raised by this option ends the loop with exit code 1.
            if (!error.isEmpty())
                return DemoFail(error);
        }
        // The demo's value hook is dropped, so filter prompts in the shown window open the input
        // dialog.
        grid.AskValue = nullptr;
        // With --export, the sample grid is saved after all the filters and sorts above, and the
        // program ends without showing the window.
        if (!exportFile.isEmpty()) {
            grid.SaveToXLS(exportFile);
            return 0;
        }
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        return DemoFail(ExceptionMessage(e));
    }
}
