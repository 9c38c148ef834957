#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQmlProperty>
#include <QQmlPropertyValueSource>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace brivan::ui {

class IValueConverter;
class UserControl;

// One binding of a page or control, declared on the property it sets:
//
//     Text { Bind on text { path: "ProgressMessage"; mode: Bind.OneWay } }
//     TextField { Bind on text { path: "Filter.Search"; mode: Bind.TwoWay } }
//     Item { Bind on visible { path: "HasRecent"; converter: "BoolToVisibility" } }
//     delegate: Text { Bind on text { source: modelData; path: "Name" } }
//
// The path is a dot-separated list of property names read from the view model of the nearest
// enclosing page or control, or from `source` when one is given (item templates). An empty path
// is the view model (or source) itself.
//
// Modes:
// - OneTime (the default): read when the control's bindings initialise and on each Update().
// - OneWay: also read again whenever an object along the path announces a change of the property
//   read from it: through its `PropertyChanged(QString)` signal (an empty name announces every
//   property) and through the property's own notify signal, whichever it raises.
// - TwoWay: one-way, and every change of the target property is written back into the source
//   property (through the converter's ConvertBack), once the bindings have initialised.
//
// A missing intermediate object leaves the target unchanged; a missing final value sets the
// target's default (an empty text). A record (std::shared_ptr<const T> of a gadget, Records.h) is
// read through its pointer. A source object that is destroyed reads as missing.
//
// `converter` names a converter of the ConverterRegistry by its resource key, found when the value
// is set; `converterParameter` is handed to it. A Visibility set into a boolean property (an item's
// `visible`) shows as whether it is Visible, and such a property is written back as a Visibility.
class Bind : public QObject, public QQmlPropertyValueSource, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlPropertyValueSource QQmlParserStatus)
    Q_PROPERTY(QString path READ Path WRITE SetPath NOTIFY pathChanged)
    Q_PROPERTY(Mode mode READ GetMode WRITE SetMode NOTIFY modeChanged)
    Q_PROPERTY(QVariant source READ Source WRITE SetSource NOTIFY sourceChanged)
    Q_PROPERTY(QString converter READ Converter WRITE SetConverter NOTIFY converterChanged)
    Q_PROPERTY(QVariant converterParameter READ ConverterParameter WRITE SetConverterParameter NOTIFY
                   converterParameterChanged)

public:
    enum class Mode { OneTime, OneWay, TwoWay };
    Q_ENUM(Mode)

    explicit Bind(QObject *parent = nullptr);
    ~Bind() override;

    QString Path() const { return m_path; }
    void SetPath(const QString &path);
    Mode GetMode() const { return m_mode; }
    void SetMode(Mode mode);
    QVariant Source() const { return m_source; }
    void SetSource(const QVariant &source);
    QString Converter() const { return m_converter; }
    void SetConverter(const QString &key);
    QVariant ConverterParameter() const { return m_converterParameter; }
    void SetConverterParameter(const QVariant &parameter);

    // Reads the path again, sets the target and renews the change subscriptions.
    void Refresh();

    void setTarget(const QQmlProperty &target) override;
    void classBegin() override {}
    void componentComplete() override;

signals:
    void pathChanged();
    void modeChanged();
    void sourceChanged();
    void converterChanged();
    void converterParameterChanged();

private slots:
    void OnTargetChanged();
    void OnSourceAnnounced(const QString &name);
    void OnSourceNotified();
    void OnSourceDestroyed();

private:
    struct Step {
        QVariant holder;
        QString name;
    };
    struct Subscription {
        QPointer<QObject> object;
        QString name;
        QMetaObject::Connection connection;
    };

    bool Active() const;
    QVariant Root() const;
    QStringList Names() const;
    // Walks the path into m_lastValue; false when an intermediate object is missing. Subscribes
    // along the way when `track` is set.
    bool Walk(bool track, std::vector<Step> &steps);
    void Subscribe(const QVariant &holder, const QString &name);
    void Unsubscribe();
    // The converter `converter` names; null, after a warning, when the registry holds none by it.
    const IValueConverter *NamedConverter();
    void Apply(QVariant value);
    void WriteBack();

    QQmlProperty m_target;
    QString m_path;
    QStringList m_names;
    Mode m_mode = Mode::OneTime;
    QVariant m_source;
    // The source when it is an object, so its end is noticed before the value is read again.
    QPointer<QObject> m_sourceObject;
    QMetaObject::Connection m_sourceGone;
    bool m_hasSource = false;
    QString m_converter;
    QVariant m_converterParameter;
    QPointer<UserControl> m_host;
    bool m_complete = false;
    bool m_standaloneInitialized = false;
    bool m_applying = false;
    QVariant m_lastValue;
    // The last value set was a Visibility shown through a boolean target.
    bool m_shownAsVisibility = false;
    std::vector<Subscription> m_subscriptions;
};

} // namespace brivan::ui
