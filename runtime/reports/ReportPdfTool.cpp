// report_pdf DESIGN DATA CAPTION OUT.pdf [NAME=VALUE...]: prints a report without a window,
// the values as a script sets them, in the interface language of the system locale (French
// where it has no file of its own, as the designer starts). Exit 0 written, 2 for an empty
// result (no file), 1 with the message on an error.
#include "Errors.h"
#include "InterfaceLocale.h"
#include "LocalTime.h"
#include "ProgramFolders.h"
#include "ReportPdf.h"
#include "RuntimeLanguage.h"
#include "StartupLanguage.h"
#include "TDataSet.h"
#include "TempFolder.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "ViewParams.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

int Run(const QStringList& arguments)
{
    TParamValues values; // as a script sets them: never asked
    for (const QString& pair : arguments.mid(4)) {
        const qsizetype equals = pair.indexOf('=');
        if (equals <= 0)
            throw EZidoError(QStringLiteral("NAME=VALUE: ") + pair);
        values.Set(pair.left(equals), pair.mid(equals + 1));
    }
    zdb::TConnection design, data;
    for (auto [connection, file] :
        { std::pair { &design, arguments[0] }, std::pair { &data, arguments[1] } }) {
        if (!QFileInfo::exists(file))
            throw EZidoError(
                QStringLiteral("%1: ").arg(file) + Language.SectionText("frmReport", "msgFileNotFound"));
        InstallJetFileHandlers(*connection, {});
        connection->SetDataSource(file);
        connection->Open();
    }
    const int report = FindReportByCaption(design, arguments[2]);
    if (report < 0)
        throw EZidoError(Language.SectionText("frmReport", "msgReportNotFound"));
    const TReportDefinition definition = LoadReportDefinition(design, report);
    zdb::TQueryDataSet query(data);
    QList<TFieldInfo> infos;
    PrepareViewQuery(query, definition.ViewSQL, &infos, values, {});
    return WriteReportPdf(definition, query, infos, QFileInfo(arguments[3]).absoluteFilePath())
            == TReportResult::Written
        ? 0
        : 2;
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: report_pdf DESIGN DATA CAPTION OUT.pdf [NAME=VALUE...]\n");
        return 1;
    }
    // the runtime's sections of the designer's language file, as a build writes them
    TLanguage designer;
    designer.SetFileName(LanguageFileName(
        StartupLanguageWithFile(QStringLiteral("report_pdf"), ProgramDataPath(QStringLiteral("Langs")))));
    QFile runtime(GetTempDirectory() + "runtime.lng");
    if (runtime.open(QIODevice::WriteOnly))
        runtime.write(RuntimeLanguageFile(designer));
    runtime.close();
    Language.SetFileName(runtime.fileName());
    ApplyInterfaceLocale(Language);
    try {
        return Run(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(ExceptionMessage(e)));
        return 1;
    }
}
