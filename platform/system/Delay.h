#pragma once

// Returns after `milliseconds`; meanwhile runs the program's pending events when asked to.
void Delay(bool processMessages, int milliseconds);
