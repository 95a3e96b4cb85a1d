#pragma once
// Owns a child window of another window. Qt deletes children with their
// parent, so the owner may outlive the window; it then holds nothing, and
// otherwise deletes the window when it goes.

#include <QPointer>
#include <QWidget>

template <typename T>
class OwnedWidget {
public:
    OwnedWidget() = default;
    explicit OwnedWidget(T* widget) : m_p(widget) {}
    ~OwnedWidget() { reset(); }
    OwnedWidget(const OwnedWidget&) = delete;
    OwnedWidget& operator=(const OwnedWidget&) = delete;

    void reset(T* widget = nullptr)
    {
        T* old = m_p.data();
        m_p = widget;
        delete old;  // null once its parent has deleted it
    }
    T* get() const { return m_p.data(); }
    T* operator->() const { return m_p.data(); }
    explicit operator bool() const { return !m_p.isNull(); }

private:
    QPointer<T> m_p;
};
