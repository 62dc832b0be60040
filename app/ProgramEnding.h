#pragma once
// How the running program ends: only when its window closes for good (the close itself, or
// the icon's Quit where closing only hides it), on a request from outside (a signal) or as
// the desktop session ends. Each way gives back what this computer holds first.

class QApplication;
class ZarnVirtualUSB;

void EndProgramWithWindow(QApplication &app, ZarnVirtualUSB &window);
