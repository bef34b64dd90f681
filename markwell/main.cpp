/*
 * Hands the arguments and the standard console to run_markwell, whose result becomes the exit
 * status.
 */
#include "markwell/driver.h"

int main(int argc, char** argv) { return markwell::run_markwell(argc, argv, scanner::Console::standard()); }
