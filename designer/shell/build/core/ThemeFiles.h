#pragma once

#include "UApplication.h"

#include <QString>

class TApplicationBuilder;

// The theme folder of a target, with a trailing "/": "Targets/<group>/<Theme>/" beside the
// designer, the group's folder when the target has no theme. PHP and Jsc without a chosen theme
// take the first ("<theme>.png" in the group's folder, by name). Raises when it is not there.
QString ThemeFolder(const TApplicationBuilder& builder, TParamGroup group);

// The theme's files into `folder`: first the entries of its "include.txt" (a line ending with
// "\" names a folder unpacked flat, any other a file copied to the same relative name, when
// `existing` has its sub-folder), then the theme folder itself. An entry that would lead
// outside is skipped with a warning.
void CopyTargetResources(
    TApplicationBuilder& builder, TParamGroup group, const QString& folder, const QString& existing);

// The files of `source` into `folder`: each resource package (".frp") unpacked entry by entry,
// every other file copied; sub-folders are skipped.
void UnpackFolder(TApplicationBuilder& builder, const QString& source, const QString& folder);
