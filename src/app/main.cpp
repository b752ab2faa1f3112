// The executable: dispatches to a command or opens the game.
#include <cstdio>

int main() {
    std::puts("vantorel");
    return 0;
}
