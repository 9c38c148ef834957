#pragma once

#include "api/IAuthProvider.h"
#include "models/Users.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

namespace brivan::client {

// The sign-in state of the system, as the view models see it.
class IAuthorizationService : public QObject, public IAuthProvider {
    Q_OBJECT

public:
    // The signed-in account.
    virtual QCoro::Task<Account> Current() = 0;
    // Signs in with the password grant; on success the token is stored, the web API client uses it
    // and SignedIn follows.
    virtual QCoro::Task<> Authorize(QString username, QString password) = 0;
    // Signs out at once; SignedOut follows.
    virtual void Logout() = 0;

signals:
    void SignedOut(brivan::client::IAuthorizationService *sender);
    void SignedIn(brivan::client::IAuthorizationService *sender);

protected:
    explicit IAuthorizationService(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace brivan::client
