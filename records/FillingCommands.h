#pragma once
// The commands of the fill-and-print and batch modes that act on a bill's
// values rather than its layout: "新开票" (32783) empties the bill for the
// next one, "生成票据..." (32904) carries the open bill's values over into
// one of its linked bills, and "记录票据(&R)" (32786) stores the open bill or
// the selected batch rows as record rows without printing them. The
// application registers them at start-up.

#include "view/IMainFrameBars.h"

#include <QList>
#include <QString>

#include <utility>

class CChequeView;

class CFillingCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// "新开票": labels and pictures keep what they show, an edit box takes its
// default text (the empty text without one), every other part the empty
// text; then the next cheque is prepared.
void OnNewForm(CChequeView& view);
// "生成票据...": the linked-bill dialog, then the chosen bill opens with the
// values of the one left. A name no template bears is told and changes nothing.
void OnGenerateLinkedBill(CChequeView& view);
// "记录票据(&R)": needs the print right; fill mode records the open bill,
// batch mode every selected row that has a value.
void OnRecordBill(CChequeView& view);

// The values a linked bill takes from the open one, by part name, each name
// once: edit boxes as typed, drop-down lists, amounts and payment passwords
// as shown, dates as day numbers ("%f"; a blank date as the empty text). A
// cheque adds the payer's full name from its account and the payee's bank
// and account from the payee list's chosen row.
using LinkedValues = QList<std::pair<QString, QString>>;
LinkedValues LinkedBillValues(const CChequeView& view);
// Puts the values into the parts of the same names of the view's bill, each
// change told to the view as typing would.
void ApplyLinkedValues(CChequeView& view, const LinkedValues& values);

// Adds the commands to the main window's router (once); the removal takes them out again.
void RegisterFillingCommands();
void UnregisterFillingCommands();
