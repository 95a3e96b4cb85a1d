#pragma once
// Design-mode editing of one template: the mouse (insert with a tool, select,
// Ctrl-click, rubber band, drag of one part, move of a multi-selection), the
// keys (Tab, Enter, arrows, Delete), the part tools, the lock, the property
// edit and the undo and redo of the template's steps. It works on the
// template, its two stacks and the view's geometry only, so it runs without a
// window; the bill view forwards its events and paints the overlay.
//
// Points called "view points" are client pixels plus the scroll position.

#include "model/CFormDoc.h"
#include "model/CUndoStack.h"
#include "platform/Dc.h"

#include <functional>
#include <memory>
#include <vector>

// Tool codes of the design tools.
enum DesignTool : int {
    kToolSelect = 0,
    kToolLabel = 1,
    kToolEdit = 2,
    kToolDropdown = 3,
    kToolDate = 4,
    kToolAmount = 5,
    kToolBarCode = 6,
    kToolPicture = 7,
    kToolLine = 8,
    kToolRect = 9,
    kToolSeal = 10,
    kToolPassword = 11,
    kToolSpacedEdit = 12,
    kToolCheckBox = 13,
};
inline constexpr int kToolCount = 14;

// The type code of the part a tool draws; -1 for the select tool and unknown codes.
int KindOfTool(int tool);
// A new part of the tool's kind over a rectangle of page points (for the line
// tool the two end points); null for the select tool and unknown codes.
std::unique_ptr<CDesignObject> MakePartByTool(int tool, const CRect& pageRect);

// A part's name is free when no other part of the template bears it, whatever
// the case of its letters.
bool IsNameFree(const CFormDoc& form, const QString& name, const CDesignObject* except = nullptr);
// Gives the part the first free name of its kind's prefix when its own is
// taken by another part (or empty).
void EnsureUniqueName(const CFormDoc& form, CDesignObject& part);

class CDesignEditor {
public:
    // tool is the view's current tool, shared with the view's own tool commands.
    CDesignEditor(CFormDoc& form, CUndoStack& undo, CUndoStack& redo, int& tool);

    // The zoom in force and the page's origin in the window ((-40, -40) with rulers).
    void SetGeometry(double zoom, const CPoint& rulerOrigin);
    double Zoom() const { return m_dZoom; }

    // The page in view points, and a view point on the page at zoom 1.
    CRect PageRect() const;
    CPoint ToPagePoint(const CPoint& viewPoint) const;
    // A part's screen rectangle in view points at the zoom.
    CRect PartRect(const CDesignObject& part) const;

    // --- mouse (view points) -----------------------------------------------------
    // False when the press lies outside the page and nothing started.
    bool OnLButtonDown(const CPoint& viewPoint);
    void OnMouseMove(const CPoint& viewPoint);
    void OnLButtonUp(const CPoint& viewPoint);
    void OnLButtonDblClk();

    // --- keys ----------------------------------------------------------------------
    // Qt key codes; true when the key was used.
    bool OnKeyDown(int key);
    void OnKeyUp(int key);
    bool m_bCtrlDown = false;
    bool m_bShiftDown = false;

    // --- commands ----------------------------------------------------------------------
    // A tool command: the tool, and nothing selected.
    void SetTool(int tool);
    int Tool() const { return m_tool; }
    // Creates, inserts and records a part drawn with a tool; null when the tool makes none.
    CDesignObject* CreatePartByTool(int tool, const CRect& pageRect);
    void SelectAll();
    bool CanSelectAll() const;
    // "锁定": the current part's flag turns over, then the multi-selection is
    // unlocked when any of it is locked, else locked.
    void LockObjects();
    // Enabled when there is a current part or a multi-selection; checked for
    // a locked current part, or for any locked part of the multi-selection.
    bool CanLock() const;
    bool LockChecked() const;
    // "属性": the current part's (or the one multi-selected part's) sheet.
    void OnProperties();
    bool CanEditProperties() const;
    // True when the part's sheet was confirmed.
    bool EditObjectProperties();

    // --- undo and redo ---------------------------------------------------------------
    void Undo();
    void Redo();
    bool CanUndo() const { return m_undo.GetCount() > 0; }
    bool CanRedo() const { return m_redo.GetCount() > 0; }
    // One step; false when it could not be applied (it stays where it was).
    bool ApplyUndoStep(CUndoStep& step);
    bool ApplyRedoStep(CUndoStep& step);

    // Called after a change of a part that may change its grid columns, with
    // the part as it was and as it is; and after a drop-down list's source may
    // have changed. Unset: nothing is called.
    std::function<void(const CDesignObject& before, CDesignObject& after)> onPartChanged;
    std::function<void(CDesignObject& dropdown)> onRefillDropdown;
    // The template attributes, run by "属性" with nothing selected.
    std::function<void()> onTemplateAttributes;
    // The format bar follows the selection.
    std::function<void()> onSelectionChanged;
    // The view repaints (the overlay changed).
    std::function<void()> onRepaint;
    // Ruler markers of an extent in client pixels; the same extent again removes them.
    std::function<void(const CRect& clientRect)> onMarkRulers;

    // The overlay: what a drag shows over the page, in view points.
    struct Overlay {
        std::vector<CRect> rects;   // dotted rectangles
        std::vector<CRect> lines;   // dotted lines from (left, top) to (right, bottom)
    };
    Overlay CurrentOverlay() const;
    // Draws the overlay on a context whose origin is at view point (0, 0).
    void DrawOverlay(Dc& dc) const;

    // Interaction state.
    bool m_bDragging = false;
    bool m_bInserting = false;
    bool m_bRubberBand = false;
    bool m_bMoveSelection = false;
    bool m_bSizeCursor = false;
    CPoint m_ptDown;
    CPoint m_ptLast;

private:
    CPoint ClampToPage(const CPoint& p) const;
    // A page point for a line dragged by its body, so that both ends stay on the page.
    CPoint ClampLineMove(const CDesignObject& line, const CPoint& page) const;
    void PushStep(int index, int action, int group, const CDesignObject& part);
    void SelectionChanged();
    void Repaint();
    void MarkInsertRulers(const CPoint& corner);
    // The unlocked parts of the multi-selection.
    QList<CDesignObject*> UnlockedSelection() const;
    bool RemoveAt(int index);
    bool Reinsert(const CUndoStep& step);
    void Swap(CUndoStep& step);
    void RunStack(CUndoStack& from, CUndoStack& to, bool undo);

    CFormDoc& m_form;
    CUndoStack& m_undo;
    CUndoStack& m_redo;
    int& m_tool;
    double m_dZoom = 1.0;
    CPoint m_origin;
    // Parts get a context for their own feedback; the overlay shows it instead.
    Dc m_scratch;
};
