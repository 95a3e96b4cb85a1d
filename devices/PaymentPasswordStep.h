#pragma once
// The payment-password step before a bill prints: when the template uses the
// device in use, the bill's amount, account, date, number and business type
// go to that device's client and the password it computes is written into the
// bill's password part. Also the command "密码器设置" of the bill view.

#include "view/IMainFrameBars.h"

#include <QString>

class CChequeView;
class CFormDoc;

// 0 when printing may go on (with or without a password), -1 when it must stop.
int ComputePaymentPassword(CChequeView& view);
// True when the template has every input of the computation.
bool HasPwdDeviceParts(const CFormDoc& form);
// The amount text of a part read as a decimal number; 0 when it holds none.
double ReadAmountText(const QString& text);

class CPwdMachineCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Registers the step with the print sequence and the command with the main
// window's router (once); the removal takes both out again.
void RegisterPaymentPasswordDevices();
void UnregisterPaymentPasswordDevices();
