#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace brivan::standin {

using Json = nlohmann::ordered_json;

// A document file or a generator argument that cannot be served; the message says which and why.
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(const std::string &message) : std::runtime_error(message) {}
};

// One open document: its tree, its prototype interactions and an index of its nodes.
class OpenDocument {
public:
    OpenDocument(std::string id, Json tree, Json interactions);
    OpenDocument(const OpenDocument &) = delete;
    OpenDocument &operator=(const OpenDocument &) = delete;

    const std::string &Id() const { return m_id; }
    const Json &Tree() const { return m_tree; }
    // The "get.document" answer, written once: a large tree takes a while to write.
    const std::string &DocumentReply() const;
    const Json &Interactions() const { return m_interactions; }

    // The first node with this identifier, depth first through the artboards and then the
    // pasteboard; null when there is none.
    const Json *FindNode(const std::string &nodeId) const;

private:
    void Index(const Json &node);

    std::string m_id;
    Json m_tree;
    Json m_interactions;
    mutable std::optional<std::string> m_documentReply;
    std::unordered_map<std::string, const Json *> m_nodes;
};

// The documents the channel has open, in listing order.
class DocumentStore {
public:
    // Every "*.json" file of the folder, in file-name order; its base name is the identifier. A
    // file is {"document": {tree}, "interactions": {...}}; interactions may be left out.
    void LoadFolder(const QString &folder);

    // Adds the document "generated-NODES-SEED" from "NODES:SEED".
    void AddGenerated(const QString &argument);

    QStringList Ids() const;
    const OpenDocument *Find(const std::string &id) const;

private:
    void Add(std::string id, Json tree, Json interactions);

    std::vector<std::unique_ptr<OpenDocument>> m_documents;
    std::map<std::string, const OpenDocument *> m_byId;
};

} // namespace brivan::standin
