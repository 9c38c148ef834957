/*
 * Answers one message body at a time with the JSON text to send back. Handle first sorts the
 * message: control requests change the fault switches, a message with a client identifier but no
 * request is a handshake, and requests are served only after a handshake. Request then finds the
 * document and answers from it, or has Renditions write files through the Renderer. Switches,
 * handshake version and rendition counter belong to the channel object, so callers sharing it
 * share them too.
 */
#include "PluginChannel.h"

#include "Renderer.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace brivan::standin {

namespace {

constexpr int HighestApiVersion = 2;
const std::string ClientId = "io.brivan.plugin";

Json Error(const char *code) {
    return Json{{"error", code}};
}

std::string Dump(const Json &value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A node identifier becomes part of a file name only through this.
QString SafeName(const std::string &nodeId) {
    // Keeps at most 64 UTF-16 units, and whatever is not an ASCII letter, digit, hyphen or
    // underscore becomes an underscore: "a/b" gives "a_b", and so does "a:b". Names can thus
    // coincide, which is why the caller puts the entry's index in front.
    QString name = QString::fromStdString(nodeId).left(64);
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_') {
            c = u'_';
        }
    }
    return name.isEmpty() ? QStringLiteral("node") : name;
}

} // namespace

// The output folder is made absolute once, so a later change of working directory does not move
// it. The document store is held by reference and must outlive the channel.
PluginChannel::PluginChannel(const DocumentStore &documents, Faults faults, QString outputFolder,
                             std::optional<std::string> activeDocument)
    : m_documents(documents), m_faults(faults), m_outputFolder(QDir(outputFolder).absolutePath()),
      m_activeDocument(std::move(activeDocument)) {}

PluginChannel::Reply PluginChannel::Handle(const QByteArray &body) {
    const Json message = Json::parse(body.begin(), body.end(), nullptr, false);
    if (!message.is_object()) {
        return {Dump(Error("api.bad_request"))};
    }
    // Comes before the handshake check so that switches can be set at any time; a message holding
    // both "control" and "request" counts as control.
    if (message.contains("control")) {
        // A value here is an error text, so true means failure. The text itself is not sent, only
        // the general code.
        if (m_faults.Apply(message)) {
            return {Dump(Error("api.bad_request")), true};
        }
        // The switch by itself takes effect after the next request; this reset makes it hold at
        // once.
        if (message["control"] == "forget-handshakes") {
            m_handshakeVersion.reset();
        }
        return {Dump(Json{{"ok", true}}), true};
    }
    const auto request = message.find("request");
    if (request == message.end()) {
        return {Dump(message.contains("clientId") ? Handshake(message) : Error("api.bad_request"))};
    }
    if (!m_handshakeVersion) {
        return {Dump(Error("api.no_handshake"))};
    }
    if (!request->is_string()) {
        return {Dump(Error("api.bad_request"))};
    }
    // With both switches on, io.failed wins. Either one skips Request, so nothing is rendered.
    std::string answer = m_faults.IoFailed     ? Dump(Error("io.failed"))
                         : m_faults.BadRequest ? Dump(Error("api.bad_request"))
                                               : Request(request->get<std::string>(), message);
    // Has to follow Request, because Renditions still reads the handshake version.
    if (m_faults.ForgetHandshakes) {
        m_handshakeVersion.reset();
    }
    return {std::move(answer)};
}

Json PluginChannel::Handshake(const Json &message) {
    const auto clientId = message.find("clientId");
    const auto version = message.find("apiVersion");
    // Handle calls this only when "clientId" is present, so its iterator needs no end check. Types
    // are tested before get, which would throw on a mismatch.
    if (!clientId->is_string() || clientId->get<std::string>() != ClientId || version == message.end() ||
        !version->is_number_integer() || version->get<std::int64_t>() < 1) {
        return Error("api.bad_request");
    }
    const auto asked = version->get<std::int64_t>();
    // Versions 1 and 2 are accepted and 3 is too new; with the TooNew switch 2 is as well, leaving
    // 1 to fall back on. A refused handshake keeps the version agreed before.
    if (asked > HighestApiVersion || (asked == 2 && m_faults.TooNew)) {
        return Error("api.too_new");
    }
    m_handshakeVersion = static_cast<int>(asked);
    return Json{{"success", true}};
}

// A null result means `error` has been filled in: a bad request for a missing or non-string
// identifier, another code for one that is not open.
const OpenDocument *PluginChannel::DocumentOf(const Json &message, Json &error) const {
    const auto id = message.find("document");
    if (id == message.end() || !id->is_string()) {
        error = Error("api.bad_request");
        return nullptr;
    }
    const OpenDocument *document = m_documents.Find(id->get<std::string>());
    if (!document) {
        error = Error("input.document_not_found");
    }
    return document;
}

