#include "core/app.h"

#include "core/serial_link.h"

namespace tavrin {

bool IsClassicKind(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 8; }
bool IsStationKind(int kind) { return kind == 7 || kind == 9 || kind == 11 || kind == 12 || kind == 13; }
bool IsAutoStartKind(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 5: case 6: case 8: case 9: case 10: case 12: return true;
    default: return false;
  }
}

App::App(Platform p) : platform(p), link_(std::make_unique<SerialLink>(*this)) {}

App::~App() = default;

}  // namespace tavrin
