// A program for the host's RunProgram test: it ends at once with exit code 7, or with the
// number its first argument gives (which RunProgram never passes).
#include <cstdlib>

int main(int argc, char** argv) {
    return argc > 1 ? std::atoi(argv[1]) : 7;
}
