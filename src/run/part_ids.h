// The Ids of the parts of pages too large for one resource.
//
// Part 1 of a page keeps the page's Id; parts 2 to n take, in order, the Ids after the
// highest Id of the run's pages (and of the section contents page) that nothing else uses:
// no page of the run, no number of the list file, no resource of QX.RES or of a file that
// qx-res.cfg lists, not the section contents page and not Tarvo's contents page. They run
// up to 32767; a part that finds none left ends the run as a page does.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "pages/page_list.h"

struct Run;

class PartIds {
 public:
  // Ids for parts 2 to count of a page whose part 1 is first: first, then count - 1 new ones.
  std::vector<PageId> take(Run& run, PageId first, std::int32_t count);

 private:
  // Notes every Id that a part may not take, once.
  void prepare(Run& run);

  bool prepared_ = false;
  std::bitset<32768> held_;
  std::int32_t next_ = 0;
};
