#pragma once

namespace content {

// Connects the shell to the race contexts it discards on the way back to the menu.
void ConnectShell();

}  // namespace content
