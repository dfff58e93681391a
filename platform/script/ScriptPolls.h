#pragma once

#include <QString>

// The script with a poll of its engine at each turn of its loops and at the start of each of its
// functions, so that a script that computes without calling the program still lets the program
// run. No line break is added, so every line keeps its number:
// - a while or for condition C becomes "(<turn> || __zidoPoll()) && (C)", an empty for
//   condition "<turn> || __zidoPoll()", and a for-in or for-of body in braces begins with
//   "<turn> || __zidoPoll();", where <turn> counts the turns in __zidoLoop and is 0 every 64th;
// - the body of a "function" or of an arrow function in braces begins, after its directives,
//   with a count of the calls in __zidoCalls (the poll when it falls below 0) and its own
//   __zidoLoop.
// Strings, templates, regular expressions and comments are left alone. A text whose brackets,
// strings or comments do not close comes back as it was. The engine defines the three names.
QString WithPolls(const QString& script);
