/*
 * Queues the waiter's resumption once; firing before anyone waits just lets the await continue.
 */
#include "Wakeup.h"

namespace brivan::xd {

void Wakeup::Fire() {
    if (m_fired) {
        return;
    }
    m_fired = true;
    if (m_waiter && m_context) {
        QMetaObject::invokeMethod(
            m_context, [waiter = m_waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
}

} // namespace brivan::xd
