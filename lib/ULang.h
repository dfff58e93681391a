#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// How TranslateForm sets one property of one kind of object: `Key` is the property path as
// the language file writes it (Caption, Items, Font.Name...), `ClassName` the Qt class it
// applies to (and its subclasses). `Apply` returns false when the value does not fit.
struct TTranslationAlias {
    QString Key;
    const char* ClassName;
    std::function<bool(QObject* target, const QString& value)> Apply;
};

// The loaded language file: one section per window, named after the window's class name
// without its first letter (TfrmMain reads frmMain). Read once, held in memory.
class TLanguage {
public:
    QString GetFileName() const;
    void SetFileName(const QString& fileName); // same name: not read again; missing file: empty

    void TranslateForm(QObject* window);
    // The same, with the window's components that lie elsewhere for a while (the tool panels
    // an editor lends to the main window) found under `lent` too.
    void TranslateForm(QObject* window, const QList<QObject*>& lent);

    QString FormTextDef(const QObject* window, const QString& key, const QString& def) const;
    QString FormText(const QObject* window, const QString& key) const;
    QString ClassText(const QObject* object, const QString& key) const;
    QString SectionTextDef(const QString& section, const QString& key, const QString& def) const;
    QString SectionText(const QString& section, const QString& key) const;

    static QString SectionOf(const QObject* window); // class name without namespace and first letter

    // The only properties TranslateForm sets: a language file is outside input, so nothing
    // but the texts and sizes of this table can change (first matching entry wins).
    void SetAliases(QList<TTranslationAlias> aliases);

    bool HasKey(const QString& section, const QString& key) const;
    QStringList SectionKeys(const QString& section) const; // in file order

private:
    struct TSection {
        QStringList Keys;               // as written, in file order
        QHash<QString, QString> Values; // by upper-case key; the first of duplicates wins
    };

    void Load(const QByteArray& bytes);
    const TSection* FindSection(const QString& section) const;
    const QString* FindValue(const QString& section, const QString& key) const;
    bool ApplyValue(QObject* target, const QString& path, const QString& value) const;
    bool ApplyAlias(QObject* object, const QString& key, const QString& value) const;

    QString fFileName;
    QHash<QString, TSection> fSections; // by upper-case name
    QList<TTranslationAlias> fAliases;
};

// The one instance of the program.
extern TLanguage Language;

// The two characters backslash and n of a value stand for a line feed.
QString DecodeLineBreaks(const QString& value);

// A list value (Items, Lines): its lines trimmed, empty ones kept, except a last empty one.
QStringList SplitListValue(const QString& decodedValue);
