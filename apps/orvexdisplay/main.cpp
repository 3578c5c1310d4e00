#include "startup.h"

int main(int argc, char** argv)
{
    return runDisplayTerminal(argc, argv);
}
