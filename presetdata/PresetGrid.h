#pragma once
// The grid of the open preset data manager, so that the partners import it
// opens can append rows to the list that is open. Null while no manager is
// open.

class CGridlet2000;

extern CGridlet2000* thePresetGrid;
