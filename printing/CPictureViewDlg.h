#pragma once
// The enlarged view of a feed picture: a plain window centred on the desktop
// that shows the picture stretched over its whole client area. It closes with
// its close button or Esc.

#include <QDialog>
#include <QImage>

class CPictureViewDlg : public QDialog {
    Q_OBJECT

public:
    // The picture is copied; images share their pixels, so this is cheap.
    explicit CPictureViewDlg(const QImage& picture, QWidget* parent = nullptr);
    ~CPictureViewDlg() override;

    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
