/*
 * Runs trimwell on the standard console and returns its exit status.
 */
#include "trimwell/driver.h"

int main(int argc, char** argv) { return trimwell::run_trimwell(argc, argv, scanner::Console::standard()); }
