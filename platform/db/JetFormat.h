#pragma once

#include <QString>
#include <QVariant>

// Jet's FORMAT(value, format): named formats ("Short Date", "Fixed", "Yes/No"...), date
// patterns (dd/mm/yyyy hh:nn:ss) and number patterns (0.00, #,##0, 0%).
namespace zdb::JetFormat {

QString Format(const QVariant& value, const QString& format);

} // namespace zdb::JetFormat
