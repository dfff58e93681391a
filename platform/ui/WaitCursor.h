/*
 * Sets the wait cursor while the object lives and restores the previous cursor when it is
 * destroyed; it cannot be copied.
 */
#pragma once

#include <QApplication>

// The hourglass while it lives.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};
