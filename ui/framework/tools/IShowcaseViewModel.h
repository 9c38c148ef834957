#pragma once

#include "viewmodels/IPageViewModel.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace brivan::showcase {

// A record as the web API's are, shown by the page's item template.
struct Artboard {
    Q_GADGET
    Q_PROPERTY(QString Name MEMBER Name)

public:
    QString Name;
};

// What the showcase page sees of its view model: properties with their notify signals, and the
// operations its markup calls.
class IShowcaseViewModel : public app::IPageViewModel {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged)
    Q_PROPERTY(QString Search READ Search WRITE SetSearch NOTIFY SearchChanged)
    Q_PROPERTY(QObject *Artboards READ Artboards CONSTANT)

public:
    virtual QString Title() const = 0;
    virtual QString Search() const = 0;
    virtual void SetSearch(const QString &search) = 0;
    // The artboards: an ObservableList of std::shared_ptr<const Artboard>.
    virtual QObject *Artboards() = 0;

    Q_INVOKABLE virtual QCoro::Task<> Load() = 0;
    // Asks whether to cancel; the answer ends nothing here.
    Q_INVOKABLE virtual QCoro::Task<> AskToCancel() = 0;

signals:
    void TitleChanged();
    void SearchChanged();
};

} // namespace brivan::showcase

Q_DECLARE_METATYPE(std::shared_ptr<const brivan::showcase::Artboard>)
