#pragma once

// The window paints with Qt's raster engine only. Unless told otherwise, Qt's X11 platform
// still loads the system's OpenGL driver when it starts, to probe GLX: tens of megabytes
// resident (a whole software renderer on a machine without a GPU) that this program never
// uses. Call before the QApplication is made; a choice in the environment is kept.
void UseRasterOnlyDisplay();
