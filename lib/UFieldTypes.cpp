/*
 * Maps design field types to and from their stored integers and names, turns user labels into
 * names, and places fixed pictures in their boxes.
 */
#include "UFieldTypes.h"

#include "DTools.h"

bool IsDataFieldType(TDesignFieldType type)
{
    // Only the seven listed types own no column; any other value, even one past EndMark, returns
    // true.
    switch (type) {
    case TDesignFieldType::None:
    case TDesignFieldType::FixedImage:
    case TDesignFieldType::Shape:
    case TDesignFieldType::Label:
    case TDesignFieldType::Button:
    case TDesignFieldType::View:
    case TDesignFieldType::EndMark:
        return false;
    default:
        return true;
    }
}

QString FieldTypeName(TDesignFieldType type)
{
    // at() throws std::out_of_range for a value past the table's 19 names.
    return QString::fromLatin1(FieldTypeNames.at(static_cast<size_t>(type)));
}

TDesignFieldType FieldTypeFromName(const QString& name)
{
    for (size_t i = 0; i < FieldTypeNames.size(); ++i)
        if (name.compare(QLatin1String(FieldTypeNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TDesignFieldType>(i);
    return TDesignFieldType::None;
}

TDesignFieldType FieldTypeFromValue(int value)
{
    if (value < 0 || value > static_cast<int>(TDesignFieldType::EndMark))
        return TDesignFieldType::None;
    return static_cast<TDesignFieldType>(value);
}

QString NormalizeFieldName(const QString& label)
{
    const QString upper = UpperNoAccents(label);
    QString kept;
    kept.reserve(upper.size());
    bool named = false;
    for (const QChar c : upper) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        named |= alnum;
        if (alnum || u == '_')
            kept += c;
        else if (u == ' ' || u == '-')
            kept += QLatin1Char('_');
    }
    // A label of blanks, dashes or underscores only, such as "- _", gives the empty name.
    if (!named)
        return QString();
    // One left-to-right pass: "___" becomes "__".
    return kept.replace(QLatin1String("__"), QLatin1String("_"));
}

int PictureAttrsToInt(TPictureAttrs attrs)
{
    // Shifts flag bits 1 to 3 down to 0 to 2: Stretch | Center is 2 + 8 = 10, stored as 5.
    return (attrs.toInt() >> 1) & 7;
}

TPictureAttrs IntToPictureAttrs(int value)
{
    // Bits above 2 are dropped before shifting back up.
    return TPictureAttrs::fromInt((value & 7) << 1);
}

QRect PictureDestRect(QSize picture, QSize box, TPictureAttrs attrs)
{
    QSize size = picture;
    // A 200 x 100 picture in a 100 x 100 box, proportional, becomes 100 x 50; centred it lands at
    // (0, 25). An empty picture skips this branch and follows the Stretch rule.
    if (attrs.testFlag(TPictureAttr::Proportional) && !picture.isEmpty()) {
        if (attrs.testFlag(TPictureAttr::Stretch) || picture.width() > box.width()
            || picture.height() > box.height())
            size = picture.scaled(box, Qt::KeepAspectRatio);
    } else if (attrs.testFlag(TPictureAttr::Stretch)) {
        size = box;
    }
    if (attrs.testFlag(TPictureAttr::Center))
        return QRect(QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
    return QRect(QPoint(0, 0), size);
}
