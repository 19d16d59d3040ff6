// Kubbel, the rounded-box generator.
#include "window/mainform.h"

int main(int argc, char** argv) { return kubbel::WinMain(argc, argv); }
