// view_demo SQLFILE [--param NAME=VALUE]... [--export FILE]: opens, as the runtime does, a view
// window on the sample application whose one view has SQLFILE's text (UTF-8) as its SQL, with
// the values given as a script sets them. With --export the rows are written as a spreadsheet
// page and the program ends: 0, or 1 after printing the error.
#include "Connection.h"
#include "Errors.h"
#include "GridDemoStart.h"
#include "StandaloneViewHost.h"
#include "TDBGridEx.h"
#include "UIView.h"
#include "ULang.h"
#include "UView.h"
#include "ViewSample.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

namespace {

zdb::TConnection& Opened(zdb::TConnection& connection, const QString& fileName)
{
    connection.SetDataSource(fileName);
    connection.Open();
    return connection;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareGridDemo(argc, argv);
    QApplication app(argc, argv);
    LoadDemoLanguage();
    QStringList args = app.arguments().mid(1);
    try {
        QString sqlFile, exportFile;
        QList<std::pair<QString, QString>> values;
        while (!args.isEmpty()) {
            const QString option = args.takeFirst();
            if (option == QLatin1String("--param") && !args.isEmpty() && args.first().contains('=')) {
                const QString value = args.takeFirst();
                values.append({ value.section('=', 0, 0), value.section('=', 1) });
            } else if (option == QLatin1String("--export") && !args.isEmpty())
                exportFile = args.takeFirst();
            else if (!option.startsWith(QLatin1String("--")) && sqlFile.isEmpty())
                sqlFile = option;
            else
                throw EZidoError(Language.SectionText("ViewDemo", "msgUsage"));
        }
        QFile file(sqlFile);
        if (sqlFile.isEmpty())
            throw EZidoError(Language.SectionText("ViewDemo", "msgUsage"));
        if (!file.open(QIODevice::ReadOnly))
            throw EZidoError(file.errorString());
        QTemporaryDir folder;
        WriteViewSample(folder.path(), QString::fromUtf8(file.readAll()));
        zdb::TConnection design, data;
        TStandaloneViewHost host(Opened(design, folder.filePath("app.res")), Opened(data, folder.filePath("app.db")));
        for (const auto& [name, value] : values)
            host.Parameters.ParamValues.Set(name, value);

        QMdiArea area;
        area.resize(900, 600);
        auto window = new TfrmView(host, 1);
        area.addSubWindow(window);
        area.show();
        window->show();
        window->resize(860, 560);
        if (exportFile.isEmpty())
            return app.exec();

        TfrmIView& view = *window->View();
        QElapsedTimer waited;
        waited.start();
        while (!view.qryExecView.Active() && host.Errors.isEmpty() && waited.elapsed() < 30000) {
            if (auto dialog = qobject_cast<TfrmSQLParameters*>(QApplication::activeModalWidget()))
                dialog->close(); // no one to answer: the values stay empty
            app.processEvents(QEventLoop::AllEvents, 10);
        }
        if (!host.Errors.isEmpty())
            return DemoFail(host.Errors.first());
        view.dbgItems->SaveToXLS(exportFile);
        return 0;
    } catch (const std::exception& e) {
        return DemoFail(ExceptionMessage(e));
    }
}
