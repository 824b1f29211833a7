// The help window "Hilfe": a help viewer with a vertical scroll bar on the right
// edge and a horizontal one on the bottom edge, at the bounds the help file gives.
// It is either a numbered desktop window (the one the help key, the contents and
// the keyword index show their pages in; it answers the question for the open
// help window) or a modal window run to its end, placed one line lower.
//
// Esc closes it, F5 zooms it, Ctrl+F5 moves or resizes it; its help context is the
// help on using help. Closing it makes its page the previous help page.
//
// Stored in the desktop file as the kinds 10028 (window) and 10029 (viewer): the
// window with the framework's fields; the viewer with the framework's fields, its
// two scroll bars (peers), the page header (141 bytes), the size of its text buffer
// (16-bit), its page (16-bit) and the selected cross reference (8-bit). Read back,
// the page is read from the help file again; without the help file the window is
// not put on the desktop.
#pragma once

#include <memory>

#include "help/help_viewer.h"
#include "textui/window.h"

namespace help {

// The broadcast that asks for the open non-modal help window.
inline constexpr textui::Command cmFindHelpWindow = 1072;
inline constexpr std::uint16_t helpWindowKind = 10028, helpViewerKind = 10029;

class HelpWindow : public textui::Window {
 public:
  enum class Mode { desktop, modal };
  // A window showing the given page; nothing is shown when it cannot be read.
  HelpWindow(unsigned page, Mode mode);
  ~HelpWindow() override;

  HelpViewer* viewer() const { return viewer_; }
  bool modal() const { return mode_ == Mode::modal; }
  bool showPage(unsigned page);

  void handleEvent(textui::Event& event) override;
  bool valid(textui::Command command) override;
  textui::Palette getPalette() const override;

 private:
  friend void registerHelpStreamKinds();
  struct Empty {};
  explicit HelpWindow(Empty);  // to be filled from a stream

  Mode mode_ = Mode::desktop;
  HelpViewer* viewer_ = nullptr;
};

// The bounds of the help window on a desktop of the given size: those of the help
// file, moved and cut to fit the desktop; for a modal window, which runs in the
// application above the menus, one line lower.
textui::Rect helpWindowBounds(textui::Point desktopSize, bool modal);

bool isHelpWindow(const textui::View* view);

// Makes the two stored kinds known to the object streams.
void registerHelpStreamKinds();

}  // namespace help
