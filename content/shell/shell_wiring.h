#pragma once

namespace content {

// Connects the shell to what sits above it: the race contexts it discards on the way back to the
// menu, and the running main menu a cloud restore reloads.
void ConnectShell();

}  // namespace content
