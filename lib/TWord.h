#pragma once

#include <QString>
#include <QStringList>
#include <bitset>

// A set of 8-bit characters.
using TCharSet = std::bitset<256>;
TCharSet CharSet(const QString& characters);

// Splits a text at separator characters (the blank alone at first). A blank separator never
// gives an empty part; any other separator does; a separator at the very end adds none.
class TSplitter {
public:
    void SetText(const QString& text);          // splits again only when the text changed
    void SetSeparators(const TCharSet& chars); // splits again only when the set changed
    int GetCount() const { return int(fParts.size()); }
    const QString& Text() const { return fText; }

protected:
    QString Part(int index) const { return fParts.value(index); }

private:
    void Split();

    QStringList fParts;
    QString fText;
    TCharSet fSeparators = CharSet(" ");
};

// Items counted from 1.
class TWord : public TSplitter {
public:
    QString GetItem(int index) const { return index >= 1 ? Part(index - 1) : QString(); }
};

// Items counted from 0.
class TToken : public TSplitter {
public:
    QString GetItem(int index) const { return index >= 0 ? Part(index) : QString(); }
};
