#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

// Applies skins (style sheets, see SkinFiles.h) to the whole program or to one widget. The
// skins are the files of SkinDirectory and the internal ones, kept in the program by name.
// A name it does not have gives the default skin (else the first one, else none: Qt's look).
class TSkinManager : public QObject {
    Q_OBJECT
public:
    // `target`: the widget to skin (a preview); none: the whole program.
    explicit TSkinManager(QWidget* target = nullptr, QObject* parent = nullptr);

    QString SkinDirectory() const { return fDirectory; }
    void SetSkinDirectory(const QString& folder);

    // Name to style sheet; listed with the files, and preferred over a file of the same name.
    QMap<QString, QString> InternalSkins;

    // Every skin name: the internal skins and the files, sorted without regard to case.
    QStringList GetSkinNames() const;
    // The listed spelling of `name`, or the skin that stands in for it.
    QString ResolveSkinName(const QString& name) const;
    QString StyleSheet(const QString& name) const; // empty when there is no such skin
    bool HasSkin(const QString& name) const; // listed, without regard to case

    QString SkinName() const { return fName; }
    void SetSkinName(const QString& name); // re-skins at once when active

    bool Active() const { return fActive; }
    void SetActive(bool active); // inactive: the target takes Qt's own look

private:
    void Apply();

    QPointer<QWidget> fTarget;
    bool fWholeProgram;
    QString fDirectory;
    QString fName;
    bool fActive = false;
};
