#include <cstdio>

int main() {
  std::fprintf(stderr, "tavrin5k: the main window is not built yet\n");
  return 1;
}
