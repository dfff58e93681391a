#pragma once

#include <QString>

// Messages of the dataset layer. Like the engine's, they belong to the data access layer,
// not to a window of the program.
namespace zdb::DataSetMessages {

QString InvalidValue(const QString& value, const QString& field);
QString OutOfRange(const QString& value, const QString& field);
QString TextTooLong(const QString& field, int size);
QString FieldRequired(const QString& field);
QString FieldReadOnly(const QString& field);
QString FieldNotFound(const QString& field);
QString DataSetReadOnly();
QString DataSetClosed();
QString NotEditing();
QString EmptyDataSet();
QString RecordNotFound();
QString BadSort(const QString& sort);
QString NoSuchTable(const QString& table);

} // namespace zdb::DataSetMessages
