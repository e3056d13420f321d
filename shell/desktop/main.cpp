#include "shell/desktop/desktop_program.hpp"

int main(int argc, char **argv) {
    return zorpa::desktop::runDesktopProgram(argc, argv);
}
