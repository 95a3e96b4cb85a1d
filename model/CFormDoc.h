#pragma once
// One bill template: the page, its background, the template's attributes and
// the parts laid on it, with the selection, the TAB order and the editing
// operations the bill view calls. Stored as a template file (.che):
//
//   page width, page height      two 32-bit ints, 0.1 mm
//   background colour            32-bit COLORREF
//   properties text              string: the attributes as nine text lines
//   feed direction               32-bit
//   parts                        count, then each part with its class tag
//   background picture           bitmap record
//
// The template owns its parts. Changes that the template's record tables
// follow are announced to the observer; undo steps go to the view's stacks
// when the view has given them.

#include "model/CDesignObject.h"
#include "platform/Dib.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CUndoStack;
class IFormDocObserver;
struct CUndoStep;

// How the form enters the printer.
enum FeedDirection : std::int32_t {
    kFeedUpright = 1,    // 正向进纸
    kFeedSideways = 2,   // 侧向进纸
};

// Undo actions.
enum UndoAction : int {
    kUndoChanged = 1,   // undo puts the copy's state back
    kUndoDeleted = 2,   // undo inserts the copy again at its index
};

class CFormDoc : public CObject {
public:
    static const CRuntimeClass classCFormDoc;

    CFormDoc();
    ~CFormDoc() override;
    CFormDoc(const CFormDoc&) = delete;
    CFormDoc& operator=(const CFormDoc&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override { return &classCFormDoc; }

    // Deletes every part and puts every attribute back to its default.
    void DeleteContents();

    // The template file. Reading throws CArchiveException on an unknown class,
    // a wrong schema or data that ends early, leaving what was read so far.
    void Serialize(CArchive& ar) override;
    // The file's bytes.
    QByteArray SaveToBytes();
    // Reads a template in place of this one; on failure the template is
    // emptied (nothing half read stays) and error, when given, says why: a
    // sentence for the user, then a line with the technical detail.
    bool LoadFromBytes(const QByteArray& bytes, QString* error = nullptr);
    // The same on a file; writing replaces the file atomically.
    bool SaveToFile(const QString& path, QString* error = nullptr);
    bool LoadFromFile(const QString& path, QString* error = nullptr);

    // The attributes as nine text lines (m_strProperties), and back.
    void BuildProperties();
    void ParseProperties();

    // --- parts -------------------------------------------------------------
    int GetCount() const { return int(m_objects.size()); }
    // Null when the index is out of range.
    CDesignObject* GetObjectAt(int index) const;
    // -1 when the part is not in the template.
    int GetObjectIndex(const CDesignObject* part) const;
    // The first part whose name equals name exactly.
    CDesignObject* FindObject(const QString& name) const;
    // The first part in list order whose PtInObject holds (view units).
    CDesignObject* HitTestObjects(int x, int y) const;

    // Inserts at index (-1 or beyond the end: at the end) and makes the part the
    // current part. A part with a TAB number takes that place in the TAB
    // order, else the last. Returns the observer's answer (0 without one).
    int InsertObject(std::unique_ptr<CDesignObject> part, int index = -1);
    // Removes and deletes the part; a required cheque element is refused with
    // a message. False when nothing was removed.
    bool RemoveObject(CDesignObject* part);
    // The Delete key: the current part, then the multi-selection, with their questions.
    void DeleteSelection();

    void DrawObjects(Dc& dc);
    void RepositionChildren();
    void SetDisplayMode(int mode);

    // 0 when a printed input part (edit, drop-down, amount, payment password) is empty.
    int IsComplete() const;
    // True for the five parts a cheque cannot do without, when the template is a cheque.
    bool IsRequiredElement(const CDesignObject* part) const;

    // --- selection ---------------------------------------------------------
    CDesignObject* GetCurrentPart() const { return m_pCurrent; }
    const QList<CDesignObject*>& GetMultiSelection() const { return m_arrMultiSel; }
    // The current part, else the last of the multi-selection.
    CDesignObject* GetCurrentObject() const;
    void AddToMultiSelection(CDesignObject* part);
    void SelectObject(CDesignObject* part);
    void SelectMultiple();
    void ClearSelection();
    void UnselectObject(CDesignObject* part);

    // --- TAB order ---------------------------------------------------------
    const QList<CDesignObject*>& GetTabOrder() const { return m_arrTabOrder; }
    void SortTabOrder();
    void RenumberTabOrder();
    void InsertTabOrder(int index, CDesignObject* part);
    void RemoveTabOrder(int index);
    bool IsTabSkipped(const CDesignObject* part) const;
    // Chains the input windows so that the TAB key visits them in TAB order.
    void ApplyTabOrder();

    // --- keyboard moves and resizes (steps in view units) --------------------
    void MoveSelection(int dx, int dy);
    void ResizeSelection(int dx, int dy);
    // Moves every part by (-dx, -dy), unchecked.
    void MoveAllObjects(int dx, int dy);

    // --- hooks ---------------------------------------------------------------
    void SetObserver(IFormDocObserver* observer) { m_pObserver = observer; }
    // The view's undo and redo stacks; null stacks record nothing.
    void SetUndoStacks(CUndoStack* undo, CUndoStack* redo);
    // For the property commands of the parts that keep record columns.
    void NotifyObjectRenamed(CDesignObject& part, const QString& oldName);
    void NotifyRecordingChanged(CDesignObject& part);
    void NotifyDigitsChanged(CDesignObject& part);
    void NotifyFieldKindChanged(CDesignObject& part);

    // --- background picture ------------------------------------------------------
    const std::optional<CDib>& GetBackground() const { return m_background; }
    void SetBackground(std::optional<CDib> picture) { m_background = std::move(picture); }

    // --- attributes -----------------------------------------------------------
    std::int32_t m_nPageWidth = 0;    // 0.1 mm
    std::int32_t m_nPageHeight = 0;
    COLORREF m_crBackground = kDefaultBackground;
    std::int32_t m_nFeedDirection = kFeedSideways;
    QString m_strPrinterName;         // the printer last chosen for this bill; empty: none yet
    QStringList m_arrLinkedBills;
    std::int32_t m_bCheckComplete = 0;
    std::int32_t m_bAllowBookkeeping = 0;
    std::int32_t m_bCheque = 0;
    std::int32_t m_nAmountReminder = 0;     // 0 不提醒, 1 百 ... 8 十亿
    std::int32_t m_nBillType = 0;           // 0 none
    std::int32_t m_nDeviceBusinessType = 0; // 0 none, 1 to 5
    double m_dZoom = 0.0;                   // 1.0 = 100 %; 0 whole page
    QString m_strProperties;

    static constexpr COLORREF kDefaultBackground = RGB(255, 255, 255);

private:
    // Takes the part out of the list, the selection and the TAB order; the
    // caller owns it then.
    std::unique_ptr<CDesignObject> Detach(CDesignObject* part);
    void RemoveAndDelete(CDesignObject* part);
    void PushUndo(int index, int action, int count, const CDesignObject& part, const QString& text);
    const CUndoStep* NewestUndo() const;
    CRect PageRectOnScreen() const;
    void InvalidatePageArea() const;
    void ShowRequiredElementMessage(const CDesignObject& part) const;
    // The parts' selection sort by TAB number; renumbers when asked.
    static void SortByTabNumber(QList<CDesignObject*>& parts, bool renumber);

    std::vector<std::unique_ptr<CDesignObject>> m_objects;
    CDesignObject* m_pCurrent = nullptr;
    QList<CDesignObject*> m_arrMultiSel;
    QList<CDesignObject*> m_arrTabOrder;
    std::optional<CDib> m_background;

    IFormDocObserver* m_pObserver = nullptr;
    CUndoStack* m_pUndo = nullptr;
    CUndoStack* m_pRedo = nullptr;
};
