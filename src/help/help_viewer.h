// The help viewer: one page of the help file in a scrolling view, with its
// heading lines, highlighted ranges and cross references. Tab and Shift+Tab select
// the next and previous cross reference, Enter (or a double click) follows the
// selected one, Alt+N and Alt+V (or the next- and previous-page commands) step
// through the pages, Alt+F1 goes back to the page shown before.
//
// Each row shows line (top line + row + 1) of the page, its characters from
// column (left column + 1) on, starting at the second screen column so that one
// column stays blank at each side. Colours by the viewer's palette roles:
// 1 normal text, 2 highlighted text, 3 heading, 4 cross reference, 5 the selected
// cross reference.
#pragma once

#include "help/help_file.h"
#include "textui/scroll_bar.h"
#include "textui/view.h"

namespace help {

// Commands of the menu "~H~ilfe" that the help window carries out itself.
inline constexpr textui::Command cmHelpNextPage = 164, cmHelpPrevPage = 165;

class HelpViewer : public textui::View {
 public:
  HelpViewer(const textui::Rect& bounds, textui::ScrollBar* hScrollBar, textui::ScrollBar* vScrollBar);

  // Shows page p: the page shown until now becomes the previous help page. False
  // (and the old page stays) when the page cannot be read.
  bool showPage(unsigned page);
  unsigned currentPage() const { return page_; }
  // The selected cross reference (1-based) and how many the page has.
  int selectedReference() const { return selected_; }
  int referenceCount() const { return references_; }
  const PageText& page() const { return text_; }
  textui::Point delta() const { return delta_; }
  bool hasPage() const { return page_ != 0; }

  void selectReference(int forwards);  // +1: next, -1: previous
  void followReference();
  void nextPage();
  void previousPage();
  void backToPreviousPage();

  void setScrollBars(textui::ScrollBar* h, textui::ScrollBar* v);
  textui::ScrollBar* hScrollBar() const { return hBar_; }
  textui::ScrollBar* vScrollBar() const { return vBar_; }

  // Reading the stored form back: the page (page 1 when the help file has no such
  // page) is read from the help file again and the reference selected. Without the
  // help file the view stays empty.
  void restore(unsigned page, int selected);

  void draw() override;
  void handleEvent(textui::Event& event) override;
  void changeBounds(const textui::Rect& bounds) override;
  textui::Palette getPalette() const override;

 private:
  void take(PageText text, unsigned page);
  void updateLimits();
  void scrollTo(textui::Point delta);
  void makeSelectedVisible();
  int referenceAt(textui::Point local) const;

  textui::ScrollBar* hBar_;
  textui::ScrollBar* vBar_;
  PageText text_;
  unsigned page_ = 0;
  int selected_ = 0;
  int references_ = 0;
  textui::Point delta_{0, 0};  // left column, top line
};

}  // namespace help
