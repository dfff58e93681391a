/*
 * Derives, from a design file's path and the application's Path parameters, the name a design's
 * built files carry and the folders a target writes to. TargetFolders tries the target group's own
 * Path first, then the common Path, then the design's own folder.
 */
#include "BuildFolders.h"

#include "DTools.h"
#include "UFieldTypes.h"
#include "UParamKeys.h"

#include <QFileInfo>

QString ApplicationName(const QString& designFile)
{
    const QString base = QFileInfo(designFile).completeBaseName();
    if (const QString name = NormalizeFieldName(base); !name.isEmpty())
        return name.toLower();
    QString own; // a name written in other letters than ASCII's keeps its own
    // Walks code points rather than UTF-16 units, so a letter outside the basic plane is kept
    // whole; with no letter or digit at all the name is empty.
    for (const char32_t c : base.toUcs4())
        if (QChar::isLetterOrNumber(c))
            own += QString::fromUcs4(&c, 1);
    return own.toLower();
}

TTargetFolders TargetFolders(const TdmApplication& application, TParamGroup group, const QString& designFile)
{
    const QString own = application.GetParam(group, ParamKey::Path, QString());
    if (!own.isEmpty())
        return { NormalizePath(own), NormalizePath(own) };
    QString common = application.GetParam(TParamGroup::Common, ParamKey::Path, QString());
    if (common.isEmpty()) {
        const QFileInfo design(designFile);
        common = design.path() + QLatin1Char('/') + design.completeBaseName();
    }
    const QString root = NormalizePath(common);
    return { root, NormalizePath(root + QString::fromLatin1(ParamGroupNames[size_t(group)])) };
}
