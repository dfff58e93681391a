/*
 * Exposes a fixed set of script properties on Qt widgets, each a name, a kind, a test of whether
 * an object has it, a getter and a setter. The table entries share small helpers that cast the
 * object to a widget, pick the right Qt accessor by widget class, and convert colours to and from
 * the script's integer form. The bool passed to getters and tests marks the object as the window
 * itself, which lets any window widget report and take its window title as its caption. The table
 * is built once, on first use, and handed to the component scriptlet for the form.
 */
#include "WidgetProperties.h"

#include "Errors.h"
#include "ScriptMessages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Casts away const only so that getters taking const objects can call widget accessors; gives null
// for a non-widget object.
QWidget* WidgetOf(const QObject* object)
{
    return qobject_cast<QWidget*>(const_cast<QObject*>(object));
}

// True when the object is of any listed class or a subclass of one; the fold stops at the first
// match.
template <class... W> bool IsOneOf(const QObject* object)
{
    return (qobject_cast<const W*>(object) || ...);
}

bool IsWidget(const QObject* object, bool)
{
    return WidgetOf(object);
}

// Labels, buttons and group boxes always have a caption; any other widget has one only when it is
// the window, through its title.
bool HasCaption(const QObject* object, bool window)
{
    return IsOneOf<QLabel, QAbstractButton, QGroupBox>(object) || (window && WidgetOf(object));
}

// Tested in the same class order as HasCaption, so a getter and its test agree; a non-window
// object of another class gets an empty text.
QString CaptionOf(const QObject* object, bool window)
{
    if (auto* label = qobject_cast<const QLabel*>(object))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(object))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(object))
        return box->title();
    return window ? WidgetOf(object)->windowTitle() : QString();
}

// Any object not of the three captioned classes is taken as a widget and gets its window title
// set, so callers must have passed HasCaption first.
void SetCaption(QObject* object, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(object))
        box->setTitle(text);
    else
        WidgetOf(object)->setWindowTitle(text);
}

bool HasText(const QObject* object, bool)
{
    return IsOneOf<QLineEdit, QComboBox, QAbstractSpinBox, QTextEdit, QPlainTextEdit>(object);
}

// Rich text edits give their plain text, dropping formatting.
QVariant TextOf(const QObject* object, bool)
{
    if (auto* edit = qobject_cast<const QTextEdit*>(object))
        return edit->toPlainText();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(object))
        return edit->toPlainText();
    // Line edits, lists and spin boxes: the value the user edits, as scripts write values.
    return ToScriptText(object->metaObject()->userProperty().read(object));
}

// Each `return` here ends the function after the matching setter; combo boxes take the text as
// their current text before the user property is tried.
void SetText(QObject* object, const QString& text)
{
    if (auto* edit = qobject_cast<QTextEdit*>(object))
        return edit->setPlainText(text);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(object))
        return edit->setPlainText(text);
    if (auto* list = qobject_cast<QComboBox*>(object))
        return list->setCurrentText(text);
    const QMetaProperty property = object->metaObject()->userProperty();
    QVariant value(text);
    // Fails when the text does not convert to the property's type or the write is refused: "abc"
    // written to a spin box's integer value does not convert and raises BadValue.
    if (!value.convert(property.metaType()) || !property.write(object, value))
        throw EZidoError(ScriptMessages::BadValue("Text", text));
}

// `part` must be 0 to 3: left, top, width, height, in the order of the table's geometry entries.
QVariant Geometry(const QObject* object, int part)
{
    const QRect r = WidgetOf(object)->geometry();
    const int values[] { r.x(), r.y(), r.width(), r.height() };
    return values[part];
}

// Any part other than 0 to 2 sets the height.
void SetGeometry(QObject* object, int part, int value)
{
    QWidget* widget = WidgetOf(object);
    QRect r = widget->geometry();
    switch (part) {
    case 0:
        // Moving the left or top edge keeps the size, while setting the width or height keeps the
        // top-left corner.
        r.moveLeft(value);
        break;
    case 1:
        r.moveTop(value);
        break;
    case 2:
        r.setWidth(value);
        break;
    default:
        r.setHeight(value);
        break;
    }
    widget->setGeometry(r);
}

// One integer property per geometry part, with the part captured in both getter and setter.
TScriptProperty GeometryProperty(const QString& path, int part)
{
    return { path, TPropertyKind::Integer, IsWidget,
        [part](const QObject* o, bool) { return Geometry(o, part); },
        [part](QObject* o, bool, const QVariant& v) { SetGeometry(o, part, v.toInt()); } };
}

