// qstat_slices DESIGN DATA CAPTION: the slices of every grouping field of a statistics query,
// counted as its window counts them, without a window.
#include "Connection.h"
#include "Errors.h"
#include "LocalTime.h"
#include "QStatData.h"
#include "TDataSet.h"
#include "UJetConnection.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    // Exactly three arguments must follow the program name; otherwise usage is printed and the
    // exit code is 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qstat_slices DESIGN DATA CAPTION\n");
        return 1;
    }
    try {
        const TDeveloperSettings developer = ReadDeveloperSettings();
        zdb::TConnection design, data;
        // Both connections get the same Jet file handlers before either opens.
        InstallJetFileHandlers(design, developer);
        InstallJetFileHandlers(data, developer);
        design.SetDataSource(args[0]);
        design.Open();
        data.SetDataSource(args[1]);
        data.Open();
        const QVariant id
            = design.Scalar(QStringLiteral("SELECT PK_QSTAT FROM T_QSTAT WHERE CAPTION=:C"), { { "C", args[2] } });
        // A caption that matches no query gives a null id, which is reported as an error.
        if (id.isNull())
            throw EZidoError(QStringLiteral("no statistics query named \"%1\"").arg(args[2]));
        // One read-only query on the data database is reused for every field.
        zdb::TQueryDataSet query(data);
        query.SetReadOnly(true);
        for (const TStatField& field : StatFields(design, id.toInt())) {
            out << "# " << field.Caption << '\n';
            // A field without a counting query prints its heading and no lines.
            if (const auto counted = StatFieldQuery(design, field.Id))
                for (const TStatSlice& slice : ReadSlices(query, *counted))
                    out << slice.Label << '\t' << slice.Count << '\n';
        }
    } catch (const std::exception& e) {
        // What was already written to stdout is flushed before the error goes to stderr, and the
        // exit code is 1.
        out.flush();
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
