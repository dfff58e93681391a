#pragma once

#include <QString>

// The simple-database header: while no connection has it open, a database file carries
// "CJUVPW_LNPXMLJT" in place of its Jet signature, so that general database tools do not
// recognise it. Files are named by their full path.

QString ReadDatabaseSignature(const QString& fileName);  // the 15 bytes at offset 4; what was read on error
void WriteDatabaseSignature(const QString& fileName, const QString& signature); // errors ignored
unsigned char ReadDatabaseByte(const QString& fileName, qint64 offset);         // raises EZidoError
void WriteDatabaseByte(const QString& fileName, qint64 offset, unsigned char value); // raises EZidoError
bool IsSimpleDatabase(const QString& fileName);

// Jet form to simple-database form (byte 66 to byte 20, 0 to byte 66, the hidden signature)
// and back (byte 20 to byte 66, 1 to byte 20, "Standard Jet DB"). A file in any other form is
// left alone; both are idempotent. The three places change in one write of the first page.
void HideJetDatabase(const QString& fileName);
void RestoreJetDatabase(const QString& fileName);
