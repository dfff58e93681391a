#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QObject;

// The loaded language file: one section per window, named after the window's class name
// without its first letter (TfrmMain reads frmMain). Read once, held in memory.
class TLanguage {
public:
    QString GetFileName() const;
    void SetFileName(const QString& fileName); // same name: not read again; missing file: empty

    void TranslateForm(QObject* window);

    QString FormTextDef(const QObject* window, const QString& key, const QString& def) const;
    QString FormText(const QObject* window, const QString& key) const;
    QString ClassText(const QObject* object, const QString& key) const;
    QString SectionTextDef(const QString& section, const QString& key, const QString& def) const;
    QString SectionText(const QString& section, const QString& key) const;

    static QString SectionOf(const QObject* window); // class name without namespace and first letter

private:
    // ... implementation details
};

// The one instance of the program.
extern TLanguage Language;
