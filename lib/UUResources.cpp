/*
 * Reads entries of the package held in fFRP by type and name, and either writes them out as files
 * or returns them as text. EntryBytes looks an entry up under key value 1 and falls back to value
 * 0. GetContent decodes the entry and runs it through ProducePage when a handler is given.
 * SaveResourceToFile resolves its path through TargetOf and fetches the bytes by one of those two
 * routes. It then converts BMP to GIF when the names ask for it and writes through QSaveFile.
 * ExtractType checks every name before it saves any entry.
 */
#include "UUResources.h"

#include "Errors.h"
#include "UGifImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

void TUResource::SetFileName(const QString& fileName)
{
    if (fileName != fFRP.FileName)
        fFRP.FileName = fileName;
}

QByteArray TUResource::EntryBytes(const QString& type, const QString& name) const
{
    try {
        // If the lookup under value 1 raises, the lookup under 0 runs, and only that second error
        // reaches the caller.
        return fFRP.ExtractToBytes(MakeResourceKey(type, name, 1));
    } catch (const EZidoError&) {
        return fFRP.ExtractToBytes(MakeResourceKey(type, name, 0));
    }
}

void TUResource::ExtractType(const QString& type, bool overwrite)
{
    // Overwrite is stored, but the saves below use the argument itself.
    Overwrite = overwrite;
    const QList<TFRPEntry> entries = fFRP.EntriesOfType(type);
    // Names are all checked first, so a bad name raises before any file of the type is written.
    for (const TFRPEntry& entry : entries)
        if (!IsSafeEntryName(entry.Name))
            throw EZidoError("TFRP Class : " + FileName() + " format error");
    for (const TFRPEntry& entry : entries)
        SaveResourceToFile(entry.Type, entry.Name, overwrite, {}, entry.Name);
}

QString TUResource::GetContent(const QString& type, const QString& name, const TTagHandler& handler) const
{
    QString text;
    try {
        // A missing entry leaves the text empty instead of raising, so an empty entry, an empty
        // produced page and a missing entry all end in the same not-found error.
        text = QString::fromUtf8(EntryBytes(type, name));
    } catch (const EZidoError&) {
    }
    if (handler && !text.isEmpty())
        text = ProducePage(text, handler);
    if (text.isEmpty())
        throw EZidoError("Content => Resource " + type + "," + name + " not found");
    return text;
}

QString TUResource::TargetOf(const QString& name, const QString& target) const
{
    const auto check = [this](const QString& relative) {
        if (!IsSafeEntryName(relative))
            throw EZidoError("TFRP Class : " + FileName() + " format error");
    };
    // A target of "img\" becomes "img/", ends with a slash, and so gets the name appended, giving
    // "img/logo.png". Being relative, it is checked and placed in OutputFolder.
    QString path = QString(target).replace(u'\\', u'/');
    if (path.isEmpty() || path.endsWith(u'/')) {
        check(name);
        path += name;
    }
    // An absolute path is returned as it is, without the name check.
    if (QDir::isRelativePath(path)) {
        check(path);
        path = QDir(OutputFolder).filePath(path);
    }
    return path;
}

void TUResource::SaveResourceToFile(const QString& type, const QString& name, bool overwrite,
    const TTagHandler& handler, const QString& target) const
{
    const QString path = TargetOf(QString(name).replace(u'\\', u'/'), target);
    // An existing file is kept before any entry is read.
    if (!overwrite && QFileInfo::exists(path))
        return;
    const auto failure = [&](const QString& reason) {
        return EZidoError("Failure SaveToFile => Resource " + type + "," + name + " to " + path + "\n" + reason);
    };
    QByteArray bytes;
    try {
        if (handler) {
            bytes = GetContent(type, name, handler).toUtf8();
        } else {
            bytes = EntryBytes(type, name);
            // The conversion happens only when the entry name ends in ".bmp" and the path ends in
            // ".gif", in any case.
            if (name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)
                && path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
                bytes = TransparentGif(QImage::fromData(bytes, "BMP"));
        }
    } catch (const EZidoError& e) {
        throw failure(e.Message());
    }
    // Missing parent folders of the target are created before it is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    // QSaveFile replaces the target only on a successful commit, so a failed write leaves any
    // existing file unchanged.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw failure("TFRP Class : " + path + " write error");
}
