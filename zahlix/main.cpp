/*
 * Starts the program by passing its arguments to zahlix::WinMain and returning its result.
 */
#include "window/mainform.h"

int main(int argc, char** argv) { return zahlix::WinMain(argc, argv); }
