/*
 * Builds the dataset layer's French messages, each a new string with the field, value, sort text
 * or table put between its « » quotes; none keeps state.
 */
#include "DataSetMessages.h"

namespace zdb::DataSetMessages {

// The value comes first in the text and the field second, in the order of the arguments.
QString InvalidValue(const QString& value, const QString& field)
{
    return QStringLiteral("« %1 » n'est pas une valeur correcte pour le champ « %2 ».").arg(value, field);
}

QString OutOfRange(const QString& value, const QString& field)
{
    return QStringLiteral("La valeur « %1 » est hors des limites du champ « %2 ».").arg(value, field);
}

// The two arg calls fill %1 with the field, then %2 with the size as a number.
QString TextTooLong(const QString& field, int size)
{
    return QStringLiteral("Le texte du champ « %1 » dépasse %2 caractères.").arg(field).arg(size);
}

QString FieldRequired(const QString& field)
{
    return QStringLiteral("Le champ « %1 » doit avoir une valeur.").arg(field);
}

QString FieldReadOnly(const QString& field)
{
    return QStringLiteral("Le champ « %1 » ne peut pas être modifié.").arg(field);
}

QString FieldNotFound(const QString& field)
{
    return QStringLiteral("Champ « %1 » introuvable.").arg(field);
}

QString DataSetReadOnly() { return QStringLiteral("Ces données ne peuvent pas être modifiées."); }

QString DataSetClosed() { return QStringLiteral("Opération impossible : les données ne sont pas ouvertes."); }

QString NotEditing()
{
    return QStringLiteral("Opération impossible : les données ne sont pas en modification ni en ajout.");
}

QString EmptyDataSet() { return QStringLiteral("Opération impossible : il n'y a aucun enregistrement."); }

// One text serves both a record deleted and one changed elsewhere: the message does not tell them
// apart.
QString RecordNotFound()
{
    return QStringLiteral("L'enregistrement est introuvable : il a été supprimé ou modifié par ailleurs.");
}

QString BadSort(const QString& sort)
{
    return QStringLiteral("Tri incorrect : « %1 ».").arg(sort);
}

// The same wording as DbMessages::NoSuchTable, kept apart in the dataset's namespace.
QString NoSuchTable(const QString& table)
{
    return QStringLiteral("La table « %1 » n'existe pas.").arg(table);
}

} // namespace zdb::DataSetMessages
