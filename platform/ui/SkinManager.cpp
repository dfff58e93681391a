/*
 * Keeps a skin name and an active flag, and turns them into a style sheet on the target widget or
 * on the whole application. Names come from the internal skins and the skin files, are looked up
 * without regard to case, and an internal skin wins over a file of the same name. SetSkinName
 * resolves the name first, so fName holds a listed spelling or is empty. Apply runs on every
 * SetActive, and on SetSkinName while active.
 */
#include "SkinManager.h"

#include "SkinFiles.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <algorithm>

TSkinManager::TSkinManager(QWidget* target, QObject* parent)
    : QObject(parent)
    , fTarget(target)
    , fWholeProgram(target == nullptr)
{
}

void TSkinManager::SetSkinDirectory(const QString& folder)
{
    fDirectory = folder;
}

QStringList TSkinManager::GetSkinNames() const
{
    QStringList names = InternalSkins.keys();
    for (const QString& name : ListSkinFiles(fDirectory))
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString TSkinManager::ResolveSkinName(const QString& name) const
{
    const QStringList names = GetSkinNames();
    // Tries the asked name, then the default one: "azure" gives the listed spelling "Azure" when
    // there is such a skin.
    for (const QString& wanted : { name, QString::fromLatin1(kDefaultSkinName) }) {
        const auto found = std::find_if(names.begin(), names.end(),
            [&](const QString& n) { return n.compare(wanted, Qt::CaseInsensitive) == 0; });
        if (found != names.end())
            return *found;
    }
    // With no skins at all, value(0) gives an empty name, which leaves Qt's look.
    return names.value(0);
}

QString TSkinManager::StyleSheet(const QString& name) const
{
    for (auto it = InternalSkins.begin(); it != InternalSkins.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    QFile file(FindSkinFile(fDirectory, name));
    // An empty path from FindSkinFile means there is no such file.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool TSkinManager::HasSkin(const QString& name) const
{
    return GetSkinNames().contains(name, Qt::CaseInsensitive);
}

void TSkinManager::SetSkinName(const QString& name)
{
    fName = ResolveSkinName(name);
    if (fActive)
        Apply();
}

void TSkinManager::SetActive(bool active)
{
    fActive = active;
    Apply();
}

void TSkinManager::Apply()
{
    const QString sheet = fActive ? StyleSheet(fName) : QString();
    // fWholeProgram is fixed at construction, so a manager whose target has since been destroyed
    // does nothing here rather than skinning the program.
    if (fWholeProgram) {
        if (auto app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            app->setStyleSheet(sheet);
    } else if (fTarget) {
        fTarget->setStyleSheet(sheet);
    }
}
