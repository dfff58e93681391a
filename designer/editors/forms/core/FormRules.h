#pragma once

#include "UFieldTypes.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// The page on which a field row lies: its PARENT_TAB when that names a page, else the first.
int PageOfParentTab(int parentTab, int pageCount);

// The lines of a stored text, and back (each line ended by CR LF).
QStringList TextLines(const QString& text);
QString LinesText(const QStringList& lines);
// Tab titles from the stored TABS text: one per line, one default title when there is none.
QStringList TabsFromText(const QString& text, const QString& defaultTitle);

// TAB_ORDER of every control, page after page. `pages` holds each page's controls as
// (left, top). One list of keys made of top and left grows over the pages and is sorted after
// each page's controls join it, so a control's order is its place among the controls of its
// own page and of the earlier ones.
QList<QList<int>> TabOrders(const QList<QList<QPoint>>& pages);

// Whether adding a field of the type asks for a label.
bool AsksForLabel(TDesignFieldType type);

enum class TLabelError { None, TooShort, Reserved };

// Checks a label typed for a new field and gives the name made from it (upper case, by the
// name rule). A data field needs a label of two characters at least and a name that is not
// empty (a label made only of dropped characters is too short); data fields, labels and
// buttons may not be named ID, VALUE or USER.
TLabelError CheckFieldLabel(TDesignFieldType type, const QString& label, QString& name);

// The types a field of `type` may be changed into, in the order of the field tool buttons;
// empty when it cannot change.
QList<TDesignFieldType> ChangeTypeTargets(TDesignFieldType type);

// VALUES of a field: the lines of a list or of radio items, each ended by CR LF; a View keeps
// its text as it stands (its chosen views).
QString StoredValues(TDesignFieldType type, const QStringList& values);
QStringList ValuesOfStored(TDesignFieldType type, const QString& text);

// The chosen views of a View as VALUES: a blank, then each key followed by a blank.
QString ViewValues(const QList<int>& views);
bool HasView(const QString& values, int view);
