#pragma once
// The commands the bill view handles or whose buttons it shows and hides, by
// the names the view's code uses; the numbers are the main window's own.

#include "view/CommandIds.h"

namespace ViewCmd {

// Fill and record commands (their subsystems decide when they run).
inline constexpr int kOverprintBill = Cmd::ID_OVERPRINT_BILL;
inline constexpr int kRecordBill = Cmd::ID_RECORD_BILL;
inline constexpr int kNewForm = Cmd::ID_NEW_FORM;
inline constexpr int kPreIssue = Cmd::ID_PRE_ISSUE;
inline constexpr int kGenerateBill = Cmd::ID_MAKE_BILL;

// View commands.
inline constexpr int kRulers = Cmd::ID_VIEW_RULER;
inline constexpr int kGrid = Cmd::ID_VIEW_GRID;
inline constexpr int kAmountBoxTool = Cmd::ID_TOOL_AMOUNT;
inline constexpr int kSelectTool = Cmd::ID_TOOL_SELECT;
inline constexpr int kSpacedEditTool = Cmd::ID_TOOL_SPACED_EDIT;
inline constexpr int kSeriesFill = Cmd::ID_SERIES_FILL;
inline constexpr int kSetFocusText = Cmd::ID_SET_FOCUS_TEXT;

// Modes.
inline constexpr int kDesignMode = Cmd::ID_MODE_DESIGN;
inline constexpr int kFillMode = Cmd::ID_MODE_FILL;
inline constexpr int kBatchMode = Cmd::ID_MODE_BATCH;
inline constexpr int kRecordMode = Cmd::ID_MODE_RECORD;

// Zoom levels.
inline constexpr int kZoom300 = Cmd::ID_ZOOM_300;
inline constexpr int kZoom200 = Cmd::ID_ZOOM_200;
inline constexpr int kZoom150 = Cmd::ID_ZOOM_150;
inline constexpr int kZoom100 = Cmd::ID_ZOOM_100;
inline constexpr int kZoom90 = Cmd::ID_ZOOM_90;
inline constexpr int kZoom80 = Cmd::ID_ZOOM_80;
inline constexpr int kZoom50 = Cmd::ID_ZOOM_50;
inline constexpr int kZoom20 = Cmd::ID_ZOOM_20;
inline constexpr int kZoomWholePage = Cmd::ID_ZOOM_WHOLE_PAGE;

// File commands.
inline constexpr int kFileOpen = Cmd::ID_FILE_OPEN;
inline constexpr int kFileSave = Cmd::ID_FILE_SAVE;
inline constexpr int kFileSaveAs = Cmd::ID_FILE_SAVE_AS;

// Main toolbar buttons the mode switch shows or hides.
inline constexpr int kNewBill = Cmd::ID_NEW_BILL;
inline constexpr int kLock = Cmd::ID_LOCK;
inline constexpr int kSetBackground = Cmd::ID_BACKGROUND;
inline constexpr int kProperties = Cmd::ID_PROPERTIES;
inline constexpr int kClearBatch = Cmd::ID_CLEAR_BATCH;
inline constexpr int kOverprint = Cmd::ID_OVERPRINT;
inline constexpr int kPrint = Cmd::ID_FILE_PRINT;
inline constexpr int kZoomBox = Cmd::ID_ZOOM_BOX;
inline constexpr int kPaste = Cmd::ID_EDIT_PASTE;

} // namespace ViewCmd
