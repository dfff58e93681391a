/*
 * Builds an edit host on a design whose guard runs each command, catches any EZidoError and adds
 * its message to errors, which must outlive the host.
 */
#include "TestEditHost.h"

#include "Errors.h"

TEditHost TestEditHost(zdb::TConnection& design, int objectId, QStringList& errors)
{
    TEditHost host;
    host.Connection = &design;
    host.ObjectId = objectId;
    host.Guard = [&errors](const TEditHost::TCommand& command) {
        try {
            command();
        } catch (const EZidoError& e) {
            errors << e.Message();
        }
    };
    return host;
}
