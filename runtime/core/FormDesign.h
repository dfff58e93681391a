#pragma once

#include "UFieldTypes.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class TdmApplication;

namespace zdb {
class TConnection;
}

// One T_FORM_FIELDS row as the runtime form builds it.
struct TFormField {
    int Id = 0; // PK_FORM_FIELD
    QString Name;
    QString Caption;
    TDesignFieldType Type = TDesignFieldType::None;
    TListType ListType = TListType::Fixed;
    bool Visible = true, Enabled = true, ReadOnly = false, Required = false, Uppercase = false;
    QString Values, DefaultValue;
    QRect Rect; // ALEFT, ATOP, AWIDTH, AHEIGHT
    int TabOrder = 0;
    int ParentTab = 0;
    int RelatedField = 0; // FK_FORM_FIELD
    QString PictureType;
    QByteArray Picture;
    int PictureAttrs = 0;
    QString CurrencySymbol; // of a Currency field: its own or the system's

    QString ControlName() const { return '_' + Name; }
};

// A T_FORM row with its fields in the table's natural order.
struct TFormDesign {
    int Id = 0;
    QString Table, Caption;
    int Width = 500, Height = 400;
    QString Script; // JS_ACTION
    QStringList Tabs; // one caption per page, at least one
    int TabsPos = 0; // 0 top, 1 bottom, 2 left, 3 right
    QList<TFormField> Fields;
};

// The lines of a stored text (CR LF, LF or CR between them).
QStringList TextLines(const QString& text);

// Reads a form of the application database; raises when there is no such form.
TFormDesign ReadFormDesign(zdb::TConnection& design, int formId);

// The user-name and profile fields of the users form (security parameters) are disabled for
// anyone without all rights.
void LockUserFields(TFormDesign& form, const TdmApplication& application, bool allRights);

// The lines of the action script: those above the first line that begins with "action." or
// "$(" are declarations, that line and the rest the body. No such line: all is the body.
struct TSplitScript {
    QStringList Declarations, Body;
};
TSplitScript SplitScript(const QString& script);

// The page of a field: PARENT_TAB when it names a page, else the first.
int PageOfField(int parentTab, int pageCount);

// Where a field's control and its label (types with one; empty otherwise) lie on the page:
// the label takes the 18 pixels above the control; a rating is always 100 x 19.
struct TFieldGeometry {
    QRect Control, Label;
};
TFieldGeometry FieldGeometry(TDesignFieldType type, const QRect& stored);
inline constexpr QSize RatingSize { 100, 19 };
inline constexpr int BoundLabelHeight = 18;

// Whether a field takes part in the tab order (windowed controls: not labels, shapes, fixed
// pictures and ratings).
bool TakesTabOrder(TDesignFieldType type);
// The indexes of `fields` that take part in the tab order, in the order of their TAB_ORDER
// keys formatted to six places, right-aligned (so 9 before 10).
QList<int> TabOrderOf(const QList<TFormField>& fields);

// Whether a field's column has a caption, default and required flag in the field settings:
// data types other than Image, Checkbox and RadioButton.
bool HasFieldSettings(TDesignFieldType type);
