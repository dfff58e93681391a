/*
 * Accepts an extension only if, after one optional leading dot is dropped, it is 1 to 10 ASCII
 * letters or digits; ".." and "png.bak" fail.
 */
#include "PictureData.h"

bool IsSafeFileExt(const QString& ext)
{
    const QStringView name = ext.startsWith(u'.') ? QStringView(ext).mid(1) : QStringView(ext);
    if (name.isEmpty() || name.size() > 10)
        return false;
    for (const QChar c : name) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}
