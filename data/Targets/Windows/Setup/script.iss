; Installer script of a built application. The build fills in the tags of this template and
; uncomments the ";Source:" lines when the application's skin may be changed.
[Setup]
AppName=<#APPNAME>
AppVersion=<#VERSION>
AppPublisher=<#AUTHOR>
DefaultDirName={autopf}\<#APPNAME>
DefaultGroupName=<#APPNAME>
LicenseFile=<#LICFILE>
OutputDir=<#APPPATH>
OutputBaseFilename=Setup<#APPNAME>
Compression=lzma
SolidCompression=yes

[Languages]
Name: "default"; MessagesFile: "compiler:Default.isl"

[Files]
Source: "<#APPPATH><#EXEFILE>"; DestDir: "{app}"; Flags: ignoreversion
Source: "<#APPPATH><#RESFILE>"; DestDir: "{app}"; Flags: ignoreversion
;Source: "<#APPPATH>skins\*"; DestDir: "{app}\skins"; Flags: ignoreversion

[Icons]
Name: "{group}\<#APPNAME>"; Filename: "{app}\<#EXEFILE>"

[Run]
Filename: "{app}\<#EXEFILE>"; Flags: nowait postinstall skipifsilent