// Works on a copy of the palette and sets it back, since a widget's palette is only changed
// through setPalette.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, int value)
{
    QPalette palette = widget->palette();
    palette.setColor(role, ColorOfScript(value));
    widget->setPalette(palette);
}

TPropertyTable MakeTable()
{
    using K = TPropertyKind;
    // Visible reads the widget's own hidden state, not whether it is on screen, so a shown child
    // of a hidden window reads as visible; Enabled reads only an explicit disable, so a child
    // disabled through its parent still reads as enabled.
    return {
        { "Visible", K::Flag, IsWidget, [](const QObject* o, bool) { return !WidgetOf(o)->isHidden(); },
            [](QObject* o, bool, const QVariant& v) { WidgetOf(o)->setVisible(v.toBool()); } },
        { "Enabled", K::Flag, IsWidget,
            [](const QObject* o, bool) { return !WidgetOf(o)->testAttribute(Qt::WA_ForceDisabled); },
            [](QObject* o, bool, const QVariant& v) { WidgetOf(o)->setEnabled(v.toBool()); } },
        { "Caption", K::Text, HasCaption, [](const QObject* o, bool w) { return CaptionOf(o, w); },
            [](QObject* o, bool, const QVariant& v) { SetCaption(o, v.toString()); } },
        { "Text", K::Text, HasText, TextOf,
            [](QObject* o, bool, const QVariant& v) { SetText(o, v.toString()); } },
        GeometryProperty("Left", 0),
        GeometryProperty("Top", 1),
        GeometryProperty("Width", 2),
        GeometryProperty("Height", 3),
        { "Hint", K::Text, IsWidget, [](const QObject* o, bool) { return WidgetOf(o)->toolTip(); },
            [](QObject* o, bool, const QVariant& v) { WidgetOf(o)->setToolTip(v.toString()); } },
        { "Color", K::Colour, IsWidget,
            [](const QObject* o, bool) {
                const QWidget* w = WidgetOf(o);
                return ScriptColor(w->palette().color(w->backgroundRole()));
            },
            [](QObject* o, bool, const QVariant& v) {
                QWidget* w = WidgetOf(o);
                SetPaletteColor(w, w->backgroundRole(), v.toInt());
                // Without auto-fill the palette's background colour may not be painted, so setting
                // Color turns it on.
                w->setAutoFillBackground(true);
            } },
        { "Font.Color", K::Colour, IsWidget, [](const QObject* o, bool) { return FontColorOf(WidgetOf(o)); },
            [](QObject* o, bool, const QVariant& v) { SetFontColor(WidgetOf(o), v.toInt()); } },
        { "Font.Size", K::Integer, IsWidget,
            [](const QObject* o, bool) { return WidgetOf(o)->font().pointSize(); },
            [](QObject* o, bool, const QVariant& v) {
                QFont font = WidgetOf(o)->font();
                // Sizes below 1 become 1: 0 or -5 give a 1-point font.
                font.setPointSize(std::max(v.toInt(), 1));
                WidgetOf(o)->setFont(font);
            } },
        { "Font.Name", K::Text, IsWidget, [](const QObject* o, bool) { return WidgetOf(o)->font().family(); },
            [](QObject* o, bool, const QVariant& v) {
                QFont font = WidgetOf(o)->font();
                font.setFamily(v.toString());
                WidgetOf(o)->setFont(font);
            } },
    };
}

} // namespace

const TPropertyTable& WidgetPropertyTable()
{
    // A function-local static, so the table is built once, on first call, with thread-safe
    // initialisation.
    static const TPropertyTable table = MakeTable();
    return table;
}

std::shared_ptr<TComponentScriptlet> CreateFormScriptlet(QWidget* window)
{
    return CreateComponentScriptlet(window, WidgetPropertyTable(), QStringLiteral("Form"));
}

// Red in bits 0 to 7, green in 8 to 15, blue in 16 to 23, alpha dropped: red 0x12, green 0x34,
// blue 0x56 give 0x563412.
int ScriptColor(const QColor& color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

QColor ColorOfScript(int value)
{
    // The inverse of ScriptColor: 0x563412 gives red 0x12, green 0x34, blue 0x56; bits above 23
    // are ignored.
    return QColor(value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
}

int FontColorOf(const QWidget* widget)
{
    return ScriptColor(widget->palette().color(widget->foregroundRole()));
}

void SetFontColor(QWidget* widget, int value)
{
    SetPaletteColor(widget, widget->foregroundRole(), value);
}
