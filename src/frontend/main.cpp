// The entry point: kerval takes no arguments and ends only through end_program.
#include "frontend/menu.hpp"

int main() { kerval::run_program(); }
