#pragma once

#include "PictureData.h"

#include <QString>
#include <array>

namespace zdb {
class TConnection;
}

// Parameter groups, stored in T_APPLICATION.PAPPLICATION.
enum class TParamGroup {
    Common = 0,
    Security = 1,
    Windows = 2,
    PHP = 3,
    Jsc = 4,
    Android = 5,
    Linux = 6,
    Mac = 7,
};

// Names of the groups in their order; those of Windows to Mac are also folder names.
inline constexpr std::array<const char*, 8> ParamGroupNames { "Common", "Security", "Windows", "PHP", "Jsc",
    "Android", "Linux", "Mac" };

// The application parameters of a design: the only reader and writer of T_APPLICATION.
// Keys compare without regard to case (the column's collation decides).
class TdmApplication {
public:
    explicit TdmApplication(zdb::TConnection& connection);

    // PVALUE; an empty value or a missing row gives the default.
    QString GetParam(TParamGroup group, const QString& key, const QString& def) const;
    // GetParam as an integer; a text that is not one (also the empty text) gives the default.
    int GetParamInt(TParamGroup group, const QString& key, int def) const;
    // Writes BVALUE to the file when it is not null; else does nothing.
    void GetBlobParamToFile(TParamGroup group, const QString& key, const QString& fileName) const;
    // Fills the picture from BVALUE when it is not null and the extension is safe;
    // else leaves the picture unchanged.
    void GetPictureParam(TParamGroup group, const QString& key, const QString& ext, TPictureData& picture) const;

    // Insert or update of PVALUE in one statement; any failure raises.
    void SetParam(TParamGroup group, const QString& key, const QString& value);
    void SetParamInt(TParamGroup group, const QString& key, int value);
    // Insert or update of BVALUE; an empty picture stores nothing and leaves the stored one.
    void SetPictureParam(TParamGroup group, const QString& key, const TPictureData& picture);
    // Removes the stored picture (BVALUE null), keeping the row's text.
    void ErasePictureParam(TParamGroup group, const QString& key);

private:
    zdb::TConnection& fConnection;
};
