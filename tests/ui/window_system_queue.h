// Events put in the window system's queue, as a platform plugin puts a close button's click or a
// key press there: they reach the windows only when the event loop takes window system events
// in. Qt's own test helpers deliver at once, past that queue.
//
// The queue's interface comes with Qt's platform headers, which are not installed here; its two
// functions are declared as the Qt Gui library exports them.
#pragma once

#include <QEvent>
#include <QString>
#include <QWindow>

class QWindowSystemInterface {
  public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleCloseEvent(QWindow* window);
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                               Qt::KeyboardModifiers modifiers, const QString& text,
                               bool autorepeat, ushort count);
};

namespace lumo::testing {

// The window manager asks the window to close (its close button, Alt+F4).
inline void QueueCloseRequest(QWindow* window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
}

// A key pressed and released.
inline void QueueKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, modifiers, QString(), false, 1);
}

}  // namespace lumo::testing
