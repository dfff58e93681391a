#pragma once

#include <QString>

class TApplicationBuilder;

// The installer of the built program: the script template "script.iss" of the setup folder
// with its tags filled, compiled by the setup compiler "compiler/iscc" of that folder when it
// is installed. Only once the installer exists are the program and its database removed (the
// installer carries them); without a compiler the program is kept, with a warning.
void BuildSetup(TApplicationBuilder& builder);

// The tags "<#NAME>" of a script or agreement text replaced, case-sensitively, in the given order.
QString ReplaceSetupTags(QString text, const QList<std::pair<QString, QString>>& tags);
