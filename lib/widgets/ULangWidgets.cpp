/*
 * Registers with the language the setters that apply each property name a language file uses
 * (Caption, Text, Items, Font.Size...) to each widget class. Each setter takes the object and the
 * text and returns whether it applied it. As does an unchecked static_cast, so each setter must be
 * given only objects of the class its entry names.
 */
#include "ULangWidgets.h"

#include "ULang.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace {

template <class T> T* As(QObject* o)
{
    return static_cast<T*>(o);
}

bool SetText(QObject* o, const char* property, const QString& value)
{
    return o->setProperty(property, value);
}

// Text that is not a whole number returns false and leaves the property untouched: "12" sets 12,
// "12a" fails.
bool SetInt(QObject* o, const char* property, const QString& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && o->setProperty(property, n);
}

// The tab widget showing `page` as one of its tabs, if any.
QTabWidget* TabHost(QWidget* page)
{
    // A QTabWidget keeps its pages in an inner QStackedWidget, so a tab page's grandparent is the
    // tab widget. indexOf confirms that the page really is one of its tabs.
    auto stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// A tab page gets its tab text, and a window or parentless widget gets its title. Any other widget
// returns false.
bool SetPageOrWindowCaption(QObject* o, const QString& value)
{
    auto w = As<QWidget>(o);
    if (QTabWidget* tabs = TabHost(w)) {
        tabs->setTabText(tabs->indexOf(w), value);
        return true;
    }
    if (w->isWindow() || !w->parentWidget()) {
        w->setWindowTitle(value);
        return true;
    }
    return false;
}

bool SetHint(QObject* o, const QString& value)
{
    // The && stops at the first property that fails, so the status tip is then left as it was.
    return o->setProperty("toolTip", value) && o->setProperty("statusTip", value);
}

// A box that shows a choice keeps it, and tells nobody: only the texts changed.
bool SetComboItems(QObject* o, const QString& value)
{
    auto combo = As<QComboBox>(o);
    const int index = combo->currentIndex();
    // Signals are blocked only when an entry was chosen. If index 5 was chosen and 3 new items
    // arrive, index 2 is chosen. With no choice the index is set to -1, and the change is
    // signalled.
    const QSignalBlocker quiet(index >= 0 ? combo : nullptr);
    combo->clear();
    combo->addItems(SplitListValue(value));
    combo->setCurrentIndex(std::min(index, combo->count() - 1));
    return true;
}

bool SetListItems(QObject* o, const QString& value)
{
    auto list = As<QListWidget>(o);
    list->clear();
    list->addItems(SplitListValue(value));
    return true;
}

bool SetLines(QObject* o, const QString& value)
{
    // The list value's entries become the lines of the text.
    return o->setProperty("plainText", SplitListValue(value).join('\n'));
}

bool SetFontName(QObject* o, const QString& value)
{
    auto w = As<QWidget>(o);
    QFont font = w->font();
    font.setFamily(value);
    w->setFont(font);
    return true;
}

// A size that is not a number, or not positive, is rejected and the font is left as it was. Sizes
// are points.
bool SetFontSize(QObject* o, const QString& value)
{
    bool ok = false;
    const int size = value.toInt(&ok);
    if (!ok || size <= 0)
        return false;
    auto w = As<QWidget>(o);
    QFont font = w->font();
    font.setPointSize(size);
    w->setFont(font);
    return true;
}

} // namespace

void InstallWidgetTranslation(TLanguage& language)
{
    // Builds a setter for a plain string property, so one entry can name the property a class uses
    // for a given key.
    auto text = [](const char* property) {
        return [property](QObject* o, const QString& v) { return SetText(o, property, v); };
    };
    language.SetAliases({
        { "Caption", "QAction", text("text") },
        { "Caption", "QMenu", text("title") },
        { "Caption", "QGroupBox", text("title") },
        { "Caption", "QAbstractButton", text("text") },
        { "Caption", "QLabel", text("text") },
        { "Caption", "QDockWidget", text("windowTitle") },
        { "Caption", "QWidget", SetPageOrWindowCaption },
        { "Title", "QGroupBox", text("title") },
        { "Title", "QMenu", text("title") },
        { "Title", "QWidget", SetPageOrWindowCaption },
        { "Text", "QLineEdit", text("text") },
        { "Text", "QLabel", text("text") },
        { "Text", "QAbstractButton", text("text") },
        { "Text", "QPlainTextEdit", text("plainText") },
        { "Text", "QTextEdit", text("plainText") },
        { "Text", "QAction", text("text") },
        { "Hint", "QAction", SetHint },
        { "Hint", "QWidget", SetHint },
        { "TextHint", "QLineEdit", text("placeholderText") },
        { "Items", "QComboBox", SetComboItems },
        { "Items", "QListWidget", SetListItems },
        { "Lines", "QPlainTextEdit", SetLines },
        { "Lines", "QTextEdit", SetLines },
        { "Font.Name", "QWidget", SetFontName },
        { "Font.Size", "QWidget", SetFontSize },
        { "MaxLength", "QLineEdit", [](QObject* o, const QString& v) { return SetInt(o, "maxLength", v); } },
    });
}
