#pragma once

#include "TDataSource.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

#include <QWidget>

namespace zdb {

class TField;

// How a binder reaches a widget it does not know: show a field's value (null: no record)
// and read what the user made of it.
struct TWidgetAccess {
    std::function<void(const TField* field)> Show;
    std::function<QVariant()> Read;
};

// Binds a widget to a field of a data source's data set: the widget shows the current
// record's value; a user's first change puts the data set into edit state (through its
// events) before the change applies, so a refused edit leaves the widget as it was. Text
// widgets write their text when they lose the focus and before a post; the others at once.
// Known widgets: QLineEdit, QPlainTextEdit, QCheckBox, QComboBox, QDateTimeEdit (and
// QDateEdit). Errors go to the data source's OnError.
class TFieldBinder : public QObject {
    Q_OBJECT
public:
    TFieldBinder(QWidget* widget, TDataSource& source, const QString& fieldName);
    // A widget of another kind: it calls BeginChange before it changes and Changed after.
    TFieldBinder(QWidget* widget, TDataSource& source, const QString& fieldName, TWidgetAccess access);
    ~TFieldBinder() override;

    const QString& FieldName() const { return fFieldName; }
    TField* Field() const; // null while the data set is closed
    QWidget* Widget() const { return fWidget; }

    bool BeginChange();                 // false when the edit was refused
    void Changed(bool storeNow = true); // the user changed the widget
    void Load();                        // show the field's value again
    // Whether the user may change the value now: the field, its data set and the source allow it.
    bool CanEdit() const;
    // A change typed into the widget waits to be written into the field; WidgetValue reads it.
    bool Pending() const { return fPending; }
    QVariant WidgetValue() const { return fAccess.Read ? fAccess.Read() : QVariant(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TLink;
    enum class TKind { Custom, LineEdit, PlainText, CheckBox, ComboBox, DateTime };

    void Attach();
    void Show();
    void StoreNow(); // throws
    bool Store();    // through the data source's Guard
    void StoreUnlessWindowLeft();
    void UpdateReadOnly();
    bool StartsChange(QEvent* event) const;

    QPointer<QWidget> fWidget;
    TDataSource& fSource;
    QString fFieldName;
    TKind fKind = TKind::Custom;
    TWidgetAccess fAccess;
    std::unique_ptr<TLink> fLink;
    bool fPending = false;
    bool fLoading = false;
    bool fKeepWidget = false; // while a change made in the widget starts the edit
    bool fWindowLeft = false; // the last focus out went to another window
    Qt::FocusPolicy fFocusPolicy = Qt::NoFocus; // while the value may be changed
    bool fColoursReadOnly = false; // the colours of a read-only value are shown
    QPalette fColours; // the background of the value and the face of a list before
};

} // namespace zdb
