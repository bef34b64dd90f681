#include "flatwell/driver.h"

int main(int argc, char** argv) {
    const scanner::Console console;
    return flatwell::run_flatwell(argc, argv, console);
}
