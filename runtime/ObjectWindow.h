#pragma once

#include <QtGlobal>

// An object window that shows the records of a table: OpenFormAt moves it to one of them.
class TRecordWindow {
public:
    virtual ~TRecordWindow() = default;
    // First record, then the one whose ID is `id` when there is one.
    virtual void GoToRecord(qint64 id) = 0;
    // Rows changed outside the window (an import): read them again, unless an edit is pending.
    virtual void ShowChangedData() = 0;
    // Before the window closes: the user says whether a pending edit is saved, dropped or kept.
    // False when it is kept (cancelled, or its save refused with the message shown).
    virtual bool SaveOrDropEdit() = 0;
};
