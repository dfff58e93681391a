#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// Jet's FORMAT(value, format): the named formats ("General Number", "Currency", "Fixed",
// "Standard", "Percent", "Scientific", "Yes/No", "True/False", "On/Off", "General Date", "Long
// Date", "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time"), date tokens (d to
// dddddd, w, ww, m to mmmm, q, y, yy, yyyy, h, hh, n, nn, s, ss, ttttt, c, AM/PM, am/pm, A/P, a/p,
// AMPM, / and :), number sections (0 # . , % E+ E- e+ e-, "positive;negative;zero;null"), text
// sections (@ & < > !, "text;null or empty"), texts in quotes and after a backslash. A date format
// shows a number as the date of that serial, a number format a date as its serial. Names and
// separators are the interface language's (the default locale), French under the C locale.
namespace zdb::JetFormat {

// Null for a Null value that the format gives no section.
std::optional<QString> Format(const QVariant& value, const QString& format);

} // namespace zdb::JetFormat
