#pragma once
// The one bill view, the central window of the main frame. It shows the open
// template at true size in four modes: design (0), fill and print (1), the
// batch grid (2) and the record grid (3). The parts reach it through the
// model's view interfaces, the frame routes its commands to it.

#include "controls/CGridlet2000.h"
#include "model/CUndoStack.h"
#include "model/IBillView.h"
#include "model/IFillView.h"
#include "view/IMainFrameBars.h"
#include "view/PageBitmaps.h"
#include "view/ReloginCommand.h"
#include "view/ViewModeRules.h"
#include "view/ZoomRules.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CChequeDoc;
class CDesignObject;
class Dc;
class QTimer;

// The zoom in force for drawing (1.0 = 100 %) and the window origin of the
// design page ((-40, -40) with rulers, (0, 0) without).
extern double g_dZoom;
extern CPoint g_ptRulerOrigin;

class CChequeView : public QAbstractScrollArea, public IBillView, public IFillView, public ICommandTarget {
    Q_OBJECT
public:
    // Window ids of the two grids.
    static constexpr int kBatchGridId = 8000;
    static constexpr int kRecordGridId = 8001;
    // Around the page on the screen.
    static constexpr COLORREF kViewBackground = RGB(172, 204, 242);
    static constexpr COLORREF kGridLineColor = RGB(60, 136, 190);
    static constexpr COLORREF kMarkerColor = RGB(200, 200, 200);

    explicit CChequeView(CChequeDoc& doc, QWidget* parent = nullptr);
    ~CChequeView() override;
    CChequeDoc& GetDocument() const { return m_doc; }

    // Runs for every bill opened or created in the window: mode, bars, page
    // bitmaps, fresh grids, zoom and layout, the journal settings.
    void OnInitialUpdate();
    // Applies m_nViewMode, with the rights each mode needs; a refused mode
    // ends in fill mode with its tab selected.
    void SetViewMode();
    int GetViewMode() const { return m_nViewMode; }

    // Zoom and page drawing.
    void ApplyZoom();
    void BuildPageBitmaps();
    const PageBitmaps& PagePictures() const { return m_pageBitmaps; }
    void DrawPageBackground(Dc& dc, const CRect& rect);
    void DrawRulers(Dc& dc, int originX, int originY, int thickness, int pageWidth, int pageHeight, int unused,
                    int labels);
    // Paints the client area (its clip rectangle) through dc; a printing
    // context is drawn on directly.
    void OnDraw(Dc& dc, const CRect& clip);
    // Draws, or draws again to remove, the ruler markers of a client extent.
    void OnRulerMarkers(int left, int right, int top, int bottom);
    // The scroll size last set, and setting it (the page commands set theirs).
    CSize GetTotalSize() const { return m_totalSize; }
    void SetScrollSizes(CSize total);
    CPoint GetScrollPosition() const;

    // Small helpers other commands call.
    bool LoadBackgroundPicture(const QString& path);
    const std::optional<QImage>& BackgroundPictureObject() const { return m_pBackgroundPicture; }
    QString FindTemplatePath(const QString& name) const;
    static QString FindTemplatePath(const QString& name, const QStringList& paths);
    // Where FindTemplatePath looks: the template pane's paths, once it registers.
    static void SetTemplatePathsProvider(std::function<QStringList()> provider);
    QString GetInnerName(const QString& mapTable, const QString& outerName) const;

    // The list-fill broadcast: every part, in list order, hears the picked row.
    void FillFromList(CDesignObject* picked, const QString& text);

    // Drop-down lists from customer data: a part bound to "list|column"
    // lists that list's rows, the column first; a cheque's unbound payee and
    // purpose fields list the cheque book's payees and purposes. Nothing
    // changes when the source cannot be read.
    void FillDropdownList(CDesignObject* part);
    // Every drop-down part, in list order, when flag is 0.
    void FillAllDropdownLists(int flag);
    // Every drop-down part bound to the document, after it was written.
    void RefreshDropdownLists(const QString& document);
    void RefreshIfLinked(CDesignObject* part, const QString& document);

    CGridlet2000* BatchGrid() const { return m_gridBatch.get(); }
    CGridlet2000* RecordGrid() const { return m_gridRecord.get(); }

