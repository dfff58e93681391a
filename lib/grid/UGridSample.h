#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zdb {
class TConnection;
}

// The sample data of the grid demonstration (and of its tests): table SAMPLE with ten rows,
// the view query over it, and table STYLES with a column for each cell style.
namespace zgrid {

void CreateSampleTable(zdb::TConnection& connection);
QString SampleQuery(); // in the layout of the views, lines ended by CR LF
void CreateStylesTable(zdb::TConnection& connection, const QList<QByteArray>& pictures); // three rows

} // namespace zgrid
