#pragma once

#include "Errors.h"
#include "SameFile.h"
#include "WorkProgress.h"

#include <QString>

class TdmApplication;

namespace zdb {
class TConnection;
}

// The refusal of a design that another program or connection holds open: it can be opened once
// it is free.
class EDesignInUse : public EZidoError {
public:
    using EZidoError::EZidoError;
};

// Opens the design exclusively and brings its schema to the current level. A missing file is
// refused with "msgFileNotFound", a built application database (parameter RUNTIME not 0) with
// "msgInvalidDatabase", a file held elsewhere with the engine's in-use text (EDesignInUse), any
// other file that is not a sound design with "msgInvalidDesign" (the engine's words as details).
// On any failure the connection is closed again and the file is left as it was, byte for byte.
// Once open, what a compaction of it killed midway left beside it is removed.
void OpenDesign(zdb::TConnection& connection, const QString& fileName);

// Puts a copy of `source` at `target` through a temporary file beside the target that is then
// renamed over it, so a failed copy leaves the target as it was. Returns false, copying nothing,
// when both are one file. A copy that cannot be made, or a target that a connection or another
// program holds open, raises "msgCanSaveNewProject".
bool CopyDesignFile(const QString& source, const QString& target);

// Compacts a closed design in place through `run` (a stop raises EAbort with the design as it
// was), keeping its former content as the ".bak" beside it; returns the bytes gained (negative
// when it grew).
qint64 CompactDesign(const QString& fileName, const TRunWork& run = RunHere);

// "Templates.rivo" of the language's templates folder (English when the language has none).
QString TemplateCatalogueSource(const QString& templatesFolder, const QString& language);
// Copies that catalogue to `copyName`; without a catalogue the old copy is removed.
void PrepareTemplateCatalogue(const QString& templatesFolder, const QString& language, const QString& copyName);

// Where a template's sample data go beside a new design: the design's default Windows output
// folder, under the name the built program gives its data file. Empty when there is nothing to
// offer: no sample file, a Path parameter set, or a folder that cannot be created.
struct TSampleDataCopy {
    QString Source;
    QString Target;
    bool IsEmpty() const { return Target.isEmpty(); }
};
TSampleDataCopy PlanSampleDataCopy(const QString& templateFile, const QString& designFile, const TdmApplication& application);