std::string PluginChannel::Request(const std::string &name, const Json &message) {
    if (name == "list.open_documents") {
        Json ids = Json::array();
        for (const QString &id : m_documents.Ids()) {
            ids.push_back(id.toStdString());
        }
        // The configured active document may name one that is not open; the answer is then null.
        const bool activeIsOpen = m_activeDocument && m_documents.Find(*m_activeDocument);
        return Dump(Json{{"documents", std::move(ids)},
                         {"activeDocument", activeIsOpen ? Json(*m_activeDocument) : Json()}});
    }
    // Unknown names are turned away before the document is looked up, so they get the same error
    // whatever document they name.
    if (name != "get.document" && name != "get.interactions" && name != "get.renditions") {
        return Dump(Error("api.bad_request"));
    }
    Json error;
    const OpenDocument *document = DocumentOf(message, error);
    if (!document) {
        return Dump(error);
    }
    if (name == "get.document") {
        return document->DocumentReply();
    }
    if (name == "get.interactions") {
        return Dump(Json{{"interactions", document->Interactions()}});
    }
    return Dump(Renditions(*document, message));
}

Json PluginChannel::Renditions(const OpenDocument &document, const Json &message) {
    const auto entries = message.find("renditions");
    const auto force = message.find("forceRenditionRootVisible");
    // A null switch is accepted and counts as left out.
    if (entries == message.end() || !entries->is_array() ||
        (force != message.end() && !force->is_boolean() && !force->is_null())) {
        return Error("api.bad_request");
    }
    // Only version 2 knows the switch that shows a hidden root.
    const bool forceVisible =
        m_handshakeVersion == 2 && force != message.end() && force->is_boolean() && force->get<bool>();
    // All entries are parsed and their nodes found before the first file is written, so a bad
    // entry here leaves nothing on disk. The node pointers belong to the document.
    std::vector<std::pair<RenditionOrder, const Json *>> orders;
    try {
        for (const Json &entry : *entries) {
            RenditionOrder order = RenditionOrder::FromJson(entry);
            const Json *node = document.FindNode(order.NodeId);
            if (!node) {
                return Error("api.bad_request");
            }
            orders.emplace_back(std::move(order), node);
        }
    } catch (const BadRendition &) {
        return Error("api.bad_request");
    }

    // Each accepted request gets its own numbered subfolder, so it does not overwrite files of
    // earlier requests to this channel.
    const QString request = QString::number(++m_lastRenditionRequest);
    Json paths = Json::array();
    try {
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const auto &[order, node] = orders[i];
            const QString root = m_faults.OutsideOutput && i == 0
                                     ? m_outputFolder + QStringLiteral("-outside")
                                     : m_outputFolder;
            const QString extension = QString::fromLatin1(Renderer::Extension(order.Kind));
            const QString index = QString::number(i);
            // For request 3, its second entry and node "a/b", the file is "3/1-a_b" plus the
            // extension; with SameFileName it is "rendition" plus the extension in "3/1".
            const QString folder = m_faults.SameFileName
                                       ? QStringLiteral("%1/%2/%3").arg(root, request, index)
                                       : QStringLiteral("%1/%2").arg(root, request);
            const QString file =
                m_faults.SameFileName
                    ? QStringLiteral("rendition.") + extension
                    : QStringLiteral("%1-%2.%3").arg(index, SafeName(order.NodeId), extension);
            if (!QDir().mkpath(folder)) {
                return Error("io.failed");
            }
            const QString path = QDir(folder).filePath(file);
            // A node without "visible" counts as shown; only a literal false hides it.
            const bool hidden = node->contains("visible") && (*node)["visible"] == false && !forceVisible;
            Renderer::Render(*node, order, hidden, path);
            // NullRenditions hides just the path: the file has been rendered by now.
            paths.push_back(m_faults.NullRenditions ? Json()
                                                    : Json(QFileInfo(path).absoluteFilePath().toStdString()));
        }
    } catch (const BadRendition &) {
        // Rendering can still reject an order that parsed well; files of the entries before it
        // remain.
        return Error("api.bad_request");
    } catch (const RenderFailed &) {
        return Error("io.failed");
    }
    if (m_faults.FewerRenditions && !paths.empty()) {
        paths.erase(paths.end() - 1);
    }
    return Json{{"renditions", std::move(paths)}};
}

} // namespace brivan::standin
