#pragma once

#include "viewmodels/IPageViewModel.h"
#include "viewmodels/NotificationBase.h"
#include "viewmodels/ObservableListModel.h"
#include "viewmodels/PageState.h"

#include <QObject>
#include <QtQml/qqml.h>

// The view-model bases live in the application core, which knows nothing of QML; they are made
// known to the markup here.
namespace brivan::ui {

struct NotificationBaseForeign {
    Q_GADGET
    QML_FOREIGN(brivan::app::NotificationBase)
    QML_ANONYMOUS
};

struct PageViewModelForeign {
    Q_GADGET
    QML_FOREIGN(brivan::app::IPageViewModel)
    QML_NAMED_ELEMENT(PageViewModel)
    QML_UNCREATABLE("Page view models come from the view-model locator")
};

struct ObservableListModelForeign {
    Q_GADGET
    QML_FOREIGN(brivan::app::ObservableListModel)
    QML_ANONYMOUS
};

namespace PageStateForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(brivan::app::PageStateMeta)
QML_NAMED_ELEMENT(PageState)
} // namespace PageStateForeign

} // namespace brivan::ui
