#include "core/window_manager.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>

#include "core/serial_link.h"

#include "core/app.h"

namespace tavrin {

MdiWindowManager::MdiWindowManager(App& app, QMdiArea* area) : QObject(area), app_(app), area_(area) {
  connect(area_, &QMdiArea::subWindowActivated, this, &MdiWindowManager::onSubWindowActivated);
  // Ctrl+F4 closes the active child, as Ctrl+W does, on every desktop. The child frames
  // answer the desktop's own close keys; a key among them is not bound a second time, which
  // would leave it to neither.
  const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
  if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKey)) {
    auto* shortcut = new QShortcut(closeKey, area_);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
      if (QMdiSubWindow* frame = area_->activeSubWindow()) frame->close();
    });
  }
}

static ChildForm* FormOf(QMdiSubWindow* frame) { return frame ? qobject_cast<ChildForm*>(frame->widget()) : nullptr; }

// A window stays the window of its name until it has gone: one whose close is held, whose
// closing question is open, or that has closed while its run still waits to return, is found
// and is never made a second time (a second one would share what the first run still uses).
QWidget* MdiWindowManager::findWindow(const std::string& name) const {
  for (QMdiSubWindow* frame : area_->subWindowList()) {
    ChildForm* form = FormOf(frame);
    if (form && form->formName() == name && !form->mayGo()) return form;
  }
  return nullptr;
}

QWidget* MdiWindowManager::showWindow(const std::string& name) {
  if (auto* open = static_cast<ChildForm*>(findWindow(name))) {
    // A window on its way out is left to close: its run may still use what it shares.
    if (!open->leaving()) {
      area_->setActiveSubWindow(open->frame());
      open->frame()->raise();
    }
    return open;
  }
  auto& factories = app_.state<WindowFactories>().make;
  auto factory = factories.find(name);
  if (factory == factories.end()) return nullptr;
  ChildForm* form = factory->second(app_);
  if (!form) return nullptr;
  form->load();
  return host(form);
}

ChildForm* MdiWindowManager::host(ChildForm* form) {
  const QSize requested = form->size();
  QMdiSubWindow* frame = area_->addSubWindow(form);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setWindowTitle(form->windowTitle());
  frame->installEventFilter(this);
  QPointer<ChildForm> guard(form);
  {
    // The first activation may start an exchange that holds the user-interface thread (or a
    // confirmation box before it): the window is shown and paints itself, frame and
    // controls, as the active child first. Painting runs no other event, so no other
    // window's exchange can start meanwhile.
    QScopedValueRollback<bool> hold(holdActivation_, true);
    place(frame, form, requested);
    frame->show();
    area_->setActiveSubWindow(frame);
  }
  if (guard) frame->repaint();
  if (guard && current_ != form && area_->activeSubWindow() == frame) onSubWindowActivated(frame);
  return guard;
}

void MdiWindowManager::place(QMdiSubWindow* frame, ChildForm* form, QSize requested) {
  frame->adjustSize();
  // A window sized for the screen keeps that size; the frame adds its own border.
  if (form->placement() == Placement::Sized) frame->resize(requested + (frame->size() - form->size()));
  switch (form->placement()) {
    case Placement::TopLeft: frame->move(0, 0); break;
    case Placement::Centered: {
      QSize a = area_->size();
      frame->move(std::max(0, a.width() / 2 - frame->width() / 2),
                  std::max(0, static_cast<int>(a.height() * 0.85 / 2) - frame->height() / 2));
      break;
    }
    case Placement::Sized: frame->move(0, 0); break;
    case Placement::AsIs: break;
  }
  if (form->wantsMaximized()) frame->showMaximized();
}

void MdiWindowManager::focusWindow(const std::string& name) {
  auto* form = static_cast<ChildForm*>(findWindow(name));
  // A window on its way out (hidden, once closed) is not brought back.
  if (!form || form->leaving()) return;
  area_->setActiveSubWindow(form->frame());
  form->setFocus();
}

int MdiWindowManager::loadedChildCount() const { return static_cast<int>(area_->subWindowList().size()); }

CloseOutcome MdiWindowManager::closeWindow(ChildForm* form) {
  QPointer<ChildForm> guard(form);
  // Its return value is not trusted: Qt reports a close re-entered during the window's own
  // closing question as done.
  if (QMdiSubWindow* frame = form->frame()) frame->close();
  else form->close();
  if (!guard || guard->closed()) return CloseOutcome::Closed;
  return guard->closePending() ? CloseOutcome::Pending : CloseOutcome::Refused;
}

CloseOutcome MdiWindowManager::closeAll(QPointer<ChildForm>* waitingFor) {
  CloseOutcome outcome = CloseOutcome::Closed;
  {
    // The window the area activates while the others close is about to close as well: its
    // activation work (menus, messages) is not done for nothing.
    QScopedValueRollback<bool> hold(holdActivation_, true);
    QList<QPointer<QMdiSubWindow>> frames;
    for (QMdiSubWindow* frame : area_->subWindowList()) frames.append(frame);
    for (const QPointer<QMdiSubWindow>& frame : frames) {
      ChildForm* form = frame ? FormOf(frame) : nullptr;
      if (!form) {
        if (frame) frame->close();
        continue;
      }
      outcome = closeWindow(form);
      if (outcome == CloseOutcome::Closed) continue;
      if (waitingFor) *waitingFor = form;
      break;
    }
  }
  // A window that refused stays, and the active child hears of its activation.
  if (outcome != CloseOutcome::Closed) onSubWindowActivated(area_->activeSubWindow());
  return outcome;
}

void MdiWindowManager::endEveryRun() {
  QList<QPointer<QMdiSubWindow>> frames;
  for (QMdiSubWindow* frame : area_->subWindowList()) frames.append(frame);
  for (const QPointer<QMdiSubWindow>& frame : frames)
    if (ChildForm* form = frame ? FormOf(frame) : nullptr) form->endRun();
}

bool MdiWindowManager::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    if (ChildForm* form = FormOf(qobject_cast<QMdiSubWindow*>(watched))) {
      const bool mayClose = form->unloading();
      // A window that has closed while its run still waits is hidden until that returns.
      if (form->closed() && current_ == form) current_ = nullptr;
      if (!mayClose) {
        event->ignore();
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void MdiWindowManager::onSubWindowActivated(QMdiSubWindow* window) {
  if (holdActivation_) return;
  ChildForm* next = FormOf(window);
  // The focus went to a message box or a dialog: the active child has not changed.
  if (!next && current_ && !current_->closing()) return;
  if (next == current_) return;
  // A window that closes inside another exchange's message box hands the activation on while
  // that exchange is still under way; the next window's opening exchange waits for its end.
  if (next && app_.link().busy()) {
    QPointer<QMdiSubWindow> frame(window);
    QTimer::singleShot(50, this, [this, frame] {
      if (frame && area_->activeSubWindow() == frame) onSubWindowActivated(frame);
    });
    return;
  }
  if (current_) current_->deactivated();
  current_ = next;
  if (next) next->activated();
}

}  // namespace tavrin
