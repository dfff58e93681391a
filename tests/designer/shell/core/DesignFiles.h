#pragma once

#include "Connection.h"

#include <QString>
#include <functional>

// A connection with the header handlers of every design connection.
struct TDesignConnection : zdb::TConnection {
    TDesignConnection();
};

// A new design file at the current level, closed (and so disguised) like every design at rest;
// with the rows that `fill` adds on its connection first.
void WriteNewDesign(const QString& fileName, const std::function<void(zdb::TConnection&)>& fill = {});

// Opens a design file exclusively with the header handlers of every design connection.
void OpenForTest(zdb::TConnection& connection, const QString& fileName);

// A form row; returns its key.
int AddTestForm(zdb::TConnection& connection, const QString& caption, const QString& category, int order);
