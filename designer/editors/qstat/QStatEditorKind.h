#pragma once

class TfrmMain;

// Lets the main window's object list open statistics queries in their editor.
void RegisterQStatEditor(TfrmMain& main);
