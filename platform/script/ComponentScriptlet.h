#pragma once

#include "ScriptTools.h"

#include <QList>
#include <QPointer>
#include <QVariant>

// How a script value becomes a property's value: flags take true/false, numbers and the texts
// "True", "False", "-1", "0", "1"; integers and colours numbers or numeric texts (colours also
// "$" or "0x" hexadecimal, 0 to $FFFFFF, red in the low byte); texts take anything.
enum class TPropertyKind { Flag, Integer, Colour, Text };

// One property that scripts see on the components of a kind. `Path` is its name as scripts
// write it, a dot for a member object ("Font.Color"); `Applies` says whether the component has
// it (`window`: the component is the scriptlet's own, not one of its sub-components).
struct TScriptProperty {
    QString Path;
    TPropertyKind Kind;
    std::function<bool(const QObject* component, bool window)> Applies;
    std::function<QVariant(const QObject* component, bool window)> Read;
    std::function<void(QObject* component, bool window, const QVariant& value)> Write;
};
using TPropertyTable = QList<TScriptProperty>;

// A component seen by scripts: its named descendants (by name without regard to case, a new
// script object at each read) and the properties of the table, by name without regard to
// case. A script object outliving its component reads "" and writes nothing.
class TComponentScriptlet : public IScriptlet {
public:
    explicit TComponentScriptlet(TPropertyTable table)
        : fTable(std::move(table))
    {
    }

    QObject* Component() const { return fComponent; }
    void SetComponent(QObject* component); // takes the component's name as the item's name

    QString Name() const override { return fName; }
    void SetName(const QString& name) override { fName = name; }
    QJSValue Install(TScriptSession& session) override;

private:
    TPropertyTable fTable;
    QPointer<QObject> fComponent;
    QString fName;
};

std::shared_ptr<TComponentScriptlet> CreateComponentScriptlet(
    QObject* component, TPropertyTable table, const QString& name = QString());

// A value read from the program as scripts get it: flags "True"/"False", numbers as numbers,
// dates yyyy-mm-dd (with the time when it is not midnight), null "".
QJSValue ToScriptValue(const QVariant& value);
// The same value as text (numbers with "." in any locale).
QString ToScriptText(const QVariant& value);
