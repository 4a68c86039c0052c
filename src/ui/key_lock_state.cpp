#include "ui/key_lock_state.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

CKeyLockState::CKeyLockState(QObject* pParent) : QObject(pParent)
{
    auto* pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* pDisplay = pX11 ? pX11->display() : nullptr;
    int nOpcode = 0, nError = 0, nMajor = XkbMajorVersion, nMinor = XkbMinorVersion;
    if (!pDisplay || !XkbQueryExtension(pDisplay, &nOpcode, &m_nXkbEvent, &nError, &nMajor, &nMinor))
        return;
    m_pDisplay = pDisplay;
    m_nNumMask = XkbKeysymToModifiers(pDisplay, XK_Num_Lock);
    // The server reports lock changes to this connection, also while another program has
    // the focus (Qt asks for the keyboard's state changes on it as well).
    XkbSelectEventDetails(pDisplay, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask, XkbModifierLockMask);
    Read();
    qGuiApp->installNativeEventFilter(this);
}

CKeyLockState::~CKeyLockState()
{
    if (m_pDisplay && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void CKeyLockState::Read()
{
    XkbStateRec state{};
    if (XkbGetState(static_cast<Display*>(m_pDisplay), XkbUseCoreKbd, &state) != Success)
        return;
    const bool bCaps = (state.locked_mods & LockMask) != 0;
    const bool bNum = m_nNumMask != 0 && (state.locked_mods & m_nNumMask) != 0;
    if (bCaps == m_bCaps && bNum == m_bNum)
        return;
    m_bCaps = bCaps;
    m_bNum = bNum;
    emit Changed();
}

bool CKeyLockState::nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
    // Every event of the keyboard extension has one number; its kind is the second byte.
    if ((pEvent->response_type & 0x7f) == m_nXkbEvent && pEvent->pad0 == XkbStateNotify)
        Read();
    return false; // Qt's own keyboard handling needs the event too
}
