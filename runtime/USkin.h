#pragma once

#include <QString>

// The runtime's skin manager: a skin is a style sheet file "<name>" in the skin folder, applied
// to the whole program when active.
class TdmSM {
public:
    // The skin of the program: the built one in the temporary folder when the program was
    // started without an argument, else `defaultSkin` in `defaultFolder`.
    TdmSM(const QString& tempSkinFile, bool withArgument, const QString& defaultFolder, const QString& defaultSkin);

    QString SkinDirectory() const { return fDirectory; }
    QString SkinName() const { return fName; }
    void SetSkinDirectory(const QString& folder);
    void SetSkinName(const QString& name); // applies it when active
    bool HasSkin(const QString& name) const; // the folder holds "<name>.asz"
    void Activate();

private:
    QString fDirectory;
    QString fName;
    bool fActive = false;
};
