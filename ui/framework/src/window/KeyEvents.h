#pragma once

#include "KeyEventArgs.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brivan::ui {

// Key handlers on any item, with the same arguments as the window's (virtual-key codes, Enter 13,
// Escape 27):
//
//     TextArea { KeyEvents.onKeyUp: args => { if (args.virtualKey === KeyEventArgs.Enter) page.invoke("Send")
//     } }
//
// Raised for the keys the item receives (it or a part of it has the focus), once per press and
// release: auto-repeated events are dropped. The item still gets every key as before.
class KeyEvents : public QObject {
    Q_OBJECT
    // Declared here as well as in the module's registration: the engine looks for it on this class.
    QML_ATTACHED(brivan::ui::KeyEvents)

public:
    explicit KeyEvents(QObject *item);

    static KeyEvents *qmlAttachedProperties(QObject *item);

signals:
    void keyDown(brivan::ui::KeyEventArgs *args);
    void keyUp(brivan::ui::KeyEventArgs *args);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace brivan::ui
