#pragma once
// How wide the main window becomes so its table's texts fit: it grows when the table
// needs more room than ever before (a longer state text, another language), up to two
// thirds of the screen, and otherwise keeps the width the user gave it. Past that, a long
// holder's name is cut (the whole text is in its tooltip) rather than the window taking
// the whole screen.

class WindowWidthFit
{
public:
    // tableNeeds: the table's width at which nothing is cut; tableHas: its width now;
    // windowWidth: the window's width now; screenRoom: the screen's width for the window.
    // Returns the width the window should take (windowWidth to stay as it is).
    int NextWidth(int tableNeeds, int tableHas, int windowWidth, int screenRoom);

private:
    int largestNeed = 0;
};
