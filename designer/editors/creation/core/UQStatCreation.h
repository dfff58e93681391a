#pragma once

#include <QString>

namespace zdb {
class TConnection;
}

// Creates a statistics query on a form: checks the caption and category lengths, inserts the
// T_QSTAT row and returns its key. A caption that a statistics query holds already is refused
// with "msgQStatAlreadyExist"; nothing is written on a refusal.
int CreateQStat(zdb::TConnection& design, const QString& caption, const QString& category, int formId);
