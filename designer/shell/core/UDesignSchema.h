#pragma once

namespace zdb {
class TConnection;
}

// Creates the base tables of a design (T_APPLICATION, T_FORM, T_FORM_FIELDS, T_VIEW,
// T_REPORT, T_REPORT_FIELDS) at the empty level, before any upgrade step: what every
// template starts from. The connection is open on a database without these tables.
void CreateBaseTables(zdb::TConnection& connection);
