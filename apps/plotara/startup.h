#pragma once

// Runs the map editor: the application object, its names and style, the
// window, the map named by the first argument; returns the exit code.
int runPlotara(int argc, char** argv);
