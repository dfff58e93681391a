#pragma once

class TfrmMain;

// The tools page's export and import commands open their dialogs (all rights only).
void ConnectTableTransfer(TfrmMain& main);
