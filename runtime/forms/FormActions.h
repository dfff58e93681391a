#pragma once

class TfrmMain;

// The ribbon's record commands (first, previous, next, last, new, edit, delete, post,
// cancel) act on the active form window and follow its table's state.
void ConnectDataSetActions(TfrmMain& main);
