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
class DataTrigger : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brivan::app::IPageViewModel *model READ Model WRITE SetModel NOTIFY modelChanged)
    Q_PROPERTY(QString stateOfModel READ StateOfModel WRITE SetStateOfModel NOTIFY stateOfModelChanged)
    Q_PROPERTY(bool active READ IsActive NOTIFY activeChanged)

public:
    explicit DataTrigger(QObject *parent = nullptr);

    app::IPageViewModel *Model() const { return m_model; }
    // Moves the subscription to the new model and takes its state at once (the same model again is
    // read again). A null model only ends the subscription: the trigger keeps its last answer.
    void SetModel(app::IPageViewModel *model);

    QString StateOfModel() const { return m_stateOfModel; }
    // The name of the PageState member ("Loading", "Loaded", "Error") at which the trigger is
    // active; compared exactly. A new name counts from the next state change or model assignment.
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
};

} // namespace brivan::ui
