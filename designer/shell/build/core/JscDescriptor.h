#pragma once

#include <QString>

class TApplicationBuilder;

// The Jsc descriptor: the theme's "reda.jsc" with title, author, version and the object list
// filled in, and every file of `folder` but "index.php" embedded as a resource element.
// Attributes are escaped as XML; a ";" or "¤" in a category or caption becomes a blank (with
// a warning naming the object).
QString JscDescriptor(TApplicationBuilder& builder, const QString& templateText, const QString& folder);
