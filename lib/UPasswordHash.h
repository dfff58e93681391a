#pragma once

#include <QString>

// Stored form of a password: "pbkdf2-sha256$<iterations>$<salt>$<key>", PBKDF2-HMAC-SHA256 over
// the password's UTF-8 bytes with a random 16-byte salt and a 32-byte key, both in standard
// Base64 with padding.
inline constexpr int kPasswordIterations = 200000;

QString HashPassword(const QString& password);

// Whether `password` matches `stored`, compared in constant time. A malformed stored value, or
// an empty one, matches nothing. A value without the prefix is the older form, the Base64 text
// (without padding) of the password's Windows-1252 bytes, and is still accepted.
bool CheckPassword(const QString& password, const QString& stored);

// The stored form of a stored value: an older clear form (see CheckPassword) hashed, a hash or
// an empty value as it is.
QString HashStoredPassword(const QString& stored);

// Whether `stored` has the form HashPassword writes.
bool IsPasswordHash(const QString& stored);

// A password of a designed users table against its stored value: a hash as CheckPassword
// checks it; any other value is a clear text written before these passwords were hashed,
// matched when it equals `password` exactly, in a time that depends only on the lengths.
bool CheckUserPassword(const QString& password, const QString& stored);
