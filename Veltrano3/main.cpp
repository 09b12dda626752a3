/*
 * Hands the command line to runVeltrano and returns its result as the exit code.
 */
#include "Veltrano3/startup/ProgramEntry.h"

int main(int argc, char** argv)
{
    return runVeltrano(argc, argv);
}
