#pragma once

// What a field of a designed form or report is: its type, its name rule, the placement of a
// fixed picture and the font style of a report item. Shared by the designer and the runtime.
#include <QFlags>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

// Stored as the integer column FIELD_TYPE. 12 is a name only; 18 ends the name table.
enum class TDesignFieldType : quint8 {
    None = 0,
    Text = 1,
    Numeric = 2,
    Currency = 3,
    Password = 4,
    List = 5,
    Date = 6,
    Image = 7,
    FixedImage = 8,
    Checkbox = 9,
    RadioButton = 10,
    Rate = 11,
    PageControl = 12,
    Shape = 13,
    Label = 14,
    Memo = 15,
    Button = 16,
    View = 17,
    EndMark = 18,
};

inline constexpr std::array<const char*, 19> FieldTypeNames = {
    "None", "Text", "Numeric", "Currency", "Password", "List", "Date", "Image", "FixedImage", "Checkbox",
    "RadioButton", "Rate", "PageControl", "Shape", "Label", "Memo", "Button", "View", "",
};

// A Text field taller than this is a Memo, a Memo this high or lower a Text.
inline constexpr int TextMemoHeight = 39;

// The types that own a data column.
bool IsDataFieldType(TDesignFieldType type);
QString FieldTypeName(TDesignFieldType type);
// The first type whose name equals `name` without regard to case; None when none does
// (the empty text matches the end mark).
TDesignFieldType FieldTypeFromName(const QString& name);
// A stored FIELD_TYPE; a value outside 0..18 reads as None.
TDesignFieldType FieldTypeFromValue(int value);

// A user's label made into a field, table or variable name: upper case without accents,
// A-Z, 0-9 and "_" only, blanks and "-" as "_", then "__" made "_" in one pass. Without a
// letter or digit left it is empty: callers refuse the empty name.
QString NormalizeFieldName(const QString& label);

// Kind of value list of a List field (LIST_TYPE).
enum class TListType : quint8 { Fixed = 0, Automatic = 1, Relation = 2, Profile = 3 };

// Placement of a fixed picture. In memory the elements are numbered 1 to 3; PICTURE_ATTRS
// stores them as bits 0 to 2.
enum class TPictureAttr : quint8 { Stretch = 1 << 1, Proportional = 1 << 2, Center = 1 << 3 };
Q_DECLARE_FLAGS(TPictureAttrs, TPictureAttr)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPictureAttrs)

int PictureAttrsToInt(TPictureAttrs attrs);
TPictureAttrs IntToPictureAttrs(int value);

// Where a picture of `picture` size lands in a box of `box` size: stretched it fills the box,
// proportional it keeps its aspect ratio (and only shrinks unless also stretched), centred
// it sits in the middle; otherwise it keeps its size at the top-left corner.
QRect PictureDestRect(QSize picture, QSize box, TPictureAttrs attrs);

// Font style of a report item (FONT_STYLE): bit 0 bold, bit 1 italic.
enum class TFontStyle : quint8 { Bold = 1, Italic = 2 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)
