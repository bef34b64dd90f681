/*
 * Runs run_flatwell on the standard console and returns its result as exit status.
 */
#include "flatwell/driver.h"

int main(int argc, char** argv) {
    const scanner::Console console = scanner::Console::standard();
    return flatwell::run_flatwell(argc, argv, console);
}
