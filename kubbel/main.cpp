// Kubbel, the rounded-box generator.
#include "main.h"

int main(int argc, char** argv) { return kubbel::WinMain(argc, argv); }
