/*
 * Regenerates each view's SQL from its stored query document and writes it back to T_VIEW. All
 * views are read first. Each document is then loaded into a fresh TQueryModel against the design's
 * tables and validated. Only views that produced SQL are updated, all in one transaction committed
 * at the end.
 */
#include "ViewsSQL.h"

#include "Connection.h"
#include "Errors.h"
#include "TQueryModel.h"
#include "TdmFields.h"
#include "ULang.h"

#include <QVariant>

void UpdateViewsSQL(zdb::TConnection& design, const std::function<void(const QString&)>& warning,
    const std::function<bool()>& cancelled)
{
    struct TView {
        QVariant Id;
        QString Caption, Source, SQL;
    };
    QList<TView> views;
    {
        auto rows = design.Prepare("SELECT PK_VIEW, CAPTION, QUERY_SRC FROM T_VIEW ORDER BY PK_VIEW");
        // Rows with an empty QUERY_SRC are skipped and keep their QUERY_SQL.
        while (rows.Next())
            if (const QString source = rows.Value(2).toString(); !source.isEmpty())
                views.append({ rows.Value(0), rows.Value(1).toString(), source, QString() });
    }
    TdmFields fields(design);
    QList<TView> generated;
    for (TView& view : views) {
        // Cancelling returns before the transaction starts, so nothing is written.
        if (cancelled && cancelled())
            return;
        TQueryModel query;
        query.DBEngine = &fields.DBEngineGeneric;
        query.ReadTables();
        QStringList dropped;
        try {
            // LoadFromText returns texts for the parts it dropped; each becomes a warning naming
            // the view.
            dropped = query.LoadFromText(view.Source);
        } catch (const EZidoError& e) {
            // Rethrown with the view's caption. Because all writes follow the loop, no view is
            // updated.
            throw EZidoError(
                Language.SectionText("frmApplicationBuild", "msgViewUnreadable").arg(view.Caption, e.Message()));
        }
        for (const QString& text : dropped)
            warning(Language.SectionText("frmApplicationBuild", "msgViewWarning").arg(view.Caption, text));
        if (!query.ColumnsGrid.Validate()) {
            // The SQL would not run: the stored one stays.
            warning(Language.SectionText("frmApplicationBuild", "msgViewWarning").arg(view.Caption, query.ColumnsGrid.ErrorText));
            continue;
        }
        view.SQL = query.GenerateSQL();
        generated.append(view);
    }
    zdb::TTransactionGuard transaction(design);
    for (const TView& view : generated)
        design.Execute("UPDATE T_VIEW SET QUERY_SQL=:SQL WHERE PK_VIEW=:ID", { { "SQL", view.SQL }, { "ID", view.Id } });
    transaction.Commit();
}
