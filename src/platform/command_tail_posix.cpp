/*
 * Reports that there is no raw tail, which differs from an empty one.
 */
#include "platform/command_tail.h"

namespace platform {

std::optional<std::string> rawCommandTail() { return std::nullopt; }

}  // namespace platform
