#pragma once
// The start-up picture: "sp.dat" of the program folder (a bitmap file) at its
// own size, else a built-in picture, centred on the screen. It goes after
// 1500 ms or at the first key or mouse-button press anywhere in the program,
// which it takes for itself. At most one is shown; each run switches it on or
// off once at start, and "splash.ini" in the program folder keeps it off.

#include <QImage>
#include <QPointer>
#include <QWidget>

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 1500;
    static constexpr const char* kPictureFile = "sp.dat";
    static constexpr const char* kSwitchOffFile = "splash.ini";

    ~CSplashWnd() override;

    // Whether a splash may be shown in this run (off until set).
    static void EnableSplash(bool enable);
    static bool IsSplashEnabled() { return s_bShowSplash; }
    // True when "splash.ini" in the program folder keeps the splash off.
    static bool SwitchedOffByFile();
    // Shows the splash over parent unless splashes are off or one is shown;
    // nothing is shown when "sp.dat" exists but is not a bitmap.
    static void ShowSplash(QWidget* parent);
    // A key or mouse-button press hides the splash and is taken (true); any
    // other event, or any event while no splash is shown, is not.
    static bool FilterMessage(QEvent* event);
    static void HideSplashScreen();
    // The splash shown, or null.
    static CSplashWnd* Current() { return s_pSplashWnd.data(); }

    // The picture from the program folder, else the built-in one; null when
    // "sp.dat" exists but does not load as a bitmap.
    static QImage LoadPicture();
    // The built-in picture.
    static QImage BuiltInPicture();

    const QImage& Picture() const { return m_bitmap; }
    int TimerId() const { return m_nTimer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    bool Create(QWidget* parent);

    QImage m_bitmap;
    int m_nTimer = 0;

    static bool s_bShowSplash;
    static QPointer<CSplashWnd> s_pSplashWnd;
};
