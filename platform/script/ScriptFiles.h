#pragma once

#include <QString>

// The JavaScript texts carried in the library's resources (":/script/<name>").
QString ScriptResource(const QString& name);

// The library that precedes every form script: alert, $, action and the helpers the
// designer's blocks generate calls to.
QString ScriptPrelude();
