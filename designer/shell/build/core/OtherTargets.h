#pragma once

#include "UApplication.h"

#include <QString>

class TApplicationBuilder;

// The targets besides Windows. Each copies its theme files and writes the table dumps; PHP
// checks its database settings first, Jsc packs everything into "<app>.jsc", Linux and Mac
// load the dumps into "<app>.res" with the converter and add "<app>.lng".
void BuildPHPTarget(TApplicationBuilder& builder);
void BuildJscTarget(TApplicationBuilder& builder);
void BuildAndroidTarget(TApplicationBuilder& builder);
void BuildLinuxTarget(TApplicationBuilder& builder);
void BuildMacTarget(TApplicationBuilder& builder);

// Theme files and table dumps of `group` into `folder`; `existing` is the folder whose
// sub-folders the theme's include list may write into (CopyTargetResources).
void BuildCommonTarget(
    TApplicationBuilder& builder, TParamGroup group, const QString& folder, const QString& existing);

// "Build.bat" of the Linux and Mac targets: eleven lines ending with CR LF, the output folder
// (with its trailing separator) and the application name filled in.
QByteArray BuildScriptText(const QString& outputFolder, const QString& applicationName);
