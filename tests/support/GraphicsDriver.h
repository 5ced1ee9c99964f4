#pragma once

namespace support {

// Keeps the OpenGL driver that Mesa loaded for a window on the display (its *_dri.so) in memory
// until the process ends. Mesa unloads the driver when the display connection closes, and blocks
// that the driver still holds then look leaked to the leak check at exit, with no name left to
// tell them from ours. Called at the end of a test program's main, while the application (and so
// the connection) still lives; it does nothing where no driver was loaded (offscreen).
void keepGraphicsDriverLoaded();

}  // namespace support
