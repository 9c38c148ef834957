#pragma once

#include "navigation/IFrame.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace brivan::ui {

// Navigation modes as the markup compares them (`Page.Back`); the same values as app::NavigationMode.
class NavigationModes {
    Q_GADGET

public:
    enum Mode { New, Back, Forward, Refresh };
    Q_ENUM(Mode)
};

// The frame is about to leave the current page. A handler that sets `cancel` keeps the page; the
// mode and the page type say where the navigation was heading, so it can be repeated later. It
// lives only for the handler call.
class NavigatingCancelEventArgs : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(brivan::ui::NavigationModes::Mode navigationMode READ QmlMode CONSTANT)
    Q_PROPERTY(QString sourcePageType READ SourcePageType CONSTANT)
    Q_PROPERTY(QVariant parameter READ Parameter CONSTANT)

public:
    NavigatingCancelEventArgs(app::NavigationMode mode, QString pageType, QVariant parameter);

    bool Cancel() const { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }
    app::NavigationMode NavigationMode() const { return m_mode; }
    // The page type the navigation heads for.
    QString SourcePageType() const { return m_pageType; }
    QVariant Parameter() const { return m_parameter; }

private:
    NavigationModes::Mode QmlMode() const { return static_cast<NavigationModes::Mode>(m_mode); }

    bool m_cancel = false;
    app::NavigationMode m_mode;
    QString m_pageType;
    QVariant m_parameter;
};

} // namespace brivan::ui
