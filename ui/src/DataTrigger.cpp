#include "DataTrigger.h"

namespace brivan::ui {

DataTrigger::DataTrigger(QObject *parent) : QObject(parent) {}

void DataTrigger::SetModel(app::IPageViewModel *model) {
    if (model == m_model) {
        return;
    }
    disconnect(m_subscription);
    m_model = model;
    if (m_model) {
        m_subscription =
            connect(m_model, &app::IPageViewModel::StateChanged, this, &DataTrigger::OnStateChanged);
        Evaluate(m_model->State());
    }
    emit modelChanged();
}

void DataTrigger::SetStateOfModel(const QString &stateOfModel) {
    if (stateOfModel == m_stateOfModel) {
        return;
    }
    m_stateOfModel = stateOfModel;
    // Markup sets the name and binds the model in no fixed order; a model that is already there
    // must not wait for its next state change to be read under the new name.
    if (m_model) {
        Evaluate(m_model->State());
    }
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
    SetActive(app::PageStateName(state) == m_stateOfModel);
}

} // namespace brivan::ui
