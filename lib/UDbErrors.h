#pragma once

#include "Connection.h"
#include "Errors.h"

// The error a user reads for an engine error met on a database file: a translated text chosen
// by the error's kind and naming the file; the engine's message and statement become details.
// Without the language's text (no language loaded) the engine's message stays the message.
EZidoError TranslatedDbError(const zdb::EDatabaseError& error, const QString& fileName);

namespace zdb {
class EFieldError;
}

// The error a user reads for a value the data layer refused for a field.
EZidoError TranslatedFieldError(const zdb::EFieldError& error);

// The engine's own words of an error, for the details part of an error box.
QString DbErrorDetails(const zdb::EDatabaseError& error);

// Any error as the user reads it: engine and field errors translated as above, others as they are.
EZidoError UserError(const std::exception& error, const QString& fileName);
