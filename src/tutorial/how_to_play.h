#pragma once
// HowToPlay: the paged help. One page is shown at a time; next and previous walk the pages,
// and "next" on the last page hides them all.
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace tb {

class HowToPlay : public Behaviour<HowToPlay> {
 public:
  static constexpr std::string_view kTypeName = "HowToPlay";
  static void reflect(Reflector<HowToPlay>& r) {
    r.field("showedindex", &HowToPlay::showedindex)
        .reference("TutImage", &HowToPlay::TutImage)
        .op("showTut", &HowToPlay::showTut)
        .op("showNext", &HowToPlay::showNext)
        .op("showPrev", &HowToPlay::showPrev);
  }

  std::vector<Ref<GameObject>> TutImage;  // the pages, in order (scene)
  int showedindex = 0;                    // the page shown (kept while none is)

  // Shows the page at `Index` and hides the others; an index past the last page hides all.
  void showTut(int Index);
  void showNext();
  void showPrev();
  // The last page shown, or -1 when none is.
  int shownPage() const;

  void awake() override { showTut(0); }
  void update() override { noteShownPage(); }

 private:
  void noteShownPage();
};

}  // namespace tb
