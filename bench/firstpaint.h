#pragma once

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace bench {

// Shows the window and ends the process as soon as its first paint has gone through. Both
// start-up programs leave through here, so the launcher's clock stops at the same point for
// each and neither pays for tearing its window down.
class FirstPaintExit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The window is painted before its children, and the backing store is flushed after
            // all of them; a queued call runs once that whole pass is over.
            QMetaObject::invokeMethod(
                qApp, [] { leave(EXIT_SUCCESS); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

    static void leave(int status)
    {
        std::fflush(nullptr);
        std::_Exit(status);
    }

private:
    bool m_seen = false;
};

inline int showUntilFirstPaint(QWidget& window)
{
    FirstPaintExit exit;
    window.installEventFilter(&exit);
    window.show();
    // A window that never paints would leave the launcher waiting for ever.
    QTimer::singleShot(10000, [] {
        std::fputs("no paint within 10 s\n", stderr);
        FirstPaintExit::leave(3);
    });
    return QApplication::exec();
}

} // namespace bench
