/*
 * Splits text at a set of 8-bit separators; the setters split again only on a change, so the parts
 * always match the current text and set.
 */
#include "TWord.h"

TCharSet CharSet(const QString& characters)
{
    TCharSet set;
    for (QChar c : characters)
        if (c.unicode() < 256)
            set.set(c.unicode());
    return set;
}

void TSplitter::SetText(const QString& text)
{
    if (text == fText)
        return;
    fText = text;
    Split();
}

void TSplitter::SetSeparators(const TCharSet& chars)
{
    if (chars == fSeparators)
        return;
    fSeparators = chars;
    Split();
}

void TSplitter::Split()
{
    fParts.clear();
    QString current;
    for (QChar c : fText) {
        // Characters at or above 256 are never separators. Example with ";" and blank: "a;;b  c;"
        // gives "a", "", "b" and "c".
        if (c.unicode() < 256 && fSeparators.test(c.unicode())) {
            if (!current.isEmpty() || c != ' ')
                fParts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        fParts << current;
}
