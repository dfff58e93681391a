#pragma once

#include "TPictureBox.h"
#include "UFieldTypes.h"

#include <QByteArray>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QValidator>
#include <functional>

class QButtonGroup;
class QCalendarWidget;
class QFrame;

namespace zdb {
class TConnection;
class TDataSource;
class TFieldBinder;
}

// Turns what is typed into capitals.
class TUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override;
};

// A list whose items come from a query (automatic and profile lists) read when it first gets
// the focus after MarkReload, or that holds fixed items.
class TsDBComboboxEX : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    QString ListSQL;
    TListType ListType = TListType::Fixed;
    zdb::TConnection* ListConnection = nullptr;
    bool NeedsReload = false;
    zdb::TFieldBinder* Binder = nullptr;

    void ReloadItems();
    void MarkReload() { NeedsReload = true; }

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A relation list: the values of the related field's column in its form's table; the value
// stored is the shown one.
class TsDBLookupComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    TsDBLookupComboBoxEx(zdb::TConnection& design, zdb::TConnection& data, QWidget* parent = nullptr);

    zdb::TFieldBinder* Binder = nullptr;
    int RelatedField() const { return fRelated; }
    void SetRelation(int fieldId);
    void RefreshList();

private:
    zdb::TConnection& fDesign;
    zdb::TConnection& fData;
    int fRelated = 0;
    QString fTable, fColumn;
};

// A date typed in the interface's short format, with a two- or four-digit year (the data layer
// reads it, or refuses it with the field's message), or chosen in the calendar that its button,
// Alt+Down or F4 pops up; empty for no date. Scripts read and write the date it shows.
class TsDBDateEditEx : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ Date WRITE SetDate USER true)
public:
    explicit TsDBDateEditEx(QWidget* parent = nullptr);

    zdb::TFieldBinder* Binder = nullptr;
    std::function<void()> OnDatePopup; // the calendar has popped up

    QDate Date() const; // invalid when the text reads as no date
    // The user's date (none when invalid), as text, through the binder; false when refused.
    bool SetDate(QDate date);
    QCalendarWidget* calendarWidget() const { return fCalendar; }
    // Below the edit, or above it when the screen ends first; on today's month when empty.
    void ShowCalendar();

signals:
    void DateChanged(); // by the user, typed or chosen

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override; // the calendar's button follows the read-only state

private:
    QFrame* fPopup;
    QCalendarWidget* fCalendar;
    QAction* fButton;
};

// The picture of an image column, zoomed to fit; clicks open its menu. Without a picture it
// shows a sunken frame around its caption, so that the field can be found and clicked.
class TDBImage : public QLabel {
    Q_OBJECT
public:
    TDBImage(zdb::TDataSource& source, const QString& dataField, const QString& caption = QString(),
        QWidget* parent = nullptr);

    zdb::TFieldBinder* Binder = nullptr;
    bool HasPicture() const { return !fPicture.isNull(); }
    const QPixmap& Picture() const { return fPicture; }
    // The user's new picture (empty bytes: none); false when the edit was refused.
    bool SetBytes(const QByteArray& bytes);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowBytes(const QByteArray& bytes);
    void Scale();

    QString fCaption;
    QByteArray fBytes;
    QPixmap fPicture;
};

// Radio buttons of the lines of VALUES; the column holds the chosen line.
class TDBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TDBRadioGroup(const QString& caption, const QStringList& items, zdb::TDataSource& source,
        const QString& dataField, QWidget* parent = nullptr);
    QString Value() const;
    std::function<void()> OnChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowValue(const QString& value);

    QButtonGroup* fGroup;
    zdb::TFieldBinder* fBinder = nullptr;
};
