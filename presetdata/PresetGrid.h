#pragma once
// The grid of the open preset data manager, so that the dialogs it opens
// (the column-name dialog, the partners import) can reach the list that is
// open. Null while no manager is open.

class CGridlet2000;

extern CGridlet2000* thePresetGrid;
