#pragma once

#include "viewmodels/IPageViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brivan::ui {

// Active while a page view model is in one state, for a page's visual state to follow:
//
//     DataTrigger { id: loading; model: page.viewModel; stateOfModel: "Loading" }
//     states: State { name: "LoadingState"; when: loading.active }
//
// Pages use it through PageStates, which declares the three states of a page at once.
class DataTrigger : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *model READ Model WRITE SetModel NOTIFY modelChanged)
    Q_PROPERTY(QString stateOfModel READ StateOfModel WRITE SetStateOfModel NOTIFY stateOfModelChanged)
    Q_PROPERTY(bool active READ IsActive NOTIFY activeChanged)

public:
    explicit DataTrigger(QObject *parent = nullptr);

    QObject *Model() const { return m_model; }
    // Moves the subscription to the new model and takes its state at once (the same model again is
    // read again). A null model only ends the subscription: the trigger keeps its last answer. An
    // object that is not a page view model is refused like a null one, with one warning.
    void SetModel(QObject *model);

    QString StateOfModel() const { return m_stateOfModel; }
    // The name of the PageState member ("Loading", "Loaded", "Error") at which the trigger is
    // active; compared exactly, and an empty name is never active. A new name counts from the next
    // state change or model assignment.
    void SetStateOfModel(const QString &stateOfModel);

    bool IsActive() const { return m_active; }

signals:
    void modelChanged();
    void stateOfModelChanged();
    void activeChanged();

protected:
    void SetActive(bool active);

private:
    void OnStateChanged(app::IPageViewModel *sender, app::StateChangeEventArgs args);
    void Evaluate(app::PageState state);

    QPointer<app::IPageViewModel> m_model;
    QMetaObject::Connection m_subscription;
    QString m_stateOfModel;
    bool m_active = false;
    // The last object refused, so a binding that hands it over again warns only once.
    QPointer<QObject> m_refused;
};

} // namespace brivan::ui
