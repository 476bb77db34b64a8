#include "windowshortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Watches the control that has the focus, wherever it is in the window: controls made later (the
// tree's label editor) count too.
class ShortcutPrecedence final : public QObject
{
public:
    explicit ShortcutPrecedence(QWidget *window) : QObject(window), m_window(window)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && m_window->isAncestorOf(now))
                now->installEventFilter(this);
        });
    }

protected:
    // A ShortcutOverride left unaccepted lets the key go on to the window's shortcuts; an accepted
    // one would keep it for the control.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && isWindowShortcut(static_cast<QKeyEvent *>(event))) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isWindowShortcut(const QKeyEvent *key) const
    {
        const QKeySequence pressed(key->keyCombination());
        const QList<QAction *> actions = m_window->actions();
        return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction *action) {
            return action->isEnabled() && action->shortcuts().contains(pressed);
        });
    }

    QWidget *m_window;
};

} // namespace

void giveWindowShortcutsPrecedence(QWidget *window)
{
    new ShortcutPrecedence(window);
}
