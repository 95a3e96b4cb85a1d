#pragma once
// A child window that paints a text as a bar code of a kind over its whole
// client area: the in-place window of the bar-code part and the sample of the
// bar-code property page. A text the kind cannot encode leaves it empty.

#include "platform/Dc.h"

#include <QString>
#include <QWidget>

class CBarcodeWnd : public QWidget {
    Q_OBJECT
public:
    explicit CBarcodeWnd(QWidget* parent = nullptr);

    // Shown at the next repaint.
    void SetBarcode(int kind, const QString& text);
    int GetKind() const { return m_nKind; }
    const QString& GetText() const { return m_strText; }

    // Paints the bar code on dc over the client rectangle; false when it drew nothing.
    bool Paint(Dc& dc);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nKind = 0;
    QString m_strText;
};
