#pragma once
// Writes the new values of a printed bill back into the customer-data lists:
// a drop-down bound to "list|column" whose text its list does not hold marks
// that list, and each marked list gets one new row filled from every part of
// the bill bound to it. The account set's rule (setting.ini [AskWriteHistroy]
// Rule: 1 write, 2 never, else ask with "自动记录") decides per list.

#include <QSet>
#include <QString>

#include <functional>

class CChequeView;
class CDesignObject;
class CFormDoc;
class GridModel;

// Values of the rule.
enum WriteBackRule : int { kRuleAsk = 0, kRuleWrite = 1, kRuleNever = 2 };

class CCustomerDataWriter {
public:
    virtual ~CCustomerDataWriter() = default;

    void MarkList(const QString& document) { m_lists.insert(document); }
    void Clear() { m_lists.clear(); }
    const QSet<QString>& MarkedLists() const { return m_lists; }

    // One new row in each marked list of the view's bill; the lists' drop-downs
    // are filled again after a list was saved.
    void WriteBack(CChequeView& view);
    // The rule, and the question when the rule asks.
    bool ConfirmWrite(const QString& document);
    // Writes value into the last row under the first column (from 1) whose
    // row-0 label equals label; nothing when the grid has fewer than 2 columns
    // or no label matches.
    static void SetColumnValue(const QString& value, const QString& label, GridModel& grid);

    // The rule stored after the question: 是 or 否 with "不再询问" ticked makes
    // it 1 or 2; unticked it stays "ask".
    static int RuleAfterAnswer(bool yes, bool noAsk);
    static int ReadRule();

private:
    QSet<QString> m_lists;
};

// Marks the lists that the bill in the view has new values for: a part
// bound to a safe list name whose non-empty text matches no row of its list
// (whole text, ignoring case).
void CollectNewCustomerValues(const CFormDoc& form, CCustomerDataWriter& writer);

// The after-print step: collect, write back, clear.
void WriteBackCustomerData(CChequeView& view);

// Registers WriteBackCustomerData as the print sequence's customer-data step.
void RegisterCustomerDataWriteBack();
