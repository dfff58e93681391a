#pragma once

#include <QString>
#include <QStringList>

// Skins are Qt style sheets (UTF-8) kept as "<name>.asz" in a skins folder ("Skins" beside the
// programs). The designer, its build and the runtime name and find them only through these.

inline constexpr char kSkinFileSuffix[] = ".asz";

// The skin that stands in for a name we do not have.
inline constexpr char kDefaultSkinName[] = "Azure";

// A name that can only name a file of the skins folder itself: not empty, no separator, not
// starting with a dot.
bool IsSkinName(const QString& name);

// The skin names of the folder (its "*.asz" files without the suffix), sorted without regard
// to case.
QStringList ListSkinFiles(const QString& folder);

// The skin file of `name` in `folder`, matched without regard to case; empty when there is none.
QString FindSkinFile(const QString& folder, const QString& name);
