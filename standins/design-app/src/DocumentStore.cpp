/*
 * Turns JSON files and generated trees into open documents that are listed in the order they were
 * added and looked up by identifier. The folder and the generator both end in Add, which refuses
 * an identifier already taken; whatever cannot be opened is reported by throwing DocumentError. A
 * document indexes its nodes once, on construction, as pointers into its own tree, so that tree
 * must stay unchanged afterwards.
 */
#include "DocumentStore.h"

#include "DocumentGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace brivan::standin {

namespace {

Json NoInteractions() {
    return Json{{"homeArtboardId", nullptr}, {"triggers", Json::array()}};
}

} // namespace

OpenDocument::OpenDocument(std::string id, Json tree, Json interactions)
    : m_id(std::move(id)), m_tree(std::move(tree)), m_interactions(std::move(interactions)) {
    // Indexes the member, not the moved-from parameter, so the pointers live as long as the
    // document. Artboards go first and therefore win over a pasteboard node with the same
    // identifier.
    for (const char *list : {"artboards", "pasteboard"}) {
        const auto found = m_tree.find(list);
        if (found != m_tree.end() && found->is_array()) {
            for (const Json &node : *found) {
                Index(node);
            }
        }
    }
}

void OpenDocument::Index(const Json &node) {
    if (!node.is_object()) {
        return;
    }
    const auto id = node.find("id");
    if (id != node.end() && id->is_string()) {
        // try_emplace keeps the entry already there, so a repeated identifier stays with its first
        // node. The children of the later node are still indexed below.
        m_nodes.try_emplace(id->get<std::string>(), &node);
    }
    const auto children = node.find("children");
    if (children != node.end() && children->is_array()) {
        for (const Json &child : *children) {
            Index(child);
        }
    }
}

const std::string &OpenDocument::DocumentReply() const {
    if (!m_documentReply) {
        // Invalid UTF-8 in a string is written as the replacement character; the default handler
        // would throw.
        m_documentReply =
            "{\"document\":" + m_tree.dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
    }
    return *m_documentReply;
}

const Json *OpenDocument::FindNode(const std::string &nodeId) const {
    const auto found = m_nodes.find(nodeId);
    return found == m_nodes.end() ? nullptr : found->second;
}

void DocumentStore::LoadFolder(const QString &folder) {
    const QDir dir(folder);
    if (!dir.exists()) {
        throw DocumentError("the documents folder " + folder.toStdString() + " does not exist");
    }
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const std::string path = info.filePath().toStdString();
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            throw DocumentError("cannot read " + path + ": " + file.errorString().toStdString());
        }
        const QByteArray bytes = file.readAll();
        // With exceptions off, malformed text gives a discarded value, which is no object and so
        // fails the next check.
        Json content = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!content.is_object() || !content.contains("document") || !content["document"].is_object()) {
            throw DocumentError(path + " is not an object with a \"document\" object");
        }
        Json interactions = content.contains("interactions") ? content["interactions"] : NoInteractions();
        Add(info.completeBaseName().toStdString(), std::move(content["document"]), std::move(interactions));
    }
}

void DocumentStore::AddGenerated(const QString &argument) {
    // Nineteen digits fit an unsigned 64-bit seed and seven fit an int, so a match converts
    // without overflow.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,7}):(\\d{1,19})$"));
    const auto match = form.match(argument);
    bool seedOk = false;
    const quint64 seed = match.hasMatch() ? match.captured(2).toULongLong(&seedOk) : 0;
    const int nodes = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (!seedOk || nodes > MaxGeneratedNodes) {
        throw DocumentError("--generate takes NODES:SEED with NODES up to " +
                            std::to_string(MaxGeneratedNodes) + ", not \"" + argument.toStdString() + "\"");
    }
    GeneratedDocument generated = GenerateDocument(nodes, seed);
    // The name is built from the parsed numbers: "007:05" opens "generated-7-5", and giving "7:5"
    // as well is refused as a duplicate.
    Add("generated-" + std::to_string(nodes) + "-" + std::to_string(seed), std::move(generated.Tree),
        std::move(generated.Interactions));
}

void DocumentStore::Add(std::string id, Json tree, Json interactions) {
    if (m_byId.count(id) != 0) {
        throw DocumentError("the document \"" + id + "\" is opened twice");
    }
    // The identifier is copied here because the map key below still needs it. The map's raw
    // pointer stays valid when the vector grows, since only the owning pointers move.
    auto document = std::make_unique<OpenDocument>(id, std::move(tree), std::move(interactions));
    m_byId.emplace(std::move(id), document.get());
    m_documents.push_back(std::move(document));
}

QStringList DocumentStore::Ids() const {
    QStringList ids;
    for (const auto &document : m_documents) {
        ids << QString::fromStdString(document->Id());
    }
    return ids;
}

const OpenDocument *DocumentStore::Find(const std::string &id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

} // namespace brivan::standin
