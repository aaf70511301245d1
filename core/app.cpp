/*
 * Builds the App with the platform seams and its own SerialLink.
 */
#include "core/app.h"

#include "core/serial_link.h"

namespace tavrin {

App::App(Platform p) : platform(p), link_(std::make_unique<SerialLink>(*this)) {}

App::~App() = default;

}  // namespace tavrin
