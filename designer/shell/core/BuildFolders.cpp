#include "BuildFolders.h"

#include "DTools.h"
#include "UFieldTypes.h"
#include "UParamKeys.h"

#include <QFileInfo>

QString ApplicationName(const QString& designFile)
{
    return NormalizeFieldName(QFileInfo(designFile).completeBaseName()).toLower();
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
