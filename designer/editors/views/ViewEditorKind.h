#pragma once

class TfrmMain;

// Lets the main window's object list open views in the view editor.
void RegisterViewEditor(TfrmMain& main);
