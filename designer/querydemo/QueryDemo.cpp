// query_demo DESIGN [--add TABLE]... [--sql]: the query builder on the tables of a design, opened
// and fed as the designer does. With --sql the view SQL goes to standard output, no window.
#include "Connection.h"
#include "DesignFile.h"
#include "Errors.h"
#include "LocalTime.h"
#include "ProgramFolders.h"
#include "TSQLForm.h"
#include "TdmFields.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "ULangTranslator.h"
#include "ULangWidgets.h"
#include "UserName.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

struct TArguments {
    QString Design;
    QStringList Tables;
    bool Sql = false;
};

bool ParseArguments(const QStringList& args, TArguments& parsed)
{
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sql"))
            parsed.Sql = true;
        else if (args[i] == QLatin1String("--add") && i + 1 < args.size())
            parsed.Tables << args[++i];
        else if (parsed.Design.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            parsed.Design = args[i];
        else
            return false;
    }
    return !parsed.Design.isEmpty();
}

void PrintError(const QString& message) { std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData()); }

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TArguments args;
    const bool parsed = ParseArguments(arguments, args);
    // The SQL and the usage line need no screen.
    const bool windowless = args.Sql || !parsed;
    std::unique_ptr<QCoreApplication> app(windowless ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
    app->setApplicationName(QStringLiteral("Zidoruvi"));
    TLanguageTranslator buttons;
    if (!windowless) {
        InstallWidgetTranslation(Language);
        app->installTranslator(&buttons);
    }
    Language.SetFileName(ProgramDataPath(QStringLiteral("Langs/English.lng")));
    if (!parsed) {
        PrintError(Language.SectionText("frmQueryDemo", "msgUsage"));
        return 1;
    }
    // A private copy is opened, so that the design stays as it was even when the demo is
    // killed while it holds the file open.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QFileInfo(args.Design).fileName());
    if (!folder.isValid() || !QFileInfo(args.Design).isFile() || !QFile::copy(args.Design, copy)) {
        PrintError(Language.SectionText("frmQueryDemo", "msgCannotRead").arg(args.Design));
        return 1;
    }
    zdb::TConnection connection;
    InstallJetFileHandlers(connection, TDeveloperSettings { QString(), GetWindowsUserName() });
    try {
        OpenDesign(connection, copy);
    } catch (const std::exception& e) {
        PrintError(ExceptionMessage(e));
        return 1;
    }
    TdmFields dmFields(connection);

    if (args.Sql) {
        TQueryModel query;
        query.DBEngine = &dmFields.DBEngineGeneric;
        try {
            query.ReadTables();
            for (const QString& table : args.Tables)
                query.AddTable(table, true);
            const QByteArray sql = query.GenerateSQL().toUtf8();
            std::fwrite(sql.constData(), 1, size_t(sql.size()), stdout);
        } catch (const std::exception& e) {
            PrintError(ExceptionMessage(e));
            return 1;
        }
        return 0;
    }

    TSQLForm form;
    form.SetDBEngine(&dmFields.DBEngineGeneric);
    form.resize(1000, 660);
    form.show();
    // Side by side, so that each added window can be seen.
    for (const QString& table : args.Tables) {
        const int index = form.AddTable(table, true);
        if (index >= 0) {
            QRect bounds = form.Query().Tables[index].Bounds;
            bounds.moveLeft(20 + index * (bounds.width() + 40));
            form.Query().MoveTable(index, bounds);
        }
    }
    form.Refresh();
    QObject::connect(&form, &TSQLForm::Accepted, app.get(), &QCoreApplication::quit);
    QObject::connect(&form, &TSQLForm::Declined, app.get(), &QCoreApplication::quit);
    return app->exec();
}
