// query_demo DESIGN [--load FILE] [--add TABLE]... [--sql | --save | --views]: the query builder
// on the tables of a design, opened and fed as the designer does. Without a window: --sql prints
// the view SQL, --save the query document, --views writes every view's SQL as the build does.
// Warnings go to standard error; a document that cannot be read ends with exit code 2.
#include "Connection.h"
#include "QueryDocumentFile.h"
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
#include "ViewsSQL.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

enum class TOutput { Window, Sql, Save, Views };

struct TArguments {
    QString Design;
    QString Load; // a query document file, loaded before the tables are added
    QStringList Tables;
    TOutput Output = TOutput::Window;
};

bool ParseArguments(const QStringList& args, TArguments& parsed)
{
    const auto output = [&parsed](TOutput kind) {
        const bool first = parsed.Output == TOutput::Window;
        parsed.Output = kind;
        return first;
    };
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sql")) {
            if (!output(TOutput::Sql))
                return false;
        } else if (args[i] == QLatin1String("--save")) {
            if (!output(TOutput::Save))
                return false;
        } else if (args[i] == QLatin1String("--views")) {
            if (!output(TOutput::Views))
                return false;
        } else if (args[i] == QLatin1String("--load") && i + 1 < args.size() && parsed.Tables.isEmpty()
            && parsed.Load.isEmpty())
            parsed.Load = args[++i];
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

void PrintOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// The query of the arguments without a window: --load, then --add.
int RunQuery(const TArguments& args, TDBEngine& engine)
{
    TQueryModel query;
    query.DBEngine = &engine;
    try {
        query.ReadTables();
        if (!args.Load.isEmpty()) {
            try {
                for (const QString& warning : query.LoadFromText(ReadQueryDocumentFile(args.Load)))
                    PrintError(warning);
            } catch (const EZidoError& e) {
                PrintError(e.Message());
                return 2;
            }
        }
        for (const QString& table : args.Tables)
            query.AddTable(table, true);
        PrintOut(args.Output == TOutput::Save ? query.SaveToText() : query.GenerateSQL());
    } catch (const std::exception& e) {
        PrintError(ExceptionMessage(e));
        return 1;
    }
    return 0;
}

// Every view's SQL written into the copy, which then replaces the design.
int RunViews(zdb::TConnection& connection, const QString& copy, const QString& design)
{
    try {
        UpdateViewsSQL(connection, [](const QString& warning) { PrintError(warning); });
    } catch (const EZidoError& e) {
        PrintError(e.Message());
        return 2;
    }
    try {
        connection.Close();
        CopyDesignFile(copy, design);
    } catch (const std::exception& e) {
        PrintError(ExceptionMessage(e));
        return 1;
    }
    return 0;
}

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
    const bool windowless = args.Output != TOutput::Window || !parsed;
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
    InstallJetFileHandlers(connection, ReadDeveloperSettings());
    try {
        OpenDesign(connection, copy);
    } catch (const std::exception& e) {
        PrintError(ExceptionMessage(e));
        return 1;
    }
    TdmFields dmFields(connection);

    if (args.Output == TOutput::Views)
        return RunViews(connection, copy, args.Design);
    if (windowless)
        return RunQuery(args, dmFields.DBEngineGeneric);

    TSQLForm form;
    form.SetDBEngine(&dmFields.DBEngineGeneric);
    form.resize(1000, 660);
    form.show();
    if (!args.Load.isEmpty()) {
        try {
            form.LoadFromFile(args.Load);
        } catch (const EZidoError& e) {
            PrintError(e.Message());
            return 2;
        }
    }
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
