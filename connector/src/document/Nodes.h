#pragma once

#include "document/Enums.h"
#include "document/Geometry.h"
#include "document/Styles.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace brivan::xd {

// Base of every node of the document tree. Nodes are shared so that code walking the tree can keep
// any of them (and the subtree below it) without copying; the concrete record is found with
// dynamic_cast. The records of one read share their memory, given back when the last of them goes.
struct Child {
    virtual ~Child() = 0;

    QString Id;
    ChildType Type = ChildType::Container;
    // Absent when the document gives no "subType"; never read as Text then.
    std::optional<ChildSubType> SubType;
    xd::Bounds Bounds;
    xd::Bounds VisualBounds;
    bool UserNamed = false;
    float Opacity = 0; // 0 to 1
    QString Name;
    bool Locked = false;
    std::optional<bool> Selected;
    bool Visible = true;
    bool MarkedForExport = false;
};

using ChildPtr = std::shared_ptr<Child>;

struct Container : Child {
    std::vector<ChildPtr> Children;
};

struct Artboard : Container {
    xd::Styles Styles;
};

struct Shape : Child {
    xd::Styles Styles;
};

struct Rectangle : Shape {
    std::optional<xd::CornerRadius> CornerRadius;
};

struct TextChild : Shape {
    std::vector<StyleRange> StyleRanges;
    QString Text;
};

struct Document {
    QString Version;
    std::vector<std::shared_ptr<Artboard>> Artboards;
    // Nodes lying outside the artboards.
    std::vector<ChildPtr> Pasteboard;
};

} // namespace brivan::xd
