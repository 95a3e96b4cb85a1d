#pragma once
// Command ids the bill view handles or whose buttons it shows and hides.

namespace ViewCmd {

// Fill and record commands (their subsystems decide when they run).
inline constexpr int kOverprintBill = 32772;     // 套打票据
inline constexpr int kRecordBill = 32786;        // 记录票据(&R)
inline constexpr int kNewForm = 32783;           // 新开票
inline constexpr int kPreIssue = 32784;          // 预开票
inline constexpr int kGenerateBill = 32904;      // 生成票据...

// View commands.
inline constexpr int kRulers = 32775;            // 标尺(&R)
inline constexpr int kGrid = 32776;              // 网格(&G)
inline constexpr int kAmountBoxTool = 32810;     // 金额明细栏
inline constexpr int kSelectTool = 32813;        // 选择
inline constexpr int kSpacedEditTool = 32942;    // 间隔编辑框
inline constexpr int kSeriesFill = 32782;        // 填充(&F) of the batch grid
inline constexpr int kSetFocusText = 32937;

// Modes.
inline constexpr int kDesignMode = 32777;
inline constexpr int kFillMode = 32778;
inline constexpr int kBatchMode = 32779;
inline constexpr int kRecordMode = 32780;

// Zoom levels.
inline constexpr int kZoom300 = 32840;
inline constexpr int kZoom200 = 32835;
inline constexpr int kZoom150 = 32836;
inline constexpr int kZoom100 = 32837;
inline constexpr int kZoom90 = 32933;
inline constexpr int kZoom80 = 32841;
inline constexpr int kZoom50 = 32838;
inline constexpr int kZoom20 = 32839;
inline constexpr int kZoomWholePage = 32935;

// File commands.
inline constexpr int kFileOpen = 57601;          // 打开票据(&O)...
inline constexpr int kFileSave = 57603;          // 保存票据(&S)
inline constexpr int kFileSaveAs = 57604;        // 另存为(&A)...

// Main toolbar buttons the mode switch shows or hides.
inline constexpr int kNewBill = 32819;           // 新建票据
inline constexpr int kLock = 32793;              // 锁定
inline constexpr int kSetBackground = 32792;     // 设置背景...
inline constexpr int kProperties = 32794;        // 属性
inline constexpr int kClearBatch = 32925;        // 清空批量数据
inline constexpr int kOverprint = 32858;         // 套打
inline constexpr int kPrint = 57607;             // 打印
inline constexpr int kZoomBox = 32842;           // the zoom box's place
inline constexpr int kPaste = 57637;             // 粘贴(&P)

} // namespace ViewCmd
