#pragma once

#include <QString>

// Protects a written sample design: a form "Users" with its user name, password and profile
// fields, the profiles "Staff" and "Guest" with rights on the other forms, security on, and
// the administrator "admin" with the password "sample".
void AddSampleSecurity(const QString& designFile);

// The users of the sample's data file, written after its tables: "staff" of the profile Staff
// and "guest" of Guest, each with its name as its password, stored hashed as the runtime does.
void AddSampleUsers(const QString& dataFile);
