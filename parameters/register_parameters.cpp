/*
 * Registers the two parameter window classes with the window factories under their class names, so
 * each can be created by name.
 */
#include "parameters/register_parameters.h"

#include "core/child_window.h"
#include "parameters/paralist_frm.h"
#include "parameters/paramet_frm.h"

namespace tavrin {

void RegisterParameterWindows(WindowFactories& factories) {
  factories.add<paramet_frm>("paramet_frm");
  factories.add<paralist_frm>("paralist_frm");
}

}  // namespace tavrin
