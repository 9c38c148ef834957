#pragma once

#include "DocumentStore.h"
#include "Faults.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace brivan::standin {

// The plug-in channel's answers. One object serves every connection, so the handshake is
// remembered for the whole process, as the plug-in remembers it until the application restarts.
class PluginChannel {
public:
    struct Reply {
        std::string Text;
        bool Control = false; // a control frame's answer: exempt from the transport faults
    };

    // `activeDocument` is none for a list without an active document.
    PluginChannel(const DocumentStore &documents, Faults faults, QString outputFolder,
                  std::optional<std::string> activeDocument);

    Reply Handle(const QByteArray &body);

    const Faults &CurrentFaults() const { return m_faults; }

private:
    Json Handshake(const Json &message);
    std::string Request(const std::string &name, const Json &message);
    Json Renditions(const OpenDocument &document, const Json &message);
    const OpenDocument *DocumentOf(const Json &message, Json &error) const;

    const DocumentStore &m_documents;
    Faults m_faults;
    QString m_outputFolder;
    std::optional<std::string> m_activeDocument;
    std::optional<int> m_handshakeVersion;
    int m_lastRenditionRequest = 0;
};

} // namespace brivan::standin
