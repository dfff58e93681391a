#pragma once

#include "Connection.h"
#include "Errors.h"

// The error a user reads for an engine error met on a database file: a translated text chosen
// by the error's kind and naming the file (`fileName`, else the one the engine names); the
// engine's message and statement become details. Without the language's text (no language
// loaded) the engine's message stays the message.
EZidoError TranslatedDbError(const zdb::EDatabaseError& error, const QString& fileName);

class EFileError;

// The error a user reads for a file that could not be read or written: the text of the engine's
// kind of the same fault (missing, read-only, disk full) naming the file, the system's words
// as details; another fault keeps the system's words.
EZidoError TranslatedFileError(const EFileError& error);

namespace zdb {
class EFieldError;
}

// The error a user reads for a value the data layer refused for a field.
EZidoError TranslatedFieldError(const zdb::EFieldError& error);

// The engine's own words of an error, for the details part of an error box.
QString DbErrorDetails(const zdb::EDatabaseError& error);

// Any error as the user reads it: engine, file and field errors translated as above, others as
// they are. `fileName`: the database the caller worked on (may be empty).
EZidoError UserError(const std::exception& error, const QString& fileName);
