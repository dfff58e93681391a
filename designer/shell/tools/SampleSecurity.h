#pragma once

#include <QString>

// Protects a written sample design in its language ("English" or "Français", the language
// file's name): a users form ("Users", "Utilisateurs") with its user name, password and profile
// fields, two profiles ("Staff" and "Guest", "Équipe" and "Invité"), the first with every right
// on the other forms and the second reading them, security on, and the administrator "admin"
// with the password "sample".
void AddSampleSecurity(const QString& designFile, const QString& language);

// The users of the sample's data file, written after its tables: "staff" of the first profile
// and "guest" of the second, each with its name as its password, stored hashed as the runtime
// does.
void AddSampleUsers(const QString& dataFile, const QString& language);
