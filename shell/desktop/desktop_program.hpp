#pragma once

namespace zorpa::desktop {

// The desktop program from start to the end of its event loop; returns the exit status.
int runDesktopProgram(int argc, char **argv);

} // namespace zorpa::desktop
