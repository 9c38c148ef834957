#include "DataTrigger.h"

#include <QQmlInfo>

namespace brivan::ui {

DataTrigger::DataTrigger(QObject *parent) : QObject(parent) {}

void DataTrigger::SetModel(QObject *object) {
    auto *model = qobject_cast<app::IPageViewModel *>(object);
    if (object != nullptr && model == nullptr && object != m_refused) {
        m_refused = object;
        qmlWarning(this) << object->metaObject()->className()
                         << " is not a page view model; the trigger follows no model";
    }
    const bool changed = model != m_model;
    disconnect(m_subscription);
    m_model = model;
    if (m_model) {
        m_subscription =
            connect(m_model, &app::IPageViewModel::StateChanged, this, &DataTrigger::OnStateChanged);
        Evaluate(m_model->State());
    }
    if (changed) {
        emit modelChanged();
    }
}

void DataTrigger::SetStateOfModel(const QString &stateOfModel) {
    if (stateOfModel == m_stateOfModel) {
        return;
    }
    // Read at the next state change or model assignment only. The markup sets the name as a constant,
    // which the engine assigns before it evaluates the binding of the model.
    m_stateOfModel = stateOfModel;
    emit stateOfModelChanged();
}

void DataTrigger::SetActive(bool active) {
    if (active == m_active) {
        return;
    }
    m_active = active;
    emit activeChanged();
}

void DataTrigger::OnStateChanged(app::IPageViewModel *, app::StateChangeEventArgs args) {
    Evaluate(args.State);
}

void DataTrigger::Evaluate(app::PageState state) {
    // A state outside the enumeration has no name, which must not match an empty one.
    SetActive(!m_stateOfModel.isEmpty() && app::PageStateName(state) == m_stateOfModel);
}

} // namespace brivan::ui