    // The open bill's name: the path's file name without its extension;
    // empty when the path has no extension.
    static QString GetBillName(const QString& pathName);
    QString GetBillName() const;
    // The grids' documents in the account set ("预打票据" and "记录", one
    // .gdl per bill); empty while the bill has no name.
    QString BatchGridPath() const;
    QString RecordGridPath() const;
    // A grid is stale when a title of its sheet 0 (other than the record
    // grid's own "记录日期" and "备  注") names no part of the template.
    bool IsBatchGridStale() const;
    bool IsRecordGridStale() const;
    // Builds the column layout from the template and saves the document.
    void RebuildBatchGrid();
    void RebuildRecordGrid();
    // On entering batch mode: rebuilt when stale, entries given the types
    // of their parts. On entering record mode: rebuilt when stale.
    void PrepareBatchGrid();
    void PrepareRecordGrid();
    // "清空批量数据": after the question, empty part columns over the same rows.
    void OnClearBatchData();
    // Saves both grids' documents (the record grid without its query
    // sheets); the view does it before its grids are replaced or destroyed.
    void SaveGridDocuments();
    // A subsystem above the view hears of every new pair of grids (to handle
    // their events); one hook, null to remove it.
    static void SetGridsCreatedHook(std::function<void(CChequeView&)> hook);
    // A subsystem above the view hears of every bill opened or made in the
    // view, at the end of its initial update (the cheque book prepares the
    // next cheque); one hook, null to remove it.
    static void SetBillOpenedHook(std::function<void(CChequeView&)> hook);

    // The write-off reminder: timer 1000 ticks every 60 s, and every 30th tick
    // runs the check that the cheque book registers. The timer is stopped
    // while a tick is handled, so checks never overlap.
    static constexpr int kReminderTimerId = 1000;
    static constexpr int kReminderIntervalMs = 60000;
    static constexpr int kReminderTicks = 30;
    void StartReminder();
    void StopReminder();
    bool IsReminderRunning() const;
    void OnTimer(int id);
    CReminderGate& ReminderGate() { return m_reminderGate; }
    // One check, null to remove it.
    static void SetReminderCheck(std::function<void(CChequeView&)> check);

    // --- IBillView ---
    QWidget* Window() const override;
    CFormDoc* Template() const override;
    double Zoom() const override { return g_dZoom; }
    int PageOffset() const override;
    CPoint ScrollPosition() const override { return GetScrollPosition(); }
    void Invalidate() override;
    void InvalidateRect(const CRect& clientRect) override;
    void MarkRulers(const CRect& clientRect) override;

    // --- IFillView ---
    void PartChanged(CDesignObject* part, const QString& text) override;
    QImage BackgroundPicture() const override;

    // --- ICommandTarget ---
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // Members the view's commands share.
    bool m_bFirstLayout = true;
    int m_nViewMode = kModeFill;
    bool m_bShowGrid = false;
    bool m_bShowDesignBar = true;
    bool m_bShowFormatBar = true;
    double m_dPrintLeftMargin = 1.0;
    double m_dPrintTopMargin = 1.0;
    bool m_bPrintPageBorder = true;
    CUndoStack m_undo;
    CUndoStack m_redo;
    int m_bPostJournal = 0;
    int m_bPopJournalWnd = 1;
    QString m_strLastCustomerData;
    int m_nTool = 0;
    bool m_bShowQuickBar = true;
    int m_nJournalLevel = 0;
    // Ticks counted since the last reminder check.
    int m_nReminderTick = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Design mode hands the mouse and the keys to the designer (IDesignInput).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void CreateGrids();
    void PlaceGrids();
    void ShowGrid(CGridlet2000* grid, bool show);
    // Reads the bill's grid documents into the new grids, when they exist.
    void LoadGridDocuments();
    void NotifyGridsCreated();
    // The parts' in-place windows live on the viewport, also those of a bill
    // read before the view existed.
    void AdoptPartWindows();
    void ConnectListFills();
    TreePaneDock TreeDock() const;
    bool HasPath() const;

    CChequeDoc& m_doc;
    std::unique_ptr<CGridlet2000> m_gridBatch;
    std::unique_ptr<CGridlet2000> m_gridRecord;
    PageBitmaps m_pageBitmaps;
    std::optional<QImage> m_pBackgroundPicture;
    CSize m_totalSize;
    std::vector<CRect> m_rulerMarkers;   // shown on the rulers now
    QTimer* m_pReminderTimer = nullptr;  // child of the view
    CReminderGate m_reminderGate;
};

// The one bill view; null while none exists. Every caller checks.
CChequeView* GetChequeView();
