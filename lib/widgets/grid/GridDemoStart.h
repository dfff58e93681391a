#pragma once

#include <QString>

// The start of a demo program that shows or exports a grid: before its application, the local
// zone pinned and, with `--export` among the arguments, no screen needed; after it, the
// English texts of the language file beside the program.
void PrepareGridDemo(int argc, char** argv);
void LoadDemoLanguage();

// Prints the message on standard error; the demo's exit code 1.
int DemoFail(const QString& message);
