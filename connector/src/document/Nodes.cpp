#include "document/Nodes.h"
#include "document/Fills.h"

namespace brivan::xd {

// The pure virtual destructors keep the two bases abstract; they still need a body.
Child::~Child() = default;
Fill::~Fill() = default;

} // namespace brivan::xd
