/*
 * Hands the command line to runPlotara() and returns its result as the exit code.
 */
#include "startup.h"

int main(int argc, char** argv)
{
    return runPlotara(argc, argv);
}
