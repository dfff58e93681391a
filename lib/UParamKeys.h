#pragma once

// The keys of the application parameters (TdmApplication), by group. Numbers and flags are
// stored as decimal text; a reader's default is given where it is not empty or 0.
namespace ParamKey {

// Common
inline constexpr char Title[] = "Title";
inline constexpr char Version[] = "Version";
inline constexpr char Author[] = "Author"; // the installer uses "." when empty
inline constexpr char Description[] = "Description"; // multi-line
inline constexpr char MultiTarget[] = "MultiTarget"; // flag
inline constexpr char HvPub[] = "HvPub"; // flag: the runtime shows its exit notice
inline constexpr char Icon[] = "Icon"; // picture
inline constexpr char IconFileExt[] = "IconFileExt";
inline constexpr char Path[] = "Path"; // also in every target group: its own output folder
inline constexpr char DBVERSION[] = "DBVERSION"; // schema level of the design

// Security
inline constexpr char ACTIVE[] = "ACTIVE"; // flag: a login is required
inline constexpr char USER_ADMIN[] = "USER_ADMIN";
inline constexpr char PWD_ADMIN[] = "PWD_ADMIN"; // Base64 without padding
inline constexpr char USER_FORM[] = "USER_FORM"; // PK_FORM of the users' form
inline constexpr char USER_FIELD[] = "USER_FIELD"; // PK_FORM_FIELD of the user name
inline constexpr char PWD_FIELD[] = "PWD_FIELD"; // PK_FORM_FIELD of the password
inline constexpr char PROFIL_FIELD[] = "PROFIL_FIELD"; // PK_FORM_FIELD of the profile

// Every target group (Windows to Mac)
inline constexpr char Selected[] = "Selected"; // flag: the target is built

// Windows
inline constexpr char Skin[] = "Skin";
inline constexpr char SkinSelectable[] = "SkinSelectable"; // flag
inline constexpr char WinSplash[] = "WinSplash"; // picture
inline constexpr char WinSplashFileExt[] = "WinSplashFileExt";
inline constexpr char Setup[] = "Setup"; // flag: build an installer
inline constexpr char Debug[] = "Debug"; // flag: the runtime shows its debug panel
inline constexpr char License[] = "License"; // multi-line agreement text
inline constexpr char DefLicense[] = "DefLicense"; // flag, default 1
inline constexpr int DefLicenseDefault = 1;
inline constexpr char RUNTIME[] = "RUNTIME"; // flag: 1 in an application database made by the build

// PHP and Jsc
inline constexpr char Theme[] = "Theme";

// PHP
inline constexpr char DBHost[] = "DBHost";
inline constexpr char DB[] = "DB";
inline constexpr char DBUser[] = "DBUser";
inline constexpr char DBPwd[] = "DBPwd";

// Android, Linux, Mac
inline constexpr char AndroidSplash[] = "AndroidSplash"; // picture
inline constexpr char AndroidSplashFileExt[] = "AndroidSplashFileExt";
inline constexpr char LinuxSplash[] = "LinuxSplash";
inline constexpr char LinuxSplashFileExt[] = "LinuxSplashFileExt";
inline constexpr char MacSplash[] = "MacSplash";
inline constexpr char MacSplashFileExt[] = "MacSplashFileExt";

} // namespace ParamKey
