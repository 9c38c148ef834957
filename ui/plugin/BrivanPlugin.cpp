// The plugin of the module "Brivan", as the generated one, plus the application's converters: every
// program that links the module links this file, and its markup may name a converter by key before
// any plugin of the module is loaded (a static module is found from its registrations alone).

#include "bindings/ConverterRegistry.h"
#include "converters/Converters.h"

#include <QtQml/qqmlextensionplugin.h>

extern void qml_register_types_Brivan();
Q_GHS_KEEP_REFERENCE(qml_register_types_Brivan)

namespace {

void AddConverters() {
    brivan::ui::AddApplicationConverters(brivan::ui::ConverterRegistry::Application());
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(AddConverters)

class BrivanPlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit BrivanPlugin(QObject *parent = nullptr) : QQmlEngineExtensionPlugin(parent) {
        // Keeps the type registrations of the static library in the program.
        volatile auto registration = &qml_register_types_Brivan;
        Q_UNUSED(registration)
    }
};

#include "BrivanPlugin.moc"
