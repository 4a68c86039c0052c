#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// The Caps Lock and Num Lock state of the keyboard, where the desktop tells it: under X11
// through its keyboard extension (XKB), which reports every change of the locks whichever
// window has the focus. Under Wayland no client may read it, nor offscreen.
class CKeyLockState : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit CKeyLockState(QObject* pParent = nullptr);
    ~CKeyLockState() override;

    // Whether the state can be read here; without, the locks stay off and never change.
    bool IsReadable() const { return m_pDisplay != nullptr; }
    bool IsCapsLock() const { return m_bCaps; }
    bool IsNumLock() const { return m_bNum; }

    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr* pResult) override;

signals:
    void Changed();

private:
    void Read();

    void* m_pDisplay = nullptr; // the X display the application draws on
    int m_nXkbEvent = -1;       // the first event number of the keyboard extension
    unsigned m_nNumMask = 0;    // the modifier Num Lock locks
    bool m_bCaps = false;
    bool m_bNum = false;
};
