#pragma once

class TfrmMain;

// Lets the main window's object list open forms in the form editor.
void RegisterFormEditor(TfrmMain& main);
