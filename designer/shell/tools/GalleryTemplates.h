#pragma once

#include <QString>

// Writes the template gallery of every language below the templates folder
// (<language>/<category>/<name>.rivo with its .png picture and .txt description), and the
// form catalogue <language>/Templates.rivo that the form-creation dialog offers as models.
void WriteGallery(const QString& templatesFolder);

// Writes the sample design of every language that the run command opens:
// <samples folder>/<language>/Sample.rivo, with the forms of that language's templates.
void WriteSampleDesigns(const QString& samplesFolder);
