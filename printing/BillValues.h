#pragma once
// The values of a bill's parts, taken before the preview steps through the
// batch rows and put back when it closes, so that the bill keeps what the
// user had filled in.

#include <QDateTime>
#include <QList>
#include <QString>

class CChequeView;
class CDesignObject;

class BillValues {
public:
    // Takes every part's text (and a date part's date).
    explicit BillValues(const CChequeView& view);

    // Gives every part its value back; a part whose text changed is
    // announced to the view, so formulas follow.
    void Restore(CChequeView& view) const;

private:
    struct Value {
        CDesignObject* part = nullptr;
        QString text;
        QDateTime date;
    };
    QList<Value> m_values;
};
