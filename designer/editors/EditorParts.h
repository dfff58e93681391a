#pragma once

// The pieces the surface editors are built of: the keyboard target, the sizer and
// grid as both set them, tool buttons, the floating tool panel's place, the field list's
// entries, the information page, the reading of a picture file and the icon's thumbnail.
#include "UFieldTypes.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>

class QAction;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPixmap;
class QToolButton;
class TControlField;
class TDesignSurface;
class TGrid;
class TObjectSizer;

// The hidden widget named "ZAC" that takes the arrow keys for the multiple selection while a
// control is framed. Not an edit: it leaves Delete and Ctrl+A to the editor's shortcuts.
class TKeyboardTarget : public QWidget {
public:
    explicit TKeyboardTarget(QWidget* parent);
};

// The sizer of a design editor: magnetic, steps of 10, the highlight colour, the move cursor.
TObjectSizer* CreateEditorSizer(QWidget* owner);
// The grid of a design editor: silver dots over the whole panel.
TGrid* CreateEditorGrid(QWidget* owner);

// A flat button of a tool panel for `action`, named "btn" + the action's name without "act":
// big with its text below, else small with its text beside.
QToolButton* EditorToolButton(QAction* action, bool big);

// Puts the floating tool panel beside the sizer's frame on `panel`: to its right, or its left
// when it would pass the panel's width; at its top, or ending at its bottom when it would pass
// the panel's height; never left of 0.
void PlaceFloatingTools(QWidget* tools, const QRect& frame, const QWidget* panel);

// The field list's entries refer to their controls.
QListWidgetItem* AddListEntry(QListWidget* list, TControlField* control);
QListWidgetItem* ListEntryOf(const QListWidget* list, const TControlField* control);
// The control of the current entry, when it lies on `panel`.
TControlField* ListedControl(const QListWidget* list, const TDesignSurface* panel);

// A picture file's bytes and its extension (lower case, with its dot); false when no file was
// chosen (an empty name), an error when it cannot be read.
bool ReadPictureFile(const QString& fileName, QByteArray& bytes, QString& type);
// An object's icon as the form and report editors show it: scaled to 32 x 32, or nothing.
QPixmap IconThumbnail(const QPixmap& icon);

// Property panels: a widget with its name; a named part holding a layout without margins.
template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}
QWidget* NamedPart(const char* name, QLayout* layout);
// The page "tsInformation": the field type's picture and the name, which Enter applies.
QWidget* InformationPage(QLabel*& imgFieldType, QLineEdit*& edtName, const std::function<void()>& entered);

inline bool OneOf(TDesignFieldType type, std::initializer_list<TDesignFieldType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}
