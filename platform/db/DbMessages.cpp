/*
 * Builds the engine's messages as new strings from the names they are given, with no state;
 * adjacent literals inside QStringLiteral join into one text at compile time.
 */
#include "DbMessages.h"

namespace zdb::DbMessages {

// RaiseSqlite gives this for a broken unique or primary key.
QString Duplicate()
{
    return QStringLiteral("Les modifications demandées n'ont pas été effectuées : risque de doublon "
                          "dans un index, une clé primaire ou une relation.");
}

// Chosen for SQLITE_BUSY and SQLITE_LOCKED, so a lock held by another handle reads as a file in
// use.
QString FileInUse(const QString& fileName)
{
    return QStringLiteral("Impossible d'ouvrir « %1 » : fichier en cours d'utilisation par un autre "
                          "utilisateur ou un autre programme.")
        .arg(fileName);
}

QString NotADatabase(const QString& fileName)
{
    return QStringLiteral("« %1 » n'est pas une base de données reconnue.").arg(fileName);
}

QString NotFound(const QString& fileName)
{
    return QStringLiteral("Fichier introuvable : « %1 ».").arg(fileName);
}

// The reason follows the colon as given, such as the one ReplaceFile reports when compaction
// cannot replace the file.
QString CannotCreate(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Impossible de créer « %1 » : %2").arg(fileName, reason);
}

QString AlreadyExists(const QString& fileName)
{
    return QStringLiteral("Le fichier « %1 » existe déjà.").arg(fileName);
}

// The column comes from the text after the length tag of a failed CHECK constraint.
QString ValueTooLong(const QString& column)
{
    return QStringLiteral("La valeur est trop longue pour le champ « %1 ».").arg(column);
}

QString NotConnected() { return QStringLiteral("La connexion n'est pas ouverte."); }

QString NoTransaction() { return QStringLiteral("Aucune transaction n'est en cours."); }

QString UnknownParameter(const QString& name)
{
    return QStringLiteral("Paramètre inconnu : « %1 ».").arg(name);
}

// table fills %1 and by fills %2: the other table of the relation.
QString TableReferenced(const QString& table, const QString& by)
{
    return QStringLiteral("La table « %1 » fait partie d'une relation avec la table « %2 » : "
                          "supprimez d'abord la relation.")
        .arg(table, by);
}

QString NoSuchTable(const QString& table)
{
    return QStringLiteral("La table « %1 » n'existe pas.").arg(table);
}

QString NoSuchColumn(const QString& table, const QString& column)
{
    // %2 is the column and %1 the table, though the column comes first in the sentence.
    return QStringLiteral("Le champ « %2 » n'existe pas dans la table « %1 ».").arg(table, column);
}

QString NoSuchConstraint(const QString& table, const QString& name)
{
    return QStringLiteral("La contrainte « %2 » n'existe pas sur la table « %1 ».").arg(table, name);
}

QString ColumnInUse(const QString& column, const QString& use)
{
    return QStringLiteral("Le champ « %1 » est utilisé par « %2 ».").arg(column, use);
}

// Filled from the two ':' parts after the conversion tag; a missing part leaves its place empty.
QString CannotConvert(const QString& column, const QString& type)
{
    return QStringLiteral("Les valeurs du champ « %1 » ne peuvent pas être converties en %2.")
        .arg(column, type);
}

QString NotInTransaction(const QString& what)
{
    return QStringLiteral("« %1 » ne peut pas s'exécuter pendant une transaction.").arg(what);
}

QString NoUniqueIndex(const QString& table)
{
    return QStringLiteral("Aucun index unique trouvé pour le champ référencé de la table « %1 ».")
        .arg(table);
}

QString ForeignKeyViolation()
{
    // Chosen for SQLITE_CONSTRAINT_FOREIGNKEY, with the Other kind.
    return QStringLiteral("L'opération viole les règles d'intégrité référentielle d'une relation.");
}

QString Syntax(const QString& detail)
{
    return QStringLiteral("Erreur de syntaxe : %1").arg(detail);
}

QString BadDate(const QString& text)
{
    return QStringLiteral("Date incorrecte : %1").arg(text);
}

// Fed the name JetNameOf gives for a function that SQLite refused for its argument count.
QString WrongArgumentCount(const QString& function)
{
    return QStringLiteral("wrong number of arguments to %1").arg(function);
}

QString DivisionByZero()
{
    return QStringLiteral("Division par zéro.");
}

QString BadArgument(const QString& function)
{
    return QStringLiteral("Argument incorrect pour %1.").arg(function);
}

QString Overflow(const QString& function)
{
    return QStringLiteral("Dépassement de capacité dans %1.").arg(function);
}

QString DateOutOfRange(const QString& operation)
{
    // The operation's name fills %1; the bound on the years is stated in the text only.
    return QStringLiteral("La date donnée par %1 est hors des années 100 à 9999.").arg(operation);
}

QString TooDeep(int depth, int limit)
{
    // depth fills %1 and limit %2, both as integers.
    return QStringLiteral("L'instruction imbrique ses parenthèses, appels ou sous-requêtes sur %1 niveaux ; "
                          "%2 au plus sont admis.")
        .arg(depth)
        .arg(limit);
}

QString Damaged(const QString& fileName)
{
    // An empty name gives the sentence without the file, as DiskFull does.
    return fileName.isEmpty() ? QStringLiteral("La base de données est endommagée.")
                              : QStringLiteral("La base de données « %1 » est endommagée.").arg(fileName);
}

QString ReadOnly(const QString& fileName)
{
    return QStringLiteral("« %1 » est en lecture seule.").arg(fileName);
}

QString DiskFull(const QString& fileName)
{
    return fileName.isEmpty() ? QStringLiteral("Le disque est plein.")
                              : QStringLiteral("Le disque de « %1 » est plein.").arg(fileName);
}

QString TypeMismatch(const QString& function, const QString& value)
{
    // function and value come from the mismatch text, the value kept whole even with colons.
    return QStringLiteral("Type de données incompatible : %1 ne peut pas convertir « %2 ».").arg(function, value);
}

QString NotInAggregate(const QString& expression)
{
    return QStringLiteral("Vous avez essayé d'exécuter une requête ne comprenant pas l'expression spécifiée « %1 » "
                          "comme une partie de fonction d'agrégat.")
        .arg(expression);
}

QString TooComplex()
{
    // Raised for SQLite's parser stack overflow and too large expression trees; RaiseSqlite puts
    // the statement on its own line after it.
    return QStringLiteral("L'instruction imbrique ses parenthèses, appels ou conditions plus profondément que le "
                          "moteur ne peut l'exécuter.");
}

} // namespace zdb::DbMessages
