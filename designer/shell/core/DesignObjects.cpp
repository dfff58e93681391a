/*
 * Maps design object kinds to their table, key column and language texts, turns object rows into
 * the grouped list, and plans the NORDER writes of a move. Each kind switch sends otQStat and any
 * unknown value to the QStat case.
 */
#include "DesignObjects.h"

#include "ULang.h"

#include <QDateTime>
#include <QLocale>

QString ObjectTable(int kind)
{
    switch (kind) {
    case otForm: return QStringLiteral("T_FORM");
    case otView: return QStringLiteral("T_VIEW");
    case otReport: return QStringLiteral("T_REPORT");
    default: return QStringLiteral("T_QSTAT");
    }
}

QString ObjectKey(int kind)
{
    switch (kind) {
    case otForm: return QStringLiteral("PK_FORM");
    case otView: return QStringLiteral("PK_VIEW");
    case otReport: return QStringLiteral("PK_REPORT");
    default: return QStringLiteral("PK_QSTAT");
    }
}

QString ObjectKindText(int kind)
{
    switch (kind) {
    case otForm: return Language.SectionText("frmMain", "objForm");
    case otView: return Language.SectionText("frmMain", "objView");
    case otReport: return Language.SectionText("frmMain", "objReport");
    default: return Language.SectionText("frmMain", "objQStat");
    }
}

QString ObjectAlreadyExistText(int kind)
{
    switch (kind) {
    case otForm: return Language.SectionText("frmMain", "msgFormAlreadyExist");
    case otView: return Language.SectionText("frmMain", "msgViewAlreadyExist");
    case otReport: return Language.SectionText("frmMain", "msgReportAlreadyExist");
    default: return Language.SectionText("frmMain", "msgQStatAlreadyExist");
    }
}

static QString DateText(const QString& stored)
{
    const QDateTime t = QDateTime::fromString(stored, Qt::ISODate);
    // A stored ISO date-time shows in the user's short locale format; a value that does not parse
    // is shown as stored.
    return t.isValid() ? QLocale().toString(t, QLocale::ShortFormat) : stored;
}

TGroupedListModel BuildObjectList(const QList<TDesignObject>& objects)
{
    TGroupedListModel model;
    int group = -1;
    for (int i = 0; i < objects.size(); ++i) {
        const TDesignObject& o = objects[i];
        // This relies on rows sorted by category: "Sales", "sales", "Stock" make two groups, the
        // first captioned "Sales"; an unsorted list would split one category into several groups.
        if (i == 0 || o.Category.compare(objects[i - 1].Category, Qt::CaseInsensitive) != 0)
            group = model.AddGroup(o.Category);
        // The kind doubles as the image index; the sub-items are the object name and both dates.
        model.AddEntry(group,
                       TListEntry{o.Caption, {o.ObjectName, DateText(o.Created), DateText(o.Updated)}, o.Kind,
                                  o.Icon, o.Kind, o.Id});
    }
    return model;
}

TObjectKey SelectionAfterDelete(const TGroupedListModel& list, TEntryRef deleted)
{
    const TEntryRef before = list.Before(deleted);
    // Before crosses groups, so it fails only for the list's first entry; then the deleted entry's
    // kind is kept with id -1.
    if (!before.IsValid())
        return {list.Entry(deleted).Kind, -1};
    return {list.Entry(before).Kind, list.Entry(before).Id};
}

QString QuotedCaptions(const QStringList& captions)
{
    QStringList quoted;
    for (const QString& caption : captions)
        quoted << QLatin1Char('"') + caption + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

QList<TDesignObject> CategoryObjects(const QList<TDesignObject>& objects, const QString& category)
{
    QList<TDesignObject> found;
    for (const TDesignObject& o : objects)
        if (o.Category.compare(category, Qt::CaseInsensitive) == 0)
            found.append(o);
    return found;
}

TObjectCounts CountObjects(const QList<TDesignObject>& objects)
{
    TObjectCounts counts;
    for (const TDesignObject& o : objects) {
        // A bool adds as 0 or 1; reports and QStats are not counted.
        counts.Forms += o.Kind == otForm;
        counts.Views += o.Kind == otView;
    }
    return counts;
}

QList<TOrderUpdate> PlanMove(const QList<TDesignObject>& category, int index, int step)
{
    const int other = index + step;
    if (index < 0 || index >= category.size() || other < 0 || other >= category.size())
        return {};
    QList<int> orders;
    for (int i = 0; i < category.size(); ++i) {
        const int own = category[i].Order;
        // Example: orders 5, 5, 3 become 5, 6, 7. Moving index 0 down swaps them to 6, 5, 7, so
        // index 0 (to 6) and index 2 (to 7) are written and index 1 keeps its 5.
        orders.append(i == 0 ? own : std::max(own, orders.last() + 1));
    }
    std::swap(orders[index], orders[other]);
    QList<TOrderUpdate> updates;
    for (int i = 0; i < category.size(); ++i)
        if (orders[i] != category[i].Order)
            updates.append({category[i].Kind, category[i].Id, orders[i]});
    return updates;
}
